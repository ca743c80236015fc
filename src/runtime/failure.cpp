#include "runtime/failure.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "runtime/emergency.h"
#include "runtime/failing_mark.h"

namespace tumblewick {
namespace {

constexpr std::string_view kFatalLeadIn = "tumblewick: fatal error: ";

constinit std::shared_mutex hook_lock;
// Owning, but plain: no static of the library has a destructor to run at unload.
constinit FailureHook* hook_in_force = nullptr;

void write_default_report(const Failure& failure) {
  EmergencySink sink;
  sink.append("tumblewick failed");
  if (const auto& position = failure.position) {
    format_into(sink, " at ", position->file, ":", position->line);
    if (position->column != 0) format_into(sink, ":", position->column);
  }
  if (const auto text = payload_text(failure.payload)) {
    format_into(sink, ": ", *text, "\n");
  } else {
    format_into(sink, " with a value of ", std::get<OpaqueValue>(failure.payload), "\n");
  }
}

void call_hook(Failure& failure) {
  const std::shared_lock hold(hook_lock);
  if (hook_in_force != nullptr) {
    hook_in_force->call(failure);
  } else {
    write_default_report(failure);
    failure.reported = true;
  }
}

// The replaced hook is returned, so it is released only after the lock has been.
std::unique_ptr<FailureHook> exchange_hook(std::unique_ptr<FailureHook> hook) {
  if (FailingMark::is_set()) fail("the failure hook cannot be changed by a failing thread");
  const std::unique_lock hold(hook_lock);
  return std::unique_ptr<FailureHook>(std::exchange(hook_in_force, hook.release()));
}

}  // namespace

void fail(Payload payload, std::optional<SourcePosition> position) {
  Failure failure{std::move(payload), position};
  if (FailingMark::is_set()) {
    write_default_report(failure);
    abort_with_line(kFatalLeadIn, "a failure was raised while another was being handled");
  }
  FailingMark::set();
  call_hook(failure);
  throw Failure(std::move(failure));
}

std::unique_ptr<FailureHook> take_failure_hook() { return exchange_hook(nullptr); }

void install_failure_hook(std::unique_ptr<FailureHook> hook) { exchange_hook(std::move(hook)); }

Payload take_failure_payload(Failure& failure) {
  FailingMark::clear();
  return std::move(failure.payload);
}

void abort_on_foreign_exception() {
  abort_with_line(kFatalLeadIn, "caught an exception that is not one of the library's failures");
}

void abort_on_uncaught_failure(const Failure& failure) {
  // The hook of a guard beyond the engine's frames may have kept it for a report that never comes.
  if (!failure.reported) write_default_report(failure);
  abort_with_line(kFatalLeadIn, "a failure cannot be passed on to the engine");
}

}  // namespace tumblewick

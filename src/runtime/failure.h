// Failures: unrecoverable errors that are shown to a process-wide hook and then unwind to the
// nearest catch_failure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "runtime/payload.h"

namespace tumblewick {

struct SourcePosition {
  std::string_view file;  // static
  std::uint32_t line = 0;
  std::uint32_t column = 0;  // 0 when unknown
};

// As a default argument, this is the position of the caller.
constexpr SourcePosition here(const char* file = __builtin_FILE(),
                              std::uint32_t line = __builtin_LINE()) {
  return {file, line};
}

struct Failure {
  Payload payload;
  std::optional<SourcePosition> position;
  bool reported = false;  // whether the default report has been written to standard error
};

// Marks this thread as failing, calls the hook in force and unwinds. On a thread that is failing
// already, inside a hook or clean-up code, it ends the process instead.
[[noreturn]] void fail(Payload payload, std::optional<SourcePosition> position = here());

// Called on the failing thread, before anything unwinds, in place of the default report.
class FailureHook {
 public:
  virtual ~FailureHook() = default;
  // The form of call() for an owner that will not use the hook again.
  virtual void call_once(const Failure& failure) && = 0;
  virtual void call(const Failure& failure) = 0;
};

// In both, null stands for the default hook, which writes the default report. Both fail on a
// thread that is failing.
std::unique_ptr<FailureHook> take_failure_hook();
void install_failure_hook(std::unique_ptr<FailureHook> hook);

// Ends the handling of a caught failure: the thread no longer counts as failing.
Payload take_failure_payload(Failure& failure);

[[noreturn]] void abort_on_foreign_exception();
[[noreturn]] void abort_on_uncaught_failure(const Failure& failure);

// Runs `body`, and `handler` on a failure that leaves it. Any other exception ends the process.
void catch_failure(const auto& body, const auto& handler) {
  try {
    body();
  } catch (Failure& failure) {
    handler(failure);
  } catch (...) {
    abort_on_foreign_exception();
  }
}

// Wraps every function that is called from outside the library and can fail. The caller's frames
// cannot be unwound, so a failure runs its clean-up as far as here and then ends the process.
void at_boundary(const auto& body) noexcept { catch_failure(body, abort_on_uncaught_failure); }

}  // namespace tumblewick

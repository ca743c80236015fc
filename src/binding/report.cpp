/*
 * Words failures as error messages and picks where they go. report_caught_failure joins the stored
 * location with the caller's context, then hands the payload to report_failure_payload for the
 * second report. Both end in report_error, which looks at the binding state anew on each call.
 */
#include "binding/report.h"

#include <utility>

#include "binding/state.h"
#include "runtime/streams.h"
#include "runtime/text.h"

namespace tumblewick {
namespace {

constexpr ReportSite kOpaquePayloadSite{__FILE__, 91};
constexpr ReportSite kMultiLineTextSite{__FILE__, 101};
constexpr ReportSite kSingleLineTextSite{__FILE__, 103};
constexpr ReportSite kLocationSite{__FILE__, 155};

constexpr SourcePosition kPoisonedCellPosition{__FILE__, 153, 41};
constexpr SourcePosition kNoLocationPosition{__FILE__, 154, 43};
constexpr SourcePosition kFlushPosition{__FILE__, 170, 35};

constexpr std::string_view kLocationLeadIn = "A function of the tumblewick extension failed in ";
constexpr std::string_view kPayloadLeadIn = "The failure carries a value of ";

std::string location_message(const FailureLocation& location, const ContextProducer& context) {
  const std::string_view file(location.file.data(), location.file.size());
  const auto compose = [&](std::string_view context_text) {
    return format_text(kLocationLeadIn, file, " at line ", location.line,
                       ". Context: ", context_text);
  };
  // A context built on demand lives in the temporary variant until this statement ends, and by
  // then the message has its own copy.
  return std::visit(compose, context());
}

std::string indent_further_lines(std::string_view text) {
  std::string indented;
  for (const char byte : text) {
    indented += byte;
    if (byte == '\n') indented += "  ";
  }
  return indented;
}

}  // namespace

// binding.interface must be filled before first_configuration leaves kUnconfigured, for that byte
// alone decides whether print_error is called.
void report_error(const std::string& message, ReportSite site) {
  if (binding_is_initialized()) {
    constexpr engine::Bool kNotifyEditor = 0;
    binding.interface.print_error(message.c_str(), "<function unset>", site.file, site.line,
                                  kNotifyEditor);
  } else {
    print_to_stderr(format_text("[print_error] ", message, "\n"));
  }
}

void report_caught_failure(FailureCell& cell, const ContextProducer& context, Payload payload) {
  flush_stdout(kFlushPosition);
  const auto location = cell.take(kPoisonedCellPosition);
  // Without a location this new failure takes the place of both reports.
  if (!location->has_value()) fail("no panic info available", kNoLocationPosition);
  report_error(location_message(**location, context), kLocationSite);
  report_failure_payload(std::move(payload));
}

void report_failure_payload(Payload payload) {
  const auto text = payload_text(payload);
  if (!text) {
    // std::get throws for any other alternative, so payload_text may come back empty for an
    // OpaqueValue alone.
    report_error(format_text(kPayloadLeadIn, std::get<OpaqueValue>(payload)), kOpaquePayloadSite);
    return;
  }
  const std::string indented = indent_further_lines(*text);
  // Equal sizes mean that there was no newline. With one, "a\nb" grows from 3 bytes to 5, and both
  // its lines are printed indented below the heading.
  if (indented.size() == text->size()) {
    report_error(format_text("Panic msg:  ", *text), kSingleLineTextSite);
  } else {
    report_error(format_text("Panic msg:", "\n  ", indented), kMultiLineTextSite);
  }
}

}  // namespace tumblewick

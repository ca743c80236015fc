// Error reports. They run outside any catch of their own: a failure in one is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "binding/failure_cell.h"
#include "runtime/payload.h"

namespace tumblewick {

// Tells the engine which report this is. The lines are fixed numbers that identify a report for
// good; they do not follow the source.
struct ReportSite {
  const char* file;
  std::int32_t line;
};

// Goes to the engine's error printer once the binding layer is initialized, and to standard error
// before that.
void report_error(const std::string& message, ReportSite site);

// Says what a guarded call was doing, in a fixed text or one built on demand.
using ContextProducer = std::function<std::variant<std::string_view, std::string>()>;

// Two reports: where the failure was raised and in what context, then its own message.
void report_caught_failure(FailureCell& cell, const ContextProducer& context, Payload payload);

void report_failure_payload(Payload payload);

}  // namespace tumblewick

// The failure guard: turns a failure into a report and an empty result.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "binding/failure_cell.h"
#include "binding/report.h"
#include "runtime/failure.h"

namespace tumblewick {

// A hook that records in `cell` the location of each failure, whichever thread raises it.
std::unique_ptr<FailureHook> make_guard_hook(std::shared_ptr<FailureCell> cell);

// Answers the body's value, or nothing once its failure has been reported; for a body without a
// value, whether it returned. `context` is a ContextProducer, called only for a report.
//
// The hook is process-wide, so guards may nest on one thread but must not overlap on two.
auto run_guarded(const auto& context, const auto& body) {
  using Value = decltype(body());
  if constexpr (std::is_void_v<Value>) {
    const auto body_with_value = [&] {
      body();
      return std::monostate();
    };
    return run_guarded(context, body_with_value).has_value();
  } else {
    const auto cell = std::make_shared<FailureCell>();
    auto previous_hook = take_failure_hook();
    install_failure_hook(make_guard_hook(cell));

    std::optional<Value> value;
    std::optional<Payload> payload;
    catch_failure([&] { value = body(); },
                  [&](Failure& failure) { payload = take_failure_payload(failure); });

    // Before the report, so that a failure of the report itself is not lost in the cell.
    install_failure_hook(std::move(previous_hook));
    if (payload) report_caught_failure(*cell, context, std::move(*payload));
    return value;
  }
}

}  // namespace tumblewick

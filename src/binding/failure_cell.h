// Where a guard's hook leaves the place of a failure for the guard's report.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/lock.h"

namespace tumblewick {

struct FailureLocation {
  std::vector<char> file;  // without a terminator
  std::uint32_t line;
};

// Shared, through a std::shared_ptr, by one guard and its hook.
using FailureCell = Lock<std::optional<FailureLocation>>;

}  // namespace tumblewick

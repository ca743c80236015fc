// The process's standard streams, which the library shares with its host.
#pragma once

#include <string_view>

#include "runtime/failure.h"

namespace tumblewick {

// Only notices go here, so a write error is ignored.
void print_to_stdout(std::string_view text);

// A write error is a failure.
void print_to_stderr(std::string_view text);

// Flushes the host's pending output too. An error is a failure at `position`.
void flush_stdout(SourcePosition position);

}  // namespace tumblewick

// Which engines the library accepts, and what it says about them.
#pragma once

#include <string>

#include "engine/abi.h"
#include "runtime/text.h"

namespace tumblewick {

// The message of every failure that comes from the engine lacking something.
std::string not_provided(const auto&... what) {
  return format_text("the engine does not provide ", what...,
                     "; make sure that the binding layer and the engine are compatible");
}

// Fails if the entry's first argument is no function but a 4.0-style interface record.
void refuse_legacy_loader(engine::GetProcAddress get_proc_address);

// Fails, and prints nothing, unless the version's text is valid UTF-8.
void print_banner(const engine::Version& running);

}  // namespace tumblewick

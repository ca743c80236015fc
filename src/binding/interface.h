#pragma once

#include <cstdint>

#include "engine/abi.h"

namespace tumblewick {

// Fetches the engine's functions and builtin tables, stores them in `binding` and prints the
// banner. Only the banner can fail once they are stored.
void initialize_binding_layer(engine::GetProcAddress get_proc_address, engine::Library* library,
                              std::uint8_t first_configuration, std::uint8_t second_configuration);

}  // namespace tumblewick

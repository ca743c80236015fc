#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tumblewick {

enum class InitializationLevel : std::uint8_t { Core = 0, Servers = 1, Scene = 2, Editor = 3 };

inline constexpr std::size_t kLevelCount = 4;

// A level that the library does not know counts as Scene, with a warning on standard error.
InitializationLevel level_from_raw(std::uint32_t raw);

constexpr std::uint32_t level_to_raw(InitializationLevel level) {
  return static_cast<std::uint32_t>(level);
}

std::string_view level_name(InitializationLevel level);

}  // namespace tumblewick

/*
 * Translates raw level numbers into levels and levels into names, relying on the enum's values
 * running from 0 without a gap.
 */
#include "binding/level.h"

#include <array>

#include "runtime/streams.h"
#include "runtime/text.h"

namespace tumblewick {

InitializationLevel level_from_raw(std::uint32_t raw) {
  // With four levels, 3 becomes Editor, while 4 gets the warning and counts as Scene.
  if (raw < kLevelCount) return static_cast<InitializationLevel>(raw);
  print_to_stderr(format_text("WARNING: unknown initialization level ", raw, "\n"));
  return InitializationLevel::Scene;
}

std::string_view level_name(InitializationLevel level) {
  constexpr std::array<std::string_view, kLevelCount> kNames = {"Core", "Servers", "Scene",
                                                                "Editor"};
  return kNames[level_to_raw(level)];
}

}  // namespace tumblewick

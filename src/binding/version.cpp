/*
 * Turns away engines that load the library in the 4.0 manner, and announces the one that did load
 * it. refuse_legacy_loader inspects the memory behind the entry's first argument, so it has to run
 * before that argument is called as a function.
 */
#include "binding/version.h"

#include <cstring>
#include <optional>

#include "runtime/failure.h"
#include "runtime/streams.h"
#include "runtime/utf8.h"

namespace tumblewick {
namespace {

// Serves the messages only; the running version is not compared with it.
constexpr std::string_view kBuiltForVersion = "v4.1.3.stable.official";

// What a newer engine gives as its patch number when it loads a library in the 4.0 manner.
constexpr std::uint32_t kLegacyModePatch = 999;

std::optional<std::string_view> version_text(const engine::Version& version) {
  if (version.text == nullptr || !is_valid_utf8(version.text)) return std::nullopt;
  return version.text;
}

// "Godot Engine v4.0.2" becomes "v4.0.2", while the fallback "of the 4.0 series" passes unchanged.
std::string_view without_product_name(std::string_view text) {
  constexpr std::string_view kProductName = "Godot Engine ";
  if (text.starts_with(kProductName)) text.remove_prefix(kProductName.size());
  return text;
}

}  // namespace

void refuse_legacy_loader(engine::GetProcAddress get_proc_address) {
  // Until the first two words say otherwise this is machine code, so no more than those is read.
  const auto* address = reinterpret_cast<const void*>(get_proc_address);
  engine::Version head{};
  std::memcpy(&head, address, offsetof(engine::Version, patch));
  // Anything but 4 followed by 0 is taken for a function and accepted.
  if (head.major != 4 || head.minor != 0) return;
  std::memcpy(&head, address, sizeof head);

  const std::string lead_in = format_text("tumblewick was built for Godot ", kBuiltForVersion);
  // Both cases begin with 4 and 0, so the patch number alone separates a newer engine, which needs
  // a setting, from a real 4.0, which needs an update.
  if (head.patch == kLegacyModePatch) {
    fail(format_text(lead_in, ", but the engine loaded it in legacy mode.\n",
                     "Add `compatibility_minimum = 4.1` under the [configuration] section of ",
                     "the .gdextension file."));
  }
  fail(format_text(lead_in, ", but the running engine is ",
                   without_product_name(version_text(head).value_or("of the 4.0 series")), ".\n",
                   "Update the engine to 4.1 or later."));
}

void print_banner(const engine::Version& running) {
  const auto text = version_text(running);
  if (!text) fail("unknown Godot version: the engine's version text is missing or not UTF-8");
  // Here the engine's text is shown whole, product name included.
  print_to_stdout(
      format_text("tumblewick loaded in ", *text, " (built for ", kBuiltForVersion, ")\n"));
}

}  // namespace tumblewick

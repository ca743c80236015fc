#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/abi.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace tumblewick {

// A static ASCII text whose last byte is its only NUL.
struct ClassName {
  const char* text;
  std::size_t length;  // with the NUL

  constexpr std::string_view without_nul() const { return {text, length - 1}; }

  // By content, though equal names are nearly always one and the same literal.
  bool operator==(const ClassName& other) const {
    return length == other.length && (text == other.text || without_nul() == other.without_nul());
  }
};

void write_piece(Sink auto& sink, ClassName name) { sink.append(name.without_nul()); }

// `text` includes its NUL, as a string literal does. Where the result is constexpr, the checks cost
// nothing at run time.
constexpr ClassName class_name_from_ascii(std::span<const char> text) {
  const std::string_view bytes(text.data(), text.size());
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) fail("string must be ASCII");
  }
  if (bytes.empty() || bytes.find('\0') != bytes.size() - 1) fail("string must be null-terminated");
  return {bytes.data(), bytes.size()};
}

constexpr ClassName editor_plugin_class_name() { return class_name_from_ascii("EditorPlugin"); }

constexpr ClassName object_class_name() { return class_name_from_ascii("Object"); }

// The same address for the same text, valid while the library is loaded. Safe on any thread; only
// the first use of a text allocates or calls the engine.
const engine::StringName* intern_class_name(ClassName name);

}  // namespace tumblewick

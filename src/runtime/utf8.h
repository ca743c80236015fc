/*
 * Classifies code points, measures their UTF-8 form and encodes them into a sink. The encoder does
 * not check its argument, so callers must pass a Unicode scalar value.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "runtime/text.h"

namespace tumblewick {

constexpr bool is_unicode_scalar(char32_t value) {
  if (value < 0xD800) [[likely]] {
    return true;
  }
  return value > 0xDFFF && value <= 0x10FFFF;
}

constexpr std::size_t utf8_length(char32_t scalar) {
  if (scalar < 0x80) return 1;
  if (scalar < 0x800) return 2;
  return scalar < 0x10000 ? 3 : 4;
}

void write_utf8(Sink auto& sink, char32_t scalar) {
  static constexpr std::array<char32_t, 4> kLeadMarks = {0x00, 0xC0, 0xE0, 0xF0};
  const std::size_t length = utf8_length(scalar);
  std::array<char, 4> bytes;
  // Fills from the last byte back, six bits each. U+20AC gives 0xAC, then 0x82, and leaves 2 for
  // the lead byte 0xE2.
  for (std::size_t i = length - 1; i > 0; --i, scalar >>= 6) {
    bytes[i] = static_cast<char>(0x80 | (scalar & 0x3F));
  }
  bytes[0] = static_cast<char>(kLeadMarks[length - 1] | scalar);
  sink.append(std::string_view(bytes.data(), length));
}

// Strict: overlong forms, surrogates and values past U+10FFFF are not valid.
bool is_valid_utf8(std::string_view text);

}  // namespace tumblewick

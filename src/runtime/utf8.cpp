/*
 * Checks UTF-8 by decoding one sequence at a time and dropping it from the front of the view.
 */
#include "runtime/utf8.h"

#include <bit>

namespace tumblewick {

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
      text.remove_prefix(1);
      continue;
    }
    // The leading one bits give the length: 0xE2 is 11100010, so 3. A stray continuation byte
    // gives 1 and is refused.
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length < 2 || length > 4 || length > text.size()) return false;

    char32_t value = lead & (0x7FU >> length);
    for (const char next : text.substr(1, length - 1)) {
      const auto byte = static_cast<unsigned char>(next);
      if ((byte & 0xC0) != 0x80) return false;
      value = (value << 6) | (byte & 0x3FU);
    }
    // 0xC0 0x80 decodes to 0, which needs one byte and not two, so it is refused as overlong.
    if (!is_unicode_scalar(value) || utf8_length(value) != length) return false;
    text.remove_prefix(length);
  }
  return true;
}

}  // namespace tumblewick

/*
 * Checks text building at its edges: numbers and addresses written by format_text, and UTF-8 as
 * written by write_utf8 and judged by is_valid_utf8. The boundary scalars serve as input for the
 * writer, and the bytes expected from it are then given to the validator.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/utf8.h"

namespace tumblewick {
namespace {

TEST(Text, WritesNumbersToTheirLimits) {
  EXPECT_EQ(format_text(0, " ", -1, " ", std::numeric_limits<std::int64_t>::min(), " ",
                        std::numeric_limits<std::uint64_t>::max()),
            "0 -1 -9223372036854775808 18446744073709551615");
  // Leading zeros go and the digits come out in lower case.
  EXPECT_EQ(format_text(Address{reinterpret_cast<const void*>(0x00AB0F)}), "0xab0f");
}

TEST(Utf8, EncodesAndAcceptsBothEndsOfEachRange) {
  for (const auto& [scalar, bytes] :
       std::initializer_list<std::pair<char32_t, std::string>>{{0x7F, "\x7F"},
                                                               {0x80, "\xC2\x80"},
                                                               {0x7FF, "\xDF\xBF"},
                                                               {0x800, "\xE0\xA0\x80"},
                                                               {0xD7FF, "\xED\x9F\xBF"},
                                                               {0xE000, "\xEE\x80\x80"},
                                                               {0xFFFF, "\xEF\xBF\xBF"},
                                                               {0x10000, "\xF0\x90\x80\x80"},
                                                               {0x10FFFF, "\xF4\x8F\xBF\xBF"}}) {
    std::string written;
    write_utf8(written, scalar);
    EXPECT_EQ(written, bytes);
    // The letter behind shows that a sequence takes no byte beyond its own.
    EXPECT_TRUE(is_valid_utf8("a" + bytes + "z")) << testing::PrintToString(bytes);
  }
}

TEST(Utf8, RefusesEverythingElse) {
  // For example E0 9F BF would decode to 0x7FF, which fits in two bytes, ED A0 80 to the surrogate
  // 0xD800, and F4 90 80 80 to 0x110000.
  for (const std::string bytes : {
           "\x80", "\xFF", "\xF8\x88\x80\x80\x80",              // no lead byte
           "\xC2", "\xF0\x90\x80", "\xE2\x82z", "\xC2\xC2",     // cut short
           "\xC1\xBF", "\xE0\x9F\xBF", "\xF0\x8F\xBF\xBF",      // overlong
           "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80",  // no scalar value
       }) {
    EXPECT_FALSE(is_valid_utf8("a" + bytes)) << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace tumblewick

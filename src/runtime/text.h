// Formatting. A text is a row of pieces written to a sink; a type becomes a piece by having a
// write_piece overload in its namespace.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace tumblewick {

// std::string is one.
template <class T>
concept Sink = requires(T& sink, std::string_view text) {
  sink.append(text);
};

struct DiscardingSink {
  void append(std::string_view /*text*/) {}
};

// Not std::to_chars: this takes 128-bit numbers too, and the optimizer sees through it when the
// sink keeps nothing.
template <class Unsigned>
void write_digits(Sink auto& sink, Unsigned number, unsigned base) {
  std::array<char, 8 * sizeof(Unsigned)> digits;
  auto first = digits.end();
  do {
    *--first = "0123456789abcdef"[number % base];
    number /= base;
  } while (number != 0);
  sink.append(std::string_view(first, digits.end()));
}

void write_piece(Sink auto& sink, std::string_view text) { sink.append(text); }

void write_piece(Sink auto& sink, std::unsigned_integral auto number) {
  write_digits(sink, number, 10);
}

void write_piece(Sink auto& sink, std::signed_integral auto number) {
  const auto bits = static_cast<std::uint64_t>(number);
  if (number < 0) sink.append("-");
  write_digits(sink, number < 0 ? -bits : bits, 10);
}

// Written as "0x" and lowercase hexadecimal digits.
struct Address {
  const void* value;
};

void write_piece(Sink auto& sink, Address address) {
  sink.append("0x");
  write_digits(sink, reinterpret_cast<std::uintptr_t>(address.value), 16);
}

void format_into(Sink auto& sink, const auto&... pieces) { (write_piece(sink, pieces), ...); }

std::string format_text(const auto&... pieces) {
  std::string text;
  format_into(text, pieces...);
  return text;
}

}  // namespace tumblewick

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/journal.h"

namespace tumblewick::host {

// The live values of one opaque engine type. The library holds only a number that is never reused,
// so a value that was never constructed, or is already destroyed, is always found out.
template <class Opaque, class Text>
class Values {
 public:
  Values(Journal& journal, std::string type, std::uint64_t first_number)
      : journal_(journal), type_(std::move(type)), next_number_(first_number) {}

  void construct(void* value, Text text) {
    static_cast<Opaque*>(value)->opaque = next_number_;
    live_.emplace(next_number_++, std::move(text));
  }

  Text& text(const void* value) {
    const auto found = live_.find(number(value));
    if (found != live_.end()) return found->second;
    journal_.error("a " + type_ + " was used that is not constructed");
    return scratch_ = {};
  }

  void destroy(const void* value) {
    if (live_.erase(number(value)) == 0) {
      journal_.error("a " + type_ + " was destroyed that is not constructed");
    }
  }

  std::map<std::uint64_t, Text> take_live() { return std::exchange(live_, {}); }

 private:
  static std::uint64_t number(const void* value) {
    return value == nullptr ? 0 : static_cast<const Opaque*>(value)->opaque;
  }

  Journal& journal_;
  std::string type_;
  std::uint64_t next_number_;
  std::map<std::uint64_t, Text> live_;
  Text scratch_;
};

}  // namespace tumblewick::host

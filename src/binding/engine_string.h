// Scoped owners of the engine's two string types. They take the Binding to work with because the
// load needs them before it has stored its own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "binding/state.h"
#include "runtime/failure.h"
#include "runtime/utf8.h"

namespace tumblewick {

class EngineString {
 public:
  explicit EngineString(const Binding& api) : api_(api) {
    api.lifecycle.string_construct_default(&value_, nullptr);
  }
  EngineString(const Binding& api, std::string_view utf8) : api_(api) {
    api.interface.string_new_with_utf8_chars_and_len(&value_, utf8.data(), std::ssize(utf8));
  }
  EngineString(const EngineString&) = delete;
  EngineString& operator=(const EngineString&) = delete;
  ~EngineString() { api_.lifecycle.string_destroy(&value_); }

  engine::String* get() { return &value_; }

  // A view into the engine's own buffer, valid until the string changes.
  std::u32string_view characters() const {
    const std::int64_t length = api_.interface.string_to_utf32_chars(&value_, nullptr, 0);
    const char32_t* first = api_.interface.string_operator_index_const(&value_, 0);
    if (length == 0) return {};  // `first` is null here, and rightly so.
    if (length < 0 || first == nullptr) fail("the engine did not give the characters of a string");
    return {first, static_cast<std::size_t>(length)};
  }

 private:
  const Binding& api_;
  engine::String value_{};
};

void write_piece(Sink auto& sink, const EngineString& string) {
  for (const char32_t character : string.characters()) {
    if (!is_unicode_scalar(character)) {
      fail("an engine string holds a character that is not a Unicode scalar value");
    }
    write_utf8(sink, character);
  }
}

class EngineStringName {
 public:
  EngineStringName(const Binding& api, std::string_view utf8) : api_(api) {
    EngineString string(api, utf8);
    const std::array<const void*, 1> arguments = {string.get()};
    api.lifecycle.string_name_from_string(&value_, arguments.data());
  }
  EngineStringName(const EngineStringName&) = delete;
  EngineStringName& operator=(const EngineStringName&) = delete;
  ~EngineStringName() { api_.lifecycle.string_name_destroy(&value_); }

  const engine::StringName* get() const { return &value_; }

 private:
  const Binding& api_;
  engine::StringName value_{};
};

}  // namespace tumblewick

// What a failure carries.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/text.h"

namespace tumblewick {

// A value that is no text. Reports know it only by the identifier of its type.
struct OpaqueValue {
  std::any value;
};

// A fixed text, which must be static; a text built at run time; or any other value.
using Payload = std::variant<const char*, std::string, OpaqueValue>;

std::optional<std::string_view> payload_text(const Payload& payload);

__extension__ using TypeIdentifier = unsigned __int128;

TypeIdentifier type_identifier(const OpaqueValue& opaque);

void write_piece(Sink auto& sink, const OpaqueValue& opaque) {
  sink.append("Type { identifier: ");
  write_digits(sink, type_identifier(opaque), 10);
  sink.append(" }");
}

}  // namespace tumblewick

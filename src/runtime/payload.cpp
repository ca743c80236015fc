#include "runtime/payload.h"

namespace tumblewick {

std::optional<std::string_view> payload_text(const Payload& payload) {
  if (const auto* fixed = std::get_if<const char*>(&payload)) return *fixed;
  if (const auto* built = std::get_if<std::string>(&payload)) return *built;
  return std::nullopt;
}

// The 128-bit FNV-1a hash of the type's name: unlike an address, it is the same in every run.
TypeIdentifier type_identifier(const OpaqueValue& opaque) {
  constexpr auto kOffsetBasis = (TypeIdentifier{0x6C62272E07BB0142} << 64) | 0x62B821756295C58D;
  constexpr auto kPrime = (TypeIdentifier{1} << 88) | 0x13B;
  TypeIdentifier hash = kOffsetBasis;
  for (const char byte : std::string_view(opaque.value.type().name())) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * kPrime;
  }
  return hash;
}

}  // namespace tumblewick

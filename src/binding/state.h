// What the binding layer keeps of the engine. The load writes it; everything else only reads it.
#pragma once

#include <cstdint>

#include "engine/abi.h"

namespace tumblewick {

struct LifecycleTable {
  engine::Constructor string_construct_default;
  engine::Constructor string_name_from_string;
  engine::Destructor string_destroy;
  engine::Destructor string_name_destroy;
  engine::OperatorEvaluator string_operator_equal;
  engine::ToVariant string_to_variant;
  engine::FromVariant string_from_variant;
};

struct UtilityTable {
  engine::UtilityFunction is_instance_id_valid;
};

struct BuiltinMethodTable {
  engine::BuiltinMethod string_length;
};

// The value of a configuration byte before the first load.
inline constexpr std::uint8_t kUnconfigured = 2;

struct Binding {
  engine::Interface interface {};
  LifecycleTable lifecycle{};
  UtilityTable utilities{};
  BuiltinMethodTable builtin_methods{};
  engine::Library* library = nullptr;
  std::uint8_t first_configuration = kUnconfigured;
  std::uint8_t second_configuration = kUnconfigured;
};

inline constinit Binding binding;

inline bool binding_is_initialized() { return binding.first_configuration != kUnconfigured; }

}  // namespace tumblewick

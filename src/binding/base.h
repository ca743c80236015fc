// The handle to an instance's engine object, and its description.
#pragma once

#include <cstdint>
#include <optional>

#include "binding/engine_string.h"
#include "binding/method_tables.h"
#include "binding/state.h"
#include "engine/abi.h"
#include "runtime/text.h"

namespace tumblewick {

// Refers to the object without owning it.
struct Base {
  engine::Object* object;
  std::uint64_t instance_id;
};

constexpr std::optional<std::uint64_t> instance_id_from_raw(std::uint64_t raw) {
  if (raw == 0) return std::nullopt;
  return raw;
}

// The object as an `Object`, or null if the engine has freed it. A handle that is empty, or about
// which the engine contradicts itself, is a failure.
engine::Object* live_object(const Base& base);

// Asks the engine about the object, whatever becomes of the text.
void format_base_handle(Sink auto& sink, const Base& base) {
  engine::Object* object = live_object(base);
  if (object == nullptr) {
    format_into(sink, "Base", " { freed obj }");
    return;
  }

  const auto describe = [&](const auto& class_text) {
    const auto id = static_cast<std::int64_t>(base.instance_id);
    format_into(sink, "Base", " { id: ", id, ", class: ", class_text, " }");
  };
  // The engine goes on to Editor even if the Scene level has failed.
  const engine::MethodBind* get_class = method_tables.scene.object_get_class;
  if (get_class == nullptr) {
    describe("<unknown>");
    return;
  }
  EngineString class_text(binding);
  binding.interface.object_method_bind_ptrcall(get_class, object, nullptr, class_text.get());
  describe(class_text);
}

void write_piece(Sink auto& sink, const Base& base) { format_base_handle(sink, base); }

}  // namespace tumblewick

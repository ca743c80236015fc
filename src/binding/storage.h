#pragma once

#include <cstdint>
#include <string_view>

#include "binding/base.h"
#include "engine/abi.h"

namespace tumblewick {

enum class InstanceLifecycle : std::uint8_t { Alive = 0, Destroying = 1 };

constexpr std::string_view lifecycle_name(InstanceLifecycle lifecycle) {
  return lifecycle == InstanceLifecycle::Alive ? "Alive" : "Destroying";
}

// The library's record of one instance. Plain data that owns nothing, used only by the thread that
// is creating or freeing the object.
struct Storage {
  engine::Object* object;     // never null
  std::uint64_t instance_id;  // never 0
  std::int64_t borrow_count;  // 0 while no borrow of the instance is active
  std::uint32_t rc;
  InstanceLifecycle lifecycle;

  static Storage construct(engine::Object* object, std::uint64_t instance_id);

  // Both describe the base object, so they call the engine and can fail.
  void mark_destroyed_by_godot();
  void drop() const;

  Base base() const { return {object, instance_id}; }
  bool is_borrowed() const { return borrow_count != 0; }
};

}  // namespace tumblewick

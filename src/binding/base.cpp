/*
 * Turns a base handle into an object pointer fit for use, or null once the object is gone. It
 * first asks by id, because the pointer may dangle by then and must not reach the engine.
 */
#include "binding/base.h"

#include <array>

#include "binding/class_name.h"
#include "runtime/failure.h"

namespace tumblewick {
namespace {

bool is_instance_id_valid(std::uint64_t instance_id) {
  // The engine reads each argument through a pointer and takes integers as signed 64-bit values,
  // so the id needs a signed copy that lives until the call returns.
  const auto id = static_cast<std::int64_t>(instance_id);
  const std::array<const void*, 1> arguments = {&id};
  engine::Bool valid = 0;
  binding.utilities.is_instance_id_valid(&valid, arguments.data(), arguments.size());
  return valid != 0;
}

}  // namespace

engine::Object* live_object(const Base& base) {
  if (base.object == nullptr || base.instance_id == 0) fail("the base handle refers to no object");
  if (!is_instance_id_valid(base.instance_id)) return nullptr;

  const engine::Interface& api = binding.interface;
  constexpr ClassName kObject = object_class_name();
  engine::ClassTag* tag = api.classdb_get_class_tag(intern_class_name(kObject));
  engine::Object* object = api.object_cast_to(base.object, tag);
  if (object == nullptr) fail("the base object does not cast to `Object`");

  // Going from object to id and back must end at the same pointer.
  const auto id = instance_id_from_raw(api.object_get_instance_id(object));
  if (!id) fail("the base object's instance id is 0");
  if (api.object_get_instance_from_id(*id) != object) {
    fail("the base object's instance id does not lead back to it");
  }
  return object;
}

}  // namespace tumblewick

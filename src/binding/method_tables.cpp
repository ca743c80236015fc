/*
 * Looks up the engine methods that each level needs, by class, method name and hash. It reads the
 * global `binding`, so the binding layer must be initialized first. A failed lookup leaves through
 * `fail`, so no table with a null entry is returned.
 */
#include "binding/method_tables.h"

#include "binding/class_name.h"
#include "binding/engine_string.h"
#include "binding/state.h"
#include "binding/version.h"
#include "runtime/failure.h"

namespace tumblewick {
namespace {

constexpr std::int64_t kGetBusCountHash = 3905245786;
constexpr std::int64_t kGetClassHash = 201670096;
// Equal to `kGetBusCountHash`, but the class and method names still tell the two lookups apart.
constexpr std::int64_t kUpdateOverlaysHash = 3905245786;

const engine::MethodBind* load_method(ClassName owner, std::string_view method, std::int64_t hash) {
  const auto get_method_bind = binding.interface.classdb_get_method_bind;
  // The load lets this pointer be null, so it has to be checked before use here.
  if (get_method_bind == nullptr) fail(not_provided("`classdb_get_method_bind`"));

  const engine::StringName* owner_name = intern_class_name(owner);
  // Destroyed on return, unlike the owner's name, which stays interned for later lookups.
  const EngineStringName method_name(binding, method);
  const engine::MethodBind* bind = get_method_bind(owner_name, method_name.get(), hash);
  if (bind == nullptr) fail(not_provided("the method `", owner, ".", method, "` with hash ", hash));
  return bind;
}

}  // namespace

ServersMethodTable load_servers_method_table() {
  return {load_method(class_name_from_ascii("AudioServer"), "get_bus_count", kGetBusCountHash)};
}

SceneMethodTable load_scene_method_table() {
  return {load_method(object_class_name(), "get_class", kGetClassHash)};
}

EditorMethodTable load_editor_method_table() {
  return {load_method(editor_plugin_class_name(), "update_overlays", kUpdateOverlaysHash)};
}

}  // namespace tumblewick

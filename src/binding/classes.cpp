#include "binding/classes.h"

#include <array>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "binding/class_name.h"
#include "binding/method_tables.h"
#include "binding/registry.h"
#include "binding/state.h"
#include "runtime/failure.h"
#include "runtime/lock.h"

namespace tumblewick {
namespace {

struct LoadedClass {
  ClassName name;
  bool added_as_plugin = false;
};
using ClassList = std::vector<LoadedClass>;

// Each level's classes in order of registration, or null. The pointers own their lists, but are
// plain so that the table needs no destructor to run at unload.
using LoadedClasses = Lock<std::array<ClassList*, kLevelCount>>;
constinit LoadedClasses LOADED_CLASSES;

LoadedClasses::Hold lock_loaded_classes() {
  auto attempt = LOADED_CLASSES.try_take();
  if (const auto* refusal = std::get_if<LockRefusal>(&attempt)) {
    if (*refusal == LockRefusal::Held) fail("unexpected concurrent access detected to CLASSES");
    fail("LOADED_CLASSES poisoned. seems like class registration or deregistration panicked.");
  }
  return std::get<LoadedClasses::Hold>(std::move(attempt));
}

void register_class_with_engine(const ClassEntry& entry, LoadedClass& loaded) {
  if (!entry.parent) fail(format_text("class `", entry.name, "` has no parent class"));
  const engine::StringName* name = intern_class_name(entry.name);
  const engine::StringName* parent = intern_class_name(*entry.parent);

  engine::ClassCreationInfo info{};
  info.create = entry.create_fn;
  info.free = entry.free_fn;
  binding.interface.classdb_register_extension_class(binding.library, name, parent, &info);

  // Registering has no result; a missing tag is the only sign that the engine refused.
  if (binding.interface.classdb_get_class_tag(name) == nullptr) {
    fail(format_text("failed to register class `", entry.name,
                     "`; check preceding Godot stderr messages"));
  }

  if (entry.is_editor_plugin) {
    // The engine may create the plugin inside this call.
    binding.interface.editor_add_plugin(name);
    loaded.added_as_plugin = true;
  }
}

void register_level_classes(InitializationLevel level) {
  const std::vector<ClassEntry> entries = fold_records(level);
  const auto table = lock_loaded_classes();
  ClassList*& list = (*table)[level_to_raw(level)];
  for (const ClassEntry& entry : entries) {
    if (list == nullptr) list = new ClassList;
    register_class_with_engine(entry, list->emplace_back(LoadedClass{entry.name}));
  }
}

void unregister_level_classes(InitializationLevel level) {
  const auto table = lock_loaded_classes();
  const std::unique_ptr<ClassList> list(std::exchange((*table)[level_to_raw(level)], nullptr));
  if (list == nullptr) return;
  for (auto loaded = list->rbegin(); loaded != list->rend(); ++loaded) {
    const engine::StringName* name = intern_class_name(loaded->name);
    // A running editor frees its instance inside this call. One that outlived its class would
    // crash the editor.
    if (loaded->added_as_plugin) binding.interface.editor_remove_plugin(name);
    binding.interface.classdb_unregister_extension_class(binding.library, name);
  }
}

}  // namespace

void initialize_binding_level(InitializationLevel level) {
  switch (level) {
    case InitializationLevel::Core: break;
    case InitializationLevel::Servers: method_tables.servers = load_servers_method_table(); break;
    case InitializationLevel::Scene: method_tables.scene = load_scene_method_table(); break;
    case InitializationLevel::Editor: method_tables.editor = load_editor_method_table(); break;
  }
  register_level_classes(level);
}

void deinitialize_binding_level(InitializationLevel level) { unregister_level_classes(level); }

}  // namespace tumblewick

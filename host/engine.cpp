/*
 * Keeps the books of a small engine: which classes are registered, which plugins were added and
 * which objects are alive. Objects sit in reusable slots, and an id combines a slot with a serial
 * number, so a stale id is recognized even after its slot has a new owner. create() and free() run
 * the library's callbacks, which come back into this state through the interface. Misuse goes into
 * the journal as an error, and audit_leftovers() checks what remains once the library is closed.
 */
#include "host/engine.h"

#include <algorithm>
#include <stdexcept>

namespace tumblewick::host {
namespace {

using engine::Object;

// The low 24 bits of an id hold the slot, and the serial number starts above them. The second
// object made, placed in slot 0, has id 0x2000000 if id_bits is 0. Slots beyond 16,777,215 would
// run into the serial number.
constexpr int kSlotBits = 24;

Engine* current_engine = nullptr;

std::size_t slot_of(std::uint64_t id) { return id & ((1U << kSlotBits) - 1); }

}  // namespace

Engine::Engine() {
  if (current_engine != nullptr) throw std::logic_error("there is an engine already");
  current_engine = this;
  for (const engine::ClassTag& native :
       {engine::ClassTag{"Object", ""}, {"AudioServer", "Object"}, {"EditorPlugin", "Object"}}) {
    classes[native.name] = native;
    known_class_names_.insert(native.name);
  }
}

Engine::~Engine() { current_engine = nullptr; }

Engine& Engine::current() { return *current_engine; }

Object* Engine::create(const std::string& class_name) {
  std::unique_lock hold(mutex);
  journal.record("create", {class_name});
  // A copy, since the mutex is released before the callback and another thread may then change
  // `classes`. For a native class value() throws.
  const engine::ClassCreationInfo info = classes.at(class_name).extension.value();
  hold.unlock();
  Object* object = info.create(info.class_user_data);
  hold.lock();
  if (checked(object).extension_class != class_name) {
    journal.error("create gave no instance of " + class_name);
  }
  return object;
}

void Engine::free(Object* object) {
  std::unique_lock hold(mutex);
  journal.record("free", {object->label});
  const engine::ClassCreationInfo info = classes.at(object->extension_class).extension.value();
  hold.unlock();
  info.free(info.class_user_data, object->instance);
  if (object->binding != nullptr) object->binding_callbacks.free(library, object, object->binding);
  hold.lock();
  // The slot must be read before the object is reset, which sets its id to 0.
  free_slots_.push_back(slot_of(object->id));
  *object = {};
}

void Engine::create_waiting_plugins() {
  for (auto& [class_name, instance] : plugins) {
    if (instance == nullptr) instance = create(class_name);
  }
}

void Engine::free_all_instances() {
  // The entries stay, with null, so that a later remove_plugin() finds them but frees nothing
  // twice.
  for (auto& plugin : plugins) plugin.second = nullptr;
  for (Object& object : objects_) {
    if (object.instance != nullptr) free(&object);
  }
}

void Engine::register_class(const std::string& name, const std::string& parent,
                            const engine::ClassCreationInfo& info) {
  known_class_names_.insert(name);
  if (!classes.contains(parent)) return journal.error("unknown parent class " + parent);
  if (!classes.emplace(name, engine::ClassTag{name, parent, info}).second) {
    journal.error("class already registered: " + name);
  }
}

void Engine::unregister_class(const std::string& name) {
  const auto found = classes.find(name);
  if (found == classes.end() || !found->second.extension) {
    return journal.error("no such extension class: " + name);
  }
  if (count_instances(name) != 0) return journal.error("an instance outlives its class: " + name);
  classes.erase(found);
}

bool Engine::inherits(std::string class_name, const std::string& ancestor) const {
  // A class counts as its own ancestor. From EditorPlugin the walk goes to Object and then to the
  // empty parent, which is no class and ends it.
  while (class_name != ancestor && classes.contains(class_name)) {
    class_name = classes.at(class_name).parent;
  }
  return class_name == ancestor;
}

void Engine::add_plugin(const std::string& class_name) {
  if (!inherits(class_name, "EditorPlugin")) return journal.error("not a plugin: " + class_name);
  if (!plugins.emplace(class_name, nullptr).second) {
    return journal.error("plugin already added: " + class_name);
  }
  if (creates_plugins_at_once) create_waiting_plugins();
}

void Engine::remove_plugin(const std::string& class_name) {
  const auto plugin = plugins.extract(class_name);
  if (plugin.empty()) return journal.error("no such plugin: " + class_name);
  if (plugin.mapped() != nullptr) free(plugin.mapped());
}

Object* Engine::construct_object(const std::string& native_class) {
  // The deque keeps pointers to its elements valid as it grows, and the library holds such
  // pointers.
  if (free_slots_.empty()) {
    free_slots_.push_back(objects_.size());
    objects_.emplace_back();
  }
  const std::size_t slot = free_slots_.back();
  free_slots_.pop_back();

  Object& object = objects_[slot];
  object.id = id_bits | (++objects_made_ << kSlotBits) | slot;
  object.label = "#" + std::to_string(objects_made_);
  object.native_class = native_class;
  return &object;
}

Object* Engine::find_object(std::uint64_t id) {
  const std::size_t slot = slot_of(id);
  // Freed slots have id 0, so without the first test an id of 0 could match one.
  return id != 0 && slot < objects_.size() && objects_[slot].id == id ? &objects_[slot] : nullptr;
}

Object& Engine::checked(const Object* object) {
  Object* found = object == nullptr ? nullptr : find_object(object->id);
  if (found != nullptr && found == object) return *found;
  journal.error("an object was used that is not alive");
  return substitute_;
}

std::size_t Engine::count_instances(const std::string& class_name) const {
  return static_cast<std::size_t>(
      std::ranges::count(objects_, class_name, &Object::extension_class));
}

void Engine::audit_leftovers() {
  if (!strings.take_live().empty()) journal.error("a String was leaked");
  std::set<std::string> interned;
  for (const auto& [number, text] : names.take_live()) {
    // One live name per known class is accepted. Of two live "EditorPlugin" names, the second is
    // an error.
    if (!known_class_names_.contains(text) || !interned.insert(text).second) {
      journal.error("a StringName was leaked: " + text);
    }
  }
  interned_names += interned.size();
  for (const Object& object : objects_) {
    if (object.id != 0) journal.error("an object outlives the library: " + object.label);
  }
  for (const auto& plugin : plugins) journal.error("a plugin was never removed: " + plugin.first);
}

}  // namespace tumblewick::host

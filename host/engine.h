// The stand-in engine's state: classes, objects, plugins and strings. The functions through which
// the library sees it are in interface.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/abi.h"
#include "host/journal.h"
#include "host/values.h"

// The library knows these by address only.
namespace tumblewick::engine {

struct Library {};

struct ClassTag {
  std::string name;
  std::string parent;
  std::optional<ClassCreationInfo> extension{};
};

struct Object {
  std::uint64_t id = 0;  // 0 once freed
  std::string label;     // in the journal: "#1", "#2", ...
  std::string native_class;
  std::string extension_class;
  void* instance = nullptr;
  void* binding = nullptr;
  InstanceBindingCallbacks binding_callbacks{};
};

}  // namespace tumblewick::engine

namespace tumblewick::host {

struct Report {
  std::string description;
  std::string function;
  std::string file;
  std::int32_t line;
  engine::Bool notify_editor;
};

// The interface's functions carry no context, so only one engine may exist at a time.
class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& current();

  // Held inside every function of the interface. create() and free() let go of it while they call
  // the library, so that several threads can be in there at once.
  std::recursive_mutex mutex;
  Journal journal;

  // How this engine behaves.
  engine::Library* library = &own_library_;
  std::string version_text = "Godot Engine v4.2.stand-in";
  std::optional<std::u32string> class_text;  // what get_class gives in place of the real class
  std::uint64_t id_bits = 0;                 // set in the id of every new object
  bool creates_plugins_at_once = false;      // inside editor_add_plugin

  // What it holds.
  std::map<std::string, engine::ClassTag> classes;
  std::map<std::string, engine::Object*> plugins;  // null while the editor has no instance
  std::vector<Report> reports;
  std::size_t interned_names = 0;  // left behind by all loads so far
  Values<engine::String, std::u32string> strings{journal, "String", 0x5700'0000'0000'0000};
  Values<engine::StringName, std::string> names{journal, "StringName", 0x5A00'0000'0000'0000};

  // Through the callbacks of the extension class.
  engine::Object* create(const std::string& class_name);
  void free(engine::Object* object);

  void create_waiting_plugins();
  void free_all_instances();

  void register_class(const std::string& name, const std::string& parent,
                      const engine::ClassCreationInfo& info);
  void unregister_class(const std::string& name);
  bool inherits(std::string class_name, const std::string& ancestor) const;
  void add_plugin(const std::string& class_name);
  void remove_plugin(const std::string& class_name);

  engine::Object* construct_object(const std::string& native_class);
  engine::Object* find_object(std::uint64_t id);
  // The object itself; or an error, and a harmless substitute, if it is null or freed.
  engine::Object& checked(const engine::Object* object);
  std::size_t count_instances(const std::string& class_name) const;

  // For when the library is gone: whatever it left behind is an error, but for one interned name of
  // each class.
  void audit_leftovers();

 private:
  engine::Library own_library_;
  std::set<std::string> known_class_names_;  // those since unregistered too
  // An id holds its object's index here, so no operation slows down as objects pile up.
  std::deque<engine::Object> objects_;
  std::vector<std::size_t> free_slots_;
  std::uint64_t objects_made_ = 0;
  engine::Object substitute_;
};

// What the engine passes to the library's entry.
engine::AnyFunction get_proc_address(const char* name);

}  // namespace tumblewick::host

// The registry: classes declare themselves here while the library loads, before there is an engine
// to talk to, and each level's initialization reads what is meant for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "binding/class_name.h"
#include "binding/level.h"
#include "engine/abi.h"
#include "runtime/lock.h"

namespace tumblewick {

enum class RecordKind : std::uint64_t {
  ClassDef = 0,
  GeneratedRegistration = 1,
  UserCallbacks = 2,
  EditorPluginMark = 3,
};

struct ClassDef {
  engine::CreateInstance create_fn;
  engine::AnyFunction recreate_fn;  // must be empty: the 4.1 interface cannot recreate
  ClassName base_class_name;
  engine::FreeInstance free_fn;
};

struct UserCallbacks {
  engine::AnyFunction register_fn;
  engine::CreateInstance create_fn;
  engine::AnyFunction recreate_fn;  // must be empty, as in ClassDef
  engine::AnyFunction to_string_fn;
  engine::AnyFunction notification_fn;
  engine::AnyFunction get_virtual_fn;
};

// The init_level of a record that has none. Such a record is reported and never applied.
inline constexpr InitializationLevel kNoLevel{4};

struct ClassRegistration {
  RecordKind kind;
  union {  // by `kind`; an EditorPluginMark has no payload
    ClassDef class_def;
    engine::AnyFunction generated_register_fn;
    UserCallbacks user_callbacks;
  } payload;
  ClassName class_name;
  InitializationLevel init_level;
};

// Only ever grows, and keeps its block for good: unlike a std::vector, it needs no destructor to
// run at unload.
struct RecordList {
  ClassRegistration* block = nullptr;
  std::size_t capacity = 0;
  std::size_t length = 0;

  void append(const ClassRegistration& record);

  const ClassRegistration* begin() const { return block; }
  const ClassRegistration* end() const { return block + length; }
};

using PluginRegistry = Lock<RecordList>;

// Constant-initialized, so it is ready before any load-time constructor runs.
inline constinit PluginRegistry plugin_registry;

// All that the records of one level say about one class.
struct ClassEntry {
  ClassName name;
  std::optional<ClassName> parent{};
  engine::CreateInstance create_fn = nullptr;
  engine::FreeInstance free_fn = nullptr;
  engine::AnyFunction generated_register_fn = nullptr;
  UserCallbacks user_callbacks{};
  bool is_editor_plugin = false;
};

// Folds the records of `level` into one entry for each class. The registry's lock is free again on
// return; records that contradict each other are a failure, and poison it.
std::vector<ClassEntry> fold_records(InitializationLevel level);

}  // namespace tumblewick

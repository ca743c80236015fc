// The engine's 4.1 extension interface on Linux x86-64: the records and function types that cross
// the boundary. Nothing checks these at run time, so every size and offset is pinned here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tumblewick::engine {

// Known only by address.
struct Library;
struct Object;
struct ClassTag;
struct MethodBind;
struct Variant;

using Bool = std::uint8_t;  // 0 or 1

// Only the engine's constructors make these two, and each is ended once by the engine's destructor.
struct String {
  std::uint64_t opaque;
};
struct StringName {
  std::uint64_t opaque;
};
static_assert(sizeof(String) == 8);
static_assert(alignof(String) == 8);
static_assert(sizeof(StringName) == 8);
static_assert(alignof(StringName) == 8);

enum class Type : std::uint32_t { String = 4, StringName = 21 };
enum class Operator : std::uint32_t { Equal = 0 };

// The addresses of a call's argument values; null for none.
using Arguments = const void* const*;

// Filled by the entry. The engine calls both callbacks one at a time, and cannot be told of a
// failure in either.
struct InitializationRecord {
  std::uint32_t minimum_level;
  void* user_data;
  void (*initialize)(void* user_data, std::uint32_t level);
  void (*deinitialize)(void* user_data, std::uint32_t level);
};
static_assert(sizeof(InitializationRecord) == 32);
static_assert(offsetof(InitializationRecord, minimum_level) == 0);
static_assert(offsetof(InitializationRecord, user_data) == 8);
static_assert(offsetof(InitializationRecord, initialize) == 16);
static_assert(offsetof(InitializationRecord, deinitialize) == 24);

// Also the head of the interface record that a 4.0-style loader passes to the entry.
struct Version {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t patch;
  const char* text;
};
static_assert(sizeof(Version) == 24);
static_assert(offsetof(Version, major) == 0);
static_assert(offsetof(Version, minor) == 4);
static_assert(offsetof(Version, patch) == 8);
static_assert(offsetof(Version, text) == 16);

// Copied by the engine during the call that receives it.
struct InstanceBindingCallbacks {
  void* (*create)(void* token, Object* object);
  void (*free)(void* token, Object* object, void* binding);
  Bool (*reference)(void* token, void* binding, Bool increment);
};
static_assert(sizeof(InstanceBindingCallbacks) == 24);
static_assert(offsetof(InstanceBindingCallbacks, create) == 0);
static_assert(offsetof(InstanceBindingCallbacks, free) == 8);
static_assert(offsetof(InstanceBindingCallbacks, reference) == 16);

// A function whose real signature is either known to its caller alone or never needed.
using AnyFunction = void (*)();

// Called on any engine thread, possibly from inside a call that the library is making.
using CreateInstance = Object* (*)(void* class_user_data);
using FreeInstance = void (*)(void* class_user_data, void* instance);

// Copied by the engine during the call that receives it.
struct ClassCreationInfo {
  Bool is_virtual;
  Bool is_abstract;
  AnyFunction set;
  AnyFunction get;
  AnyFunction get_property_list;
  AnyFunction free_property_list;
  AnyFunction property_can_revert;
  AnyFunction property_get_revert;
  AnyFunction notification;
  AnyFunction to_string;
  AnyFunction reference;
  AnyFunction unreference;
  CreateInstance create;
  FreeInstance free;
  AnyFunction get_virtual;
  AnyFunction get_rid;
  void* class_user_data;
};
static_assert(sizeof(ClassCreationInfo) == 128);
static_assert(offsetof(ClassCreationInfo, is_virtual) == 0);
static_assert(offsetof(ClassCreationInfo, is_abstract) == 1);
static_assert(offsetof(ClassCreationInfo, set) == 8);
static_assert(offsetof(ClassCreationInfo, get) == 16);
static_assert(offsetof(ClassCreationInfo, get_property_list) == 24);
static_assert(offsetof(ClassCreationInfo, free_property_list) == 32);
static_assert(offsetof(ClassCreationInfo, property_can_revert) == 40);
static_assert(offsetof(ClassCreationInfo, property_get_revert) == 48);
static_assert(offsetof(ClassCreationInfo, notification) == 56);
static_assert(offsetof(ClassCreationInfo, to_string) == 64);
static_assert(offsetof(ClassCreationInfo, reference) == 72);
static_assert(offsetof(ClassCreationInfo, unreference) == 80);
static_assert(offsetof(ClassCreationInfo, create) == 88);
static_assert(offsetof(ClassCreationInfo, free) == 96);
static_assert(offsetof(ClassCreationInfo, get_virtual) == 104);
static_assert(offsetof(ClassCreationInfo, get_rid) == 112);
static_assert(offsetof(ClassCreationInfo, class_user_data) == 120);

// What the lookups of builtin functions answer.
using Constructor = void (*)(void* unconstructed, Arguments arguments);
using Destructor = void (*)(void* value);
using OperatorEvaluator = void (*)(const void* left, const void* right, void* result);
using ToVariant = void (*)(Variant* variant, void* value);
using FromVariant = void (*)(void* value, Variant* variant);
using UtilityFunction = void (*)(void* result, Arguments arguments, std::int32_t count);
using BuiltinMethod = void (*)(void* value, Arguments arguments, void* result, std::int32_t count);

// Answers null, and logs an error, for a name that the engine does not have.
using GetProcAddress = AnyFunction (*)(const char* name);

// The library's exported function. Answers 1 when it has loaded and filled the record.
using Entry = Bool (*)(GetProcAddress get_proc_address, Library* library,
                       InitializationRecord* record);

// The functions that GetProcAddress serves, each under its member's name. Unlike the records above,
// this one never crosses the boundary.
struct Interface {
  void (*get_godot_version)(Version* version);
  void (*print_error)(const char* description, const char* function, const char* file,
                      std::int32_t line, Bool notify_editor);

  const MethodBind* (*classdb_get_method_bind)(const StringName* class_name,
                                               const StringName* method, std::int64_t hash);
  void (*classdb_register_extension_class)(Library* library, const StringName* class_name,
                                           const StringName* parent, const ClassCreationInfo* info);
  void (*classdb_unregister_extension_class)(Library* library, const StringName* class_name);
  ClassTag* (*classdb_get_class_tag)(const StringName* class_name);
  Object* (*classdb_construct_object)(const StringName* class_name);

  void (*editor_add_plugin)(const StringName* class_name);
  void (*editor_remove_plugin)(const StringName* class_name);

  std::uint64_t (*object_get_instance_id)(const Object* object);
  Object* (*object_get_instance_from_id)(std::uint64_t id);
  Object* (*object_cast_to)(const Object* object, ClassTag* tag);
  void (*object_set_instance)(Object* object, const StringName* class_name, void* instance);
  void (*object_set_instance_binding)(Object* object, void* token, void* binding,
                                      const InstanceBindingCallbacks* callbacks);
  void (*object_method_bind_ptrcall)(const MethodBind* method, Object* object, Arguments arguments,
                                     void* constructed_result);

  void (*string_new_with_utf8_chars_and_len)(String* unconstructed, const char* bytes,
                                             std::int64_t count);
  std::int64_t (*string_to_utf32_chars)(const String* string, char32_t* buffer,
                                        std::int64_t capacity);
  const char32_t* (*string_operator_index_const)(const String* string, std::int64_t index);

  Constructor (*variant_get_ptr_constructor)(Type type, std::int32_t index);
  Destructor (*variant_get_ptr_destructor)(Type type);
  OperatorEvaluator (*variant_get_ptr_operator_evaluator)(Operator op, Type left, Type right);
  ToVariant (*get_variant_from_type_constructor)(Type type);
  FromVariant (*get_variant_to_type_constructor)(Type type);
  UtilityFunction (*variant_get_ptr_utility_function)(const StringName* name, std::int64_t hash);
  BuiltinMethod (*variant_get_ptr_builtin_method)(Type type, const StringName* name,
                                                  std::int64_t hash);
};

}  // namespace tumblewick::engine

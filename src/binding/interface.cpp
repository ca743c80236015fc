/*
 * Builds a complete `Binding` from the engine's lookup function and then stores it for the rest of
 * the library. Each stage uses the one before: the interface functions give the lifecycle table,
 * and that makes the string names with which the utility and builtin tables are looked up. A
 * missing function ends the load with a failure that names it, except for
 * `classdb_get_method_bind`, which may stay null here.
 */
#include "binding/interface.h"

#include "binding/engine_string.h"
#include "binding/state.h"
#include "binding/version.h"
#include "runtime/failure.h"

namespace tumblewick {
namespace {

using engine::Type;

constexpr std::int32_t kDefaultConstructor = 0;
// Picks the constructor that makes a StringName from a String, the single argument that
// `EngineStringName` passes.
constexpr std::int32_t kStringNameFromStringConstructor = 2;
// The engine looks a function up by name and hash together, so a hash must change along with the
// signature it belongs to.
constexpr std::int64_t kIsInstanceIdValidHash = 2232439758;
constexpr std::int64_t kStringLengthHash = 3173160232;

// Hands the pointer back, so that a check can stand right inside a table's initializer.
template <class Function>
Function required(Function function, std::string_view name, SourcePosition position = here()) {
  if (function == nullptr) fail(not_provided("`", name, "`"), position);
  return function;
}

template <class Function>
void fetch(engine::GetProcAddress get_proc_address, Function& slot, const char* name) {
  // The lookup gives every function the same general type, and the slot's own type decides the
  // cast. The compiler cannot notice a name that belongs to another slot.
  slot = reinterpret_cast<Function>(get_proc_address(name));
}

void fetch_interface(engine::GetProcAddress get_proc_address, engine::Interface& api) {
  // Only the levels need this one, so its absence is their failure and not the load's.
  fetch(get_proc_address, api.classdb_get_method_bind, "classdb_get_method_bind");

  // Stops at the first gap: if both `print_error` and `object_cast_to` were missing, the failure
  // would name `print_error` alone.
  const auto need = [&](auto& slot, const char* name) {
    fetch(get_proc_address, slot, name);
    required(slot, name);
  };
  need(api.print_error, "print_error");
  need(api.classdb_register_extension_class, "classdb_register_extension_class");
  need(api.classdb_unregister_extension_class, "classdb_unregister_extension_class");
  need(api.classdb_get_class_tag, "classdb_get_class_tag");
  need(api.classdb_construct_object, "classdb_construct_object");
  need(api.editor_add_plugin, "editor_add_plugin");
  need(api.editor_remove_plugin, "editor_remove_plugin");
  need(api.object_get_instance_id, "object_get_instance_id");
  need(api.object_get_instance_from_id, "object_get_instance_from_id");
  need(api.object_cast_to, "object_cast_to");
  need(api.object_set_instance, "object_set_instance");
  need(api.object_set_instance_binding, "object_set_instance_binding");
  need(api.object_method_bind_ptrcall, "object_method_bind_ptrcall");
  need(api.string_new_with_utf8_chars_and_len, "string_new_with_utf8_chars_and_len");
  need(api.string_to_utf32_chars, "string_to_utf32_chars");
  need(api.string_operator_index_const, "string_operator_index_const");
  need(api.variant_get_ptr_constructor, "variant_get_ptr_constructor");
  need(api.variant_get_ptr_destructor, "variant_get_ptr_destructor");
  need(api.variant_get_ptr_operator_evaluator, "variant_get_ptr_operator_evaluator");
  need(api.get_variant_from_type_constructor, "get_variant_from_type_constructor");
  need(api.get_variant_to_type_constructor, "get_variant_to_type_constructor");
  need(api.variant_get_ptr_utility_function, "variant_get_ptr_utility_function");
  need(api.variant_get_ptr_builtin_method, "variant_get_ptr_builtin_method");
}

LifecycleTable load_lifecycle_table(const engine::Interface& api) {
  // These initializers go by position and must follow the order of the fields in `LifecycleTable`.
  // The text beside each is only what a failure shows.
  return {
      required(api.variant_get_ptr_constructor(Type::String, kDefaultConstructor),
               "string_construct_default"),
      required(api.variant_get_ptr_constructor(Type::StringName, kStringNameFromStringConstructor),
               "string_name_from_string"),
      required(api.variant_get_ptr_destructor(Type::String), "string_destroy"),
      required(api.variant_get_ptr_destructor(Type::StringName), "string_name_destroy"),
      required(api.variant_get_ptr_operator_evaluator(engine::Operator::Equal, Type::String,
                                                      Type::String),
               "string_operator_equal"),
      required(api.get_variant_from_type_constructor(Type::String), "string_to_variant"),
      required(api.get_variant_to_type_constructor(Type::String), "string_from_variant"),
  };
}

UtilityTable load_utility_table(const Binding& api) {
  constexpr std::string_view kName = "is_instance_id_valid";
  // Making and destroying this name already calls through `api.lifecycle`, so that table must be
  // filled before this function runs.
  const EngineStringName name(api, kName);
  return {required(
      api.interface.variant_get_ptr_utility_function(name.get(), kIsInstanceIdValidHash), kName)};
}

BuiltinMethodTable load_builtin_method_table(const Binding& api) {
  // The failure text below says `String.length`, because the bare method name would not tell which
  // type lacks it.
  const EngineStringName name(api, "length");
  return {required(
      api.interface.variant_get_ptr_builtin_method(Type::String, name.get(), kStringLengthHash),
      "String.length")};
}

}  // namespace

void initialize_binding_layer(engine::GetProcAddress get_proc_address, engine::Library* library,
                              std::uint8_t first_configuration, std::uint8_t second_configuration) {
  if (get_proc_address == nullptr) fail("get_proc_address unexpectedly null");
  // Stands before the first fetch, so a loader that is refused here is not asked for any function
  // below.
  refuse_legacy_loader(get_proc_address);

  // Built aside, so that a failure on the way leaves the layer as it was.
  Binding loaded{.library = library,
                 .first_configuration = first_configuration,
                 .second_configuration = second_configuration};

  // Fetched apart from the rest because the version is read before the other functions are
  // required; the banner prints it at the end.
  fetch(get_proc_address, loaded.interface.get_godot_version, "get_godot_version");
  if (loaded.interface.get_godot_version == nullptr) fail("null function pointer");
  engine::Version running{};
  loaded.interface.get_godot_version(&running);

  fetch_interface(get_proc_address, loaded.interface);
  loaded.lifecycle = load_lifecycle_table(loaded.interface);
  // This step and the next must follow the lifecycle table, or their string names would be built
  // through unset function pointers.
  loaded.utilities = load_utility_table(loaded);
  loaded.builtin_methods = load_builtin_method_table(loaded);

  // From here on, code that reads the global `binding`, such as `intern_class_name`, can work. The
  // strings made during the load refer to `loaded`, so none of them may outlive this function.
  binding = loaded;
  print_banner(running);
}

}  // namespace tumblewick

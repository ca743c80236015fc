// The stand-in engine as the library sees it: the functions behind get_proc_address.

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "host/engine.h"

// Supplies the functions that the library finds by name and calls through plain pointers. A lookup
// returns a Served wrapper, which finds the current engine, locks its mutex and passes the call on
// to a function here. Those functions turn handles into text or objects, tell the journal, and
// leave the bookkeeping to Engine. The journal can answer with a fault, upon which the function
// gives a missing or wrong answer. A method bind is an entry in a fixed table, matched by owner,
// name and hash.
struct tumblewick::engine::MethodBind {
  std::string_view owner;
  std::string_view name;
  std::int64_t hash;
};

namespace tumblewick::host {
namespace {

using namespace engine;

constexpr std::array<MethodBind, 3> kMethods = {{
    {"AudioServer", "get_bus_count", 3905245786},
    {"Object", "get_class", 201670096},
    {"EditorPlugin", "update_overlays", 3905245786},
}};
// Chosen by index, so it must follow any change in the table's order. object_method_bind_ptrcall
// compares addresses, which works because lookups hand out pointers into this same table.
constexpr const MethodBind* kGetClass = &kMethods[1];

// Turns a function that takes the engine first into the one that the library calls.
template <auto Function>
struct Served;

// Splits the function's type into the engine and the rest, so that `call` takes just the rest. As
// a static member it converts to an ordinary function pointer.
template <class Result, class... Parameters, Result (*Function)(Engine&, Parameters...)>
struct Served<Function> {
  static Result call(Parameters... parameters) {
    Engine& engine = Engine::current();
    // Held until the function returns, even while it leads back into the library. A callback may
    // then call the interface again on the same thread, which the recursive mutex allows.
    const std::scoped_lock hold(engine.mutex);
    return Function(engine, parameters...);
  }
};

template <auto Function>
constexpr auto kServed = Served<Function>::call;

// A fault turns the answer into its type's zero value: null, 0 or false. Functions that have a
// wrong answer to give must test for Spoiled before they come here.
template <class Answer>
Answer unless(Fault fault, Answer answer) {
  return fault == Fault::None ? answer : Answer{};
}

std::string number(auto value) { return std::to_string(static_cast<std::int64_t>(value)); }

// The library makes strings of ASCII names only.
std::u32string widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string narrow(const std::u32string& text) {
  std::string ascii(text.size(), '\0');
  std::ranges::transform(text, ascii.begin(), [](char32_t c) { return static_cast<char>(c); });
  return ascii;
}

void check_library(Engine& engine, const void* library) {
  if (library != engine.library) engine.journal.error("wrong library handle");
}

// Answers the lookup of a builtin function, which the real engine has only if `is_known`.
template <class Function>
Function look_up(Engine& engine, std::string_view lookup, Journal::Arguments arguments,
                 bool is_known, Function function) {
  // The journal is asked even when nothing will be found. A known function under a fault yields
  // null without an error, an unknown one yields null with an error.
  const Fault fault = engine.journal.ask(lookup, arguments);
  if (!is_known) engine.journal.error("nothing found by " + std::string(lookup));
  return is_known ? unless(fault, function) : nullptr;
}

// For the functions that the library must look up, but has no reason to call.
template <class... Parameters>
void never_called(Engine& engine, Parameters... /*parameters*/) {
  // The parameter pack lets each use take the signature that its pointer type demands. A call
  // leaves any result unwritten.
  engine.journal.error("a function was called that the stand-in engine does not implement");
}

// ---- Version and errors -------------------------------------------------------------------------

void get_godot_version(Engine& engine, Version* version) {
  // Withheld leaves the caller's Version as it was. Spoiled gives a string with the byte 0xFF,
  // which cannot occur in valid UTF-8. Otherwise the string is the engine's own and holds as long
  // as version_text is unchanged.
  const Fault fault = engine.journal.ask("get_godot_version");
  if (fault == Fault::Withheld) return;
  *version = {4, 2, 0, fault == Fault::Spoiled ? "Godot Engine \xFF" : engine.version_text.c_str()};
}

void print_error(Engine& engine, const char* description, const char* function, const char* file,
                 std::int32_t line, Bool notify_editor) {
  engine.journal.record("print_error", {number(line)});
  // Report copies the three texts, so the library's buffers need to last only for the call. None
  // of them may be null.
  engine.reports.push_back({description, function, file, line, notify_editor});
}

// ---- Classes and plugins ------------------------------------------------------------------------

const MethodBind* classdb_get_method_bind(Engine& engine, const StringName* class_name,
                                          const StringName* method, std::int64_t hash) {
  const std::string& owner = engine.names.text(class_name);
  const std::string& name = engine.names.text(method);
  const auto* found = std::ranges::find_if(kMethods, [&](const MethodBind& bind) {
    return bind.owner == owner && bind.name == name && bind.hash == hash;
  });
  // `found` may be the end of the table here, but look_up does not read through it and then
  // answers null. A right name with a wrong hash counts as not found too.
  return look_up(engine, "classdb_get_method_bind", {owner, name}, found != kMethods.end(), found);
}

void classdb_register_extension_class(Engine& engine, Library* library,
                                      const StringName* class_name, const StringName* parent,
                                      const ClassCreationInfo* info) {
  const std::string& name = engine.names.text(class_name);
  const std::string& parent_name = engine.names.text(parent);
  engine.journal.record("classdb_register_extension_class", {name, parent_name});
  check_library(engine, library);
  // The description is copied into the class, but its class_user_data goes back to the library in
  // later callbacks, so what it refers to must last as long as the class.
  engine.register_class(name, parent_name, *info);
}

void classdb_unregister_extension_class(Engine& engine, Library* library,
                                        const StringName* class_name) {
  const std::string& name = engine.names.text(class_name);
  engine.journal.record("classdb_unregister_extension_class", {name});
  check_library(engine, library);
  engine.unregister_class(name);
}

ClassTag* classdb_get_class_tag(Engine& engine, const StringName* class_name) {
  const std::string& name = engine.names.text(class_name);
  const Fault fault = engine.journal.ask("classdb_get_class_tag", {name});
  const auto found = engine.classes.find(name);
  // The tag is the map's own entry, whose address holds until the class is unregistered, whatever
  // else is added.
  return found == engine.classes.end() ? nullptr : unless(fault, &found->second);
}

Object* classdb_construct_object(Engine& engine, const StringName* class_name) {
  const std::string& name = engine.names.text(class_name);
  if (engine.journal.ask("classdb_construct_object", {name}) != Fault::None) return nullptr;
  return engine.classes.contains(name) ? engine.construct_object(name) : nullptr;
}

void editor_add_plugin(Engine& engine, const StringName* class_name) {
  const std::string& name = engine.names.text(class_name);
  engine.journal.record("editor_add_plugin", {name});
  // With creates_plugins_at_once the instance is made before this returns, so the library's create
  // callback runs inside the library's own call to the interface.
  engine.add_plugin(name);
}

void editor_remove_plugin(Engine& engine, const StringName* class_name) {
  const std::string& name = engine.names.text(class_name);
  engine.journal.record("editor_remove_plugin", {name});
  engine.remove_plugin(name);
}

// ---- Objects ------------------------------------------------------------------------------------

std::string_view label_of(const Object* object) {
  // The explicit string_view matters: with a bare literal both branches would become a temporary
  // std::string, and the returned view would dangle.
  return object == nullptr ? std::string_view("nothing") : object->label;
}

std::uint64_t object_get_instance_id(Engine& engine, const Object* object) {
  const Object& known = engine.checked(object);
  const Fault fault = engine.journal.ask("object_get_instance_id", {known.label});
  // A spoiled id is wrong in every bit: 0x1000000 becomes 0xFFFFFFFFFEFFFFFF. A withheld one is 0.
  return fault == Fault::Spoiled ? ~known.id : unless(fault, known.id);
}

Object* object_get_instance_from_id(Engine& engine, std::uint64_t id) {
  Object* object = engine.find_object(id);
  const Fault fault = engine.journal.ask("object_get_instance_from_id", {label_of(object)});
  // Spoiled answers with a fresh object that is alive but not the one asked for, even if the id is
  // unknown.
  return fault == Fault::Spoiled ? engine.construct_object("Object") : unless(fault, object);
}

Object* object_cast_to(Engine& engine, const Object* object, ClassTag* tag) {
  Object& known = engine.checked(object);
  const Fault fault =
      engine.journal.ask("object_cast_to", {known.label, tag == nullptr ? "null" : tag->name});
  // The native class decides, not the extension class. An object made as EditorPlugin casts to
  // EditorPlugin and Object, but not to AudioServer or to a class that the library registered.
  if (tag == nullptr || !engine.inherits(known.native_class, tag->name)) return nullptr;
  return unless(fault, &known);
}

void object_set_instance(Engine& engine, Object* object, const StringName* class_name,
                         void* instance) {
  Object& known = engine.checked(object);
  const std::string& name = engine.names.text(class_name);
  engine.journal.record("object_set_instance", {known.label, name});
  // The library's class must descend from the native class that the object was constructed as.
  // After a mismatch is noted, the instance is set all the same.
  if (!engine.inherits(name, known.native_class)) engine.journal.error("wrong base for " + name);
  known.extension_class = name;
  known.instance = instance;
}

void object_set_instance_binding(Engine& engine, Object* object, void* token, void* binding,
                                 const InstanceBindingCallbacks* callbacks) {
  Object& known = engine.checked(object);
  engine.journal.record("object_set_instance_binding", {known.label});
  check_library(engine, token);
  known.binding = binding;
  known.binding_callbacks = *callbacks;
}

void object_method_bind_ptrcall(Engine& engine, const MethodBind* method, Object* object,
                                Arguments arguments, void* result) {
  if (method == nullptr) return engine.journal.error("a call through a null method bind");
  // get_class without arguments is the one call carried out. Others are reported and leave
  // `result` untouched.
  if (method != kGetClass || arguments != nullptr) return never_called(engine);
  const Object& known = engine.checked(object);
  engine.journal.record("object_method_bind_ptrcall", {method->name, known.label});
  // Assigns to a String that must already be constructed, which the library still has to destroy.
  // class_text, if set, hides the extension class: after discover_addon_in_newer_editor() the
  // answer is "EditorPlugin".
  engine.strings.text(result) = engine.class_text.value_or(widen(known.extension_class));
}

void is_instance_id_valid(Engine& engine, void* result, Arguments arguments, std::int32_t count) {
  if (count != 1) return engine.journal.error("is_instance_id_valid takes one argument");
  // The argument arrives signed. Converting it back keeps all bits, so an id whose top bit is set
  // through id_bits, and which looks negative here, still matches.
  const auto id = *static_cast<const std::int64_t*>(arguments[0]);
  const Object* object = engine.find_object(static_cast<std::uint64_t>(id));
  const Fault fault = engine.journal.ask("is_instance_id_valid", {label_of(object)});
  *static_cast<Bool*>(result) = unless(fault, object != nullptr) ? 1 : 0;
}

// ---- Strings ------------------------------------------------------------------------------------

void string_new_with_utf8_chars_and_len(Engine& engine, String* string, const char* bytes,
                                        std::int64_t count) {
  const std::string_view text(bytes, static_cast<std::size_t>(count));
  engine.journal.record("string_new_with_utf8_chars_and_len", {text});
  engine.strings.construct(string, widen(text));
}

std::int64_t string_to_utf32_chars(Engine& engine, const String* string, char32_t* buffer,
                                   std::int64_t capacity) {
  const Fault fault = engine.journal.ask("string_to_utf32_chars");
  // The query for the length, with a null buffer and no capacity, is the supported use. Other
  // calls are reported and still get a length, but nothing is written to the buffer.
  if (buffer != nullptr || capacity != 0) never_called(engine);
  const std::int64_t length = std::ssize(engine.strings.text(string));
  return fault == Fault::Spoiled ? -1 : unless(fault, length);
}

const char32_t* string_operator_index_const(Engine& engine, const String* string,
                                            std::int64_t index) {
  const Fault fault = engine.journal.ask("string_operator_index_const", {number(index)});
  const std::u32string& text = engine.strings.text(string);
  // A text of six characters has indices 0 to 5, and 6 gives null, as does a fault. Otherwise the
  // pointer leads into the engine's own text and holds until that String changes or is destroyed.
  if (index < 0 || index >= std::ssize(text)) return nullptr;
  return unless(fault, text.data() + index);
}

void string_construct_default(Engine& engine, void* string, Arguments /*arguments*/) {
  engine.journal.record("string_construct_default");
  engine.strings.construct(string, U"");
}

void string_name_from_string(Engine& engine, void* name, Arguments arguments) {
  // The name gets its own copy of the text, so the String in arguments[0] remains the library's to
  // destroy.
  const std::string text = narrow(engine.strings.text(arguments[0]));
  engine.journal.record("string_name_from_string", {text});
  engine.names.construct(name, text);
}

void string_destroy(Engine& engine, void* string) {
  engine.journal.record("string_destroy");
  engine.strings.destroy(string);
}

void string_name_destroy(Engine& engine, void* name) {
  engine.journal.record("string_name_destroy");
  engine.names.destroy(name);
}

// ---- Lookups of builtin functions ---------------------------------------------------------------
// They compare with plain numbers, so that a slip in the shared declarations cannot go unseen.

bool is_string(Type type) { return type == Type{4}; }
bool is_string_name(Type type) { return type == Type{21}; }

Constructor variant_get_ptr_constructor(Engine& engine, Type type, std::int32_t index) {
  // For other types the last argument is the StringName constructor, but is_known is then false
  // and null is returned. String with index 1 likewise finds nothing.
  return look_up(
      engine, "variant_get_ptr_constructor", {number(type), number(index)},
      (is_string(type) && index == 0) || (is_string_name(type) && index == 2),
      is_string(type) ? kServed<string_construct_default> : kServed<string_name_from_string>);
}

Destructor variant_get_ptr_destructor(Engine& engine, Type type) {
  return look_up(engine, "variant_get_ptr_destructor", {number(type)},
                 is_string(type) || is_string_name(type),
                 is_string(type) ? kServed<string_destroy> : kServed<string_name_destroy>);
}

OperatorEvaluator variant_get_ptr_operator_evaluator(Engine& engine, Operator op, Type left,
                                                     Type right) {
  // The lookup has to succeed, though the function it finds merely reports an error when called.
  return look_up(engine, "variant_get_ptr_operator_evaluator",
                 {number(op), number(left), number(right)},
                 op == Operator{0} && is_string(left) && is_string(right),
                 kServed<never_called<const void*, const void*, void*>>);
}

ToVariant get_variant_from_type_constructor(Engine& engine, Type type) {
  return look_up(engine, "get_variant_from_type_constructor", {number(type)}, is_string(type),
                 kServed<never_called<Variant*, void*>>);
}

FromVariant get_variant_to_type_constructor(Engine& engine, Type type) {
  return look_up(engine, "get_variant_to_type_constructor", {number(type)}, is_string(type),
                 kServed<never_called<void*, Variant*>>);
}

UtilityFunction variant_get_ptr_utility_function(Engine& engine, const StringName* name,
                                                 std::int64_t hash) {
  const std::string& text = engine.names.text(name);
  // The name alone is not enough: with another hash this reports an error and gives null.
  return look_up(engine, "variant_get_ptr_utility_function", {text},
                 text == "is_instance_id_valid" && hash == 2232439758,
                 kServed<is_instance_id_valid>);
}

BuiltinMethod variant_get_ptr_builtin_method(Engine& engine, Type type, const StringName* name,
                                             std::int64_t hash) {
  const std::string& text = engine.names.text(name);
  return look_up(engine, "variant_get_ptr_builtin_method", {number(type), text},
                 is_string(type) && text == "length" && hash == 3173160232,
                 kServed<never_called<void*, Arguments, void*, std::int32_t>>);
}

// ---- The lookup by name -------------------------------------------------------------------------

template <auto Function>
AnyFunction untyped() {
  // Erases the signature so that functions of different types fit in one map. The caller must cast
  // back to the exact type, as a call through another one is undefined.
  return reinterpret_cast<AnyFunction>(kServed<Function>);
}

AnyFunction find_function(Engine& engine, const char* name) {
  // Built once, at the first lookup. The keys are views of literals, which last as long as the
  // program.
  static const std::map<std::string_view, AnyFunction> functions = {
      {"get_godot_version", untyped<get_godot_version>()},
      {"print_error", untyped<print_error>()},
      {"classdb_get_method_bind", untyped<classdb_get_method_bind>()},
      {"classdb_register_extension_class", untyped<classdb_register_extension_class>()},
      {"classdb_unregister_extension_class", untyped<classdb_unregister_extension_class>()},
      {"classdb_get_class_tag", untyped<classdb_get_class_tag>()},
      {"classdb_construct_object", untyped<classdb_construct_object>()},
      {"editor_add_plugin", untyped<editor_add_plugin>()},
      {"editor_remove_plugin", untyped<editor_remove_plugin>()},
      {"object_get_instance_id", untyped<object_get_instance_id>()},
      {"object_get_instance_from_id", untyped<object_get_instance_from_id>()},
      {"object_cast_to", untyped<object_cast_to>()},
      {"object_set_instance", untyped<object_set_instance>()},
      {"object_set_instance_binding", untyped<object_set_instance_binding>()},
      {"object_method_bind_ptrcall", untyped<object_method_bind_ptrcall>()},
      {"string_new_with_utf8_chars_and_len", untyped<string_new_with_utf8_chars_and_len>()},
      {"string_to_utf32_chars", untyped<string_to_utf32_chars>()},
      {"string_operator_index_const", untyped<string_operator_index_const>()},
      {"variant_get_ptr_constructor", untyped<variant_get_ptr_constructor>()},
      {"variant_get_ptr_destructor", untyped<variant_get_ptr_destructor>()},
      {"variant_get_ptr_operator_evaluator", untyped<variant_get_ptr_operator_evaluator>()},
      {"get_variant_from_type_constructor", untyped<get_variant_from_type_constructor>()},
      {"get_variant_to_type_constructor", untyped<get_variant_to_type_constructor>()},
      {"variant_get_ptr_utility_function", untyped<variant_get_ptr_utility_function>()},
      {"variant_get_ptr_builtin_method", untyped<variant_get_ptr_builtin_method>()},
  };
  const auto found = functions.find(name);
  const bool is_known = found != functions.end();
  return look_up(engine, "get_proc_address", {name}, is_known, is_known ? found->second : nullptr);
}

}  // namespace

// Goes through Served like the rest, so a lookup needs a living Engine and locks its mutex.
AnyFunction get_proc_address(const char* name) { return kServed<find_function>(name); }

}  // namespace tumblewick::host

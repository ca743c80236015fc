// Every other test trusts the stand-in engine to notice misuse, so this one misuses it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "host/engine.h"

namespace tumblewick::host {
namespace {

using namespace testing;
using engine::Interface;
using engine::String;
using engine::StringName;
using engine::Type;

// The member pointer only lets the compiler deduce the function's type; the lookup goes by name
// alone. Nothing checks the cast, so both arguments must name the same entry.
template <class Function>
Function fetch(Function Interface::* /*member*/, const char* name) {
  return reinterpret_cast<Function>(get_proc_address(name));
}

String make_string() {
  String string{};
  fetch(&Interface::string_new_with_utf8_chars_and_len, "string_new_with_utf8_chars_and_len")(
      &string, "text", 4);
  return string;
}

// The string comes by value, so the engine's destructor works on a copy and the caller's own bits
// stay as they were. That lets a case destroy one string twice.
void destroy(String string) {
  fetch(&Interface::variant_get_ptr_destructor,
        "variant_get_ptr_destructor")(Type::String)(&string);
}

// Constructs through the current engine's own names, so an Engine must be alive. Nothing here
// destroys the name, and the leak cases rely on that.
StringName make_name(const std::string& text) {
  StringName name{};
  Engine::current().names.construct(&name, text);
  return name;
}

TEST(StandIn, CatchesMisuse) {
  const std::vector<std::pair<std::function<void(Engine&)>, std::string>> cases = {
      {[](Engine&) { EXPECT_EQ(get_proc_address("unlisted"), nullptr); }, "nothing found"},
      {[](Engine&) {
         const StringName owner = make_name("Object");
         const StringName method = make_name("get_class");
         const auto get = fetch(&Interface::classdb_get_method_bind, "classdb_get_method_bind");
         EXPECT_EQ(get(&owner, &method, 201670097), nullptr);
       },
       "nothing found"},
      {[](Engine&) {
         // Value-initialized, but never passed to one of the engine's constructors.
         const String unconstructed{};
         fetch(&Interface::string_to_utf32_chars, "string_to_utf32_chars")(&unconstructed, nullptr,
                                                                           0);
       },
       "a String was used that is not constructed"},
      {[](Engine&) {
         const String string = make_string();
         destroy(string);
         destroy(string);
       },
       "a String was destroyed that is not constructed"},
      {[](Engine&) { make_string(); }, "a String was leaked"},
      {[](Engine&) { make_name("get_class"); }, "a StringName was leaked"},
      {[](Engine&) { make_name("Object"), make_name("Object"); }, "a StringName was leaked"},
      {[](Engine&) {
         fetch(&Interface::object_method_bind_ptrcall, "object_method_bind_ptrcall")(
             nullptr, nullptr, nullptr, nullptr);
       },
       "null method bind"},
      {[](Engine& engine) {
         // Nothing destroys the object before its class is unregistered, so it is still alive at
         // that point.
         engine.register_class("Derived", "Object", {});
         engine.construct_object("Object")->extension_class = "Derived";
         engine.unregister_class("Derived");
       },
       "an instance outlives its class"},
  };
  for (const auto& [misuse, error] : cases) {
    // A fresh engine for each case keeps the errors of one from satisfying the next.
    Engine engine;
    misuse(engine);
    // The leak cases just drop what they made, so finding them is left to this audit, which has to
    // run before the errors are taken. Contains accepts further errors beside the expected one.
    engine.audit_leftovers();
    EXPECT_THAT(engine.journal.take_errors(), Contains(HasSubstr(error)));
  }
}

}  // namespace
}  // namespace tumblewick::host

// Class names and the list of records. What a level makes of the records is in classes_test.cpp.

#include "binding/registry.h"

#include <limits>

#include "tests/support/internals.h"

// Declared here so that a test can call the library's load-time constructors by hand.
extern "C" void register_class_record() noexcept;
extern "C" void register_editor_plugin_record() noexcept;

namespace tumblewick::test {
namespace {

using namespace testing;
using namespace std::string_view_literals;

TEST(ClassName, MustBeAsciiWithOneNulAtItsEnd) {
  // The sv suffix keeps the NULs that are written out and adds none, so "Node" has no terminator.
  // The third text breaks both rules and shows that the ASCII check wins.
  for (const auto& [text, failure] : {std::pair{"Node\0"sv, "(no failure)"},
                                      {"N\x80\0"sv, "string must be ASCII"},
                                      {"N\x80"sv, "string must be ASCII"},
                                      {""sv, "string must be null-terminated"},
                                      {"Node"sv, "string must be null-terminated"},
                                      {"No\0de\0"sv, "string must be null-terminated"}}) {
    const std::span bytes(text);
    EXPECT_EQ(failure_of([&] { class_name_from_ascii(bytes); }), failure) << text;
  }
}

TEST(ClassName, IsInternedByContent) {
  with_engine([](host::Engine& engine) {
    // Same characters at another address, so a match on the pointer alone would miss it. The size
    // passed below is one more than the string's, to include the NUL.
    static const std::string copy = "Object";
    const engine::StringName* first = intern_class_name(object_class_name());
    EXPECT_NE(intern_class_name(editor_plugin_class_name()), first);
    EXPECT_NE(intern_class_name(class_name_from_ascii("AudioServer")), first);
    engine.journal.take_calls();

    EXPECT_EQ(intern_class_name(class_name_from_ascii({copy.c_str(), copy.size() + 1})), first);
    // The second lookup is answered without a call to the engine.
    EXPECT_THAT(engine.journal.take_calls(), IsEmpty());
  });
}

// Reads what loading the library has left in the list, so it relies on no earlier test in the
// process having appended to it. The lengths count the NUL: 18 characters give 19.
TEST(Registry, HoldsTheClassAndThenItsMarkAfterLoad) {
  const auto records = plugin_registry.take();
  const auto name = FieldsAre(StrEq("MyEditorPluginBase"), 19);
  EXPECT_EQ(records->capacity, 4);
  ASSERT_THAT(std::span(records->block, records->length),
              ElementsAre(FieldsAre(RecordKind{0}, _, name, InitializationLevel{3}),
                          FieldsAre(RecordKind{3}, _, name, InitializationLevel{3})));
  EXPECT_THAT(records->block->payload.class_def,
              FieldsAre(NotNull(), IsNull(), FieldsAre(StrEq("EditorPlugin"), 13), NotNull()));
}

TEST(Registry, DoublesWhenFullAndKeepsItsRecords) {
  RecordList records;
  std::vector<std::size_t> capacities;
  for (std::size_t i = 0; i < 9; ++i) {
    // The index is stored as the name's length, so each record can be recognized after the block
    // has moved.
    records.append({.kind = {}, .payload = {}, .class_name = {"", i}, .init_level = {}});
    capacities.push_back(records.capacity);
  }
  EXPECT_THAT(capacities, ElementsAre(4, 4, 4, 4, 8, 8, 8, 8, 16));
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(records.block[i].class_name.length, i);
  // The test frees the block itself, with the current capacity, as the allocator requires the size
  // it was asked for.
  std::allocator<ClassRegistration>().deallocate(records.block, records.capacity);
}

TEST(Registry, RefusesACapacityThatOverflows) {
  // Each value overflows differently. The largest has no room for one more record, half of it plus
  // one wraps to 0 when doubled, and the last doubles to a valid count whose size in bytes exceeds
  // the largest signed value.
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  for (const std::size_t full :
       {kLargest, kLargest / 2 + 1, kLargest / 4 / sizeof(ClassRegistration) + 1}) {
    RecordList records{nullptr, full, full};
    EXPECT_EQ(failure_of([&] { records.append({}); }), "capacity overflow") << full;
  }
}

// The poisoning failure prints its own report first, so the expected line starts after a line feed
// and not at the start of the output. Both constructors are noexcept, so the failure cannot travel
// further and ends the process.
TEST(RegistryDeathTest, AConstructorThatFindsItPoisonedEndsTheProcess) {
  const auto poison = [] {
    failure_of([] {
      const auto records = plugin_registry.take();
      fail("poison");
    });
  };
  for (const auto constructor : {register_class_record, register_editor_plugin_record}) {
    EXPECT_ABORT((poison(), constructor()),
                 "\ntumblewick failed at src/lib:8:10: lock poisoned[^\n]*" + kFatalLine);
  }
}

}  // namespace
}  // namespace tumblewick::test

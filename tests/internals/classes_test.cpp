// What a level makes of records that the library's own class never writes.

#include "binding/classes.h"

#include "binding/registry.h"
#include "tests/support/internals.h"

namespace tumblewick::test {
namespace {

using namespace testing;

constexpr auto kCore = InitializationLevel::Core;
constexpr ClassName kFirst = class_name_from_ascii("First");
constexpr ClassName kOther = class_name_from_ascii("Other");

engine::Object* create(void* /*class_user_data*/) { return nullptr; }
void free(void* /*class_user_data*/, void* /*instance*/) {}
void anything() {}

// The parent is EditorPlugin and the free callback is set in every definition made here, so cases
// differ only in name, create and recreate callbacks.
ClassRegistration class_def(ClassName name, engine::CreateInstance create_fn = create,
                            engine::AnyFunction recreate_fn = nullptr) {
  const ClassDef definition{create_fn, recreate_fn, editor_plugin_class_name(), free};
  return {RecordKind::ClassDef, {.class_def = definition}, name, kCore};
}

ClassRegistration user_callbacks(engine::AnyFunction recreate_fn = nullptr) {
  const UserCallbacks callbacks{anything, create, recreate_fn, anything, anything, anything};
  return {RecordKind::UserCallbacks, {.user_callbacks = callbacks}, kFirst, kCore};
}

ClassRegistration mark(ClassName name, InitializationLevel level = kCore) {
  return {RecordKind::EditorPluginMark, {}, name, level};
}

// The hold is a temporary, so the lock is taken and released once per record and is free again
// before a level is initialized.
void add_records(const std::vector<ClassRegistration>& records) {
  for (const ClassRegistration& record : records) plugin_registry.take()->append(record);
}

// The mark comes first in the list, so First gets its entry before Other even though Other is
// defined earlier. Teardown runs backwards: Other goes first, and First is removed as a plugin
// before its class is unregistered.
TEST(Classes, GoInReverseOrderAndOnlyPluginsAreRemoved) {
  with_engine([](host::Engine& engine) {
    add_records({mark(kFirst), class_def(kOther), class_def(kFirst)});
    initialize_binding_level(kCore);
    EXPECT_THAT(engine.plugins, ElementsAre(Key("First")));
    // Drops the calls made during initialization, so that the next check sees teardown alone.
    engine.journal.take_calls();

    deinitialize_binding_level(kCore);
    EXPECT_THAT(
        engine.journal.take_calls(),
        ElementsAre("classdb_unregister_extension_class(Other)", "editor_remove_plugin(First)",
                    "classdb_unregister_extension_class(First)"));
  });
}

// The second definition of First has no create callback, so it neither counts as a duplicate nor
// replaces the one already found. The mark belongs to the Scene level, so folding Core leaves the
// last field false.
TEST(Classes, FoldAllKindsOfRecordIntoOneEntry) {
  in_child_process([] {
    add_records(
        {user_callbacks(),
         class_def(kFirst),
         {RecordKind::GeneratedRegistration, {.generated_register_fn = anything}, kFirst, kCore},
         class_def(kFirst, nullptr),
         mark(kFirst, InitializationLevel::Scene)});
    EXPECT_THAT(fold_records(kCore),
                ElementsAre(FieldsAre(kFirst, editor_plugin_class_name(), &create, &free, &anything,
                                      Field(&UserCallbacks::to_string_fn, &anything), false)));
  });
}

// The faulty record is reported again at Scene, although Core has already reported it. It does not
// stop the level either: Other, which comes after it in the list, is still registered.
TEST(Classes, ARecordWithoutALevelIsReportedAtEveryLevelAndNeverApplied) {
  with_engine([](host::Engine& engine) {
    add_records({mark(kFirst, kNoLevel), class_def(kOther)});
    for (const auto level : {kCore, InitializationLevel::Scene}) {
      initialize_binding_level(level);
      EXPECT_THAT(take_reports(engine),
                  ElementsAre(IsReport("Unknown initialization level for class First", 237,
                                       "src/binding/registry.cpp")));
    }
    EXPECT_TRUE(engine.classes.contains("Other"));
    EXPECT_FALSE(engine.classes.contains("First"));
  });
}

// The first three faults leave the lock poisoned, while a missing parent is found later and
// poisons LOADED_CLASSES instead. Poison does not wear off, so each case runs in its own
// with_engine call.
TEST(Classes, FaultyRecordsFailTheLevelAndEveryLaterOne) {
  struct Case {
    std::vector<ClassRegistration> records;
    std::string failure, later_failure;
  };
  const std::string recreate = "`First` has a recreate callback";
  const std::vector<Case> cases = {
      {{class_def(kFirst), class_def(kFirst)},
       "`First` is defined more than once",
       "lock poisoned"},
      {{class_def(kFirst, create, anything)}, recreate, "lock poisoned"},
      {{user_callbacks(anything)}, recreate, "lock poisoned"},
      {{mark(kFirst)}, "`First` has no parent", "LOADED_CLASSES poisoned"},
  };
  for (const Case& c : cases) {
    with_engine([&](host::Engine& engine) {
      add_records(c.records);
      EXPECT_THAT(failure_of([] { initialize_binding_level(kCore); }), HasSubstr(c.failure));
      // The engine must not have been called at all: a fault anywhere in the level stops it before
      // the first registration.
      EXPECT_THAT(engine.journal.take_calls(), IsEmpty());
      // No record names the Editor level, so this failure can come only from the poison left by
      // the first one.
      EXPECT_THAT(failure_of([] { initialize_binding_level(InitializationLevel::Editor); }),
                  HasSubstr(c.later_failure));
    });
  }
}

}  // namespace
}  // namespace tumblewick::test

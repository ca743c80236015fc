// The level callbacks and their failures.

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;

// Used as a pattern, hence the escaped full stops.
const std::string kPoisoned =
    "LOADED_CLASSES poisoned\\. seems like class registration or deregistration panicked\\.";

TEST(Level, LoadsItsOwnMethodTable) {
  Rig rig;
  // Loads the library with no level up, so that the calls below stem from these two levels alone.
  // Core asks for nothing and Servers for one method.
  rig.bring_up({});
  const Output output = capture([&] { rig.initialize({0, 1}); });
  EXPECT_THAT(output, FieldsAre("", ""));
  // The class's name is interned; the method's is a temporary.
  EXPECT_THAT(
      rig.journal.take_calls(),
      ElementsAre("initialize(0)", "initialize(1)",
                  "string_new_with_utf8_chars_and_len(AudioServer)",
                  "string_name_from_string(AudioServer)", "string_destroy()",
                  "string_new_with_utf8_chars_and_len(get_bus_count)",
                  "string_name_from_string(get_bus_count)", "string_destroy()",
                  "classdb_get_method_bind(AudioServer, get_bus_count)", "string_name_destroy()"));
}

TEST(Level, AnUnknownOneWarnsAndCountsAsScene) {
  // 4 is the first number past Editor. 259 is 0x103, whose low byte is 3, so a level cut to eight
  // bits would pass for Editor.
  for (const std::uint32_t raw : {4U, 259U, 4294967295U}) {
    const std::string warning =
        "WARNING: unknown initialization level " + std::to_string(raw) + "\n";
    Rig rig;
    rig.bring_up({});
    EXPECT_THAT(capture([&] { rig.initialize({raw}); }), FieldsAre("", warning));
    // Looking up get_class belongs to Scene, and the class stays unregistered because that is
    // Editor's work.
    EXPECT_THAT(rig.journal.take_calls(), Contains("classdb_get_method_bind(Object, get_class)"));
    EXPECT_FALSE(rig.engine.classes.contains(kClass));

    rig.initialize({3});
    EXPECT_THAT(capture([&] { rig.deinitialize({raw}); }), FieldsAre("", warning));
    // Taking the unknown level down counts as Scene too, so what Editor registered stays.
    EXPECT_TRUE(rig.engine.classes.contains(kClass));
    rig.quit();
  }
}

TEST(Level, OneThatIsNotUpGoesDownWithoutACall) {
  Rig rig;
  rig.bring_up({3});
  // Editor goes down here for the first time. Below it is asked to go down again, together with
  // Servers, which never came up.
  rig.deinitialize({3});
  rig.journal.take_calls();
  // Going down must not depend on what the record's user data holds.
  rig.record.user_data = &rig;
  EXPECT_THAT(capture([&] { rig.deinitialize({3, 1}); }), FieldsAre("", ""));
  EXPECT_THAT(rig.journal.take_calls(), ElementsAre("deinitialize(3)", "deinitialize(1)"));
}

TEST(Level, AMissingMethodCostsOnlyItsOwnLevel) {
  struct Case {
    std::string level, owner, method, hash;
    bool class_is_registered;
  };
  // Only Editor's failure leaves the class out, since its method is looked up before the class is
  // registered. The other levels fail without holding Editor back.
  for (const Case& c : {Case{"Servers", "AudioServer", "get_bus_count", "3905245786", true},
                        {"Scene", "Object", "get_class", "201670096", true},
                        {"Editor", "EditorPlugin", "update_overlays", "3905245786", false}}) {
    SCOPED_TRACE(c.level);
    Rig rig;
    rig.journal.withhold("classdb_get_method_bind(" + c.owner);
    rig.bring_up();
    EXPECT_THAT(take_reports(rig.engine),
                IsFailure("failed to initialize GDExtension level `" + c.level + "`",
                          ".*" + c.owner + "." + c.method + ".*" + c.hash + ".*compatible"));
    EXPECT_EQ(rig.engine.classes.contains(kClass), c.class_is_registered);
    rig.quit();
  }
}

TEST(Level, ANullTagPoisonsEveryLevelUntilTheNextLoad) {
  Rig rig;
  // The engine registers the class but answers null for its tag, which the library takes for a
  // failed registration.
  rig.journal.withhold("classdb_get_class_tag");
  rig.bring_up();
  EXPECT_THAT(take_reports(rig.engine), IsFailure("failed to initialize GDExtension level `Editor`",
                                                  "failed to register class `MyEditorPluginBase`; "
                                                  "check preceding Godot stderr messages"));
  // The failure comes before editor_add_plugin, so no plugin was added.
  EXPECT_THAT(rig.engine.plugins, IsEmpty());

  rig.deinitialize({3});
  EXPECT_THAT(take_reports(rig.engine),
              IsFailure("failed to deinitialize GDExtension level `Editor`", kPoisoned));
  // A poisoned table stops the level at once: two reports are printed, and neither the plugin nor
  // the class is taken back.
  EXPECT_THAT(rig.journal.take_calls(),
              ElementsAre("deinitialize(3)", "print_error(155)", "print_error(103)"));
  // Core does not register the class, yet it fails as well, because the poison lies in a table
  // that the levels share.
  rig.initialize({0});
  EXPECT_THAT(take_reports(rig.engine),
              IsFailure("failed to initialize GDExtension level `Core`", kPoisoned));

  rig.unload();
  rig.engine.classes.erase(kClass);  // A null tag means that the engine never had it.
  // The table belongs to the loaded library, so a new load starts with a clean one.
  ASSERT_TRUE(rig.open_project());
  EXPECT_THAT(rig.engine.plugins, SizeIs(1));
  rig.quit();
  // Two loads leave their usual blocks, and the first leaves its poisoned table too.
  rig.blocks_kept = 2 * kBlocksPerLoad + kBlocksOfPoisonedTable;
}

TEST(Level, ACallFromInsideAnotherFailsAloneAndPoisonsNothing) {
  Rig rig;
  rig.bring_up({2});
  // Calls back into the library while a level callback is still running: Scene goes down during
  // the add, and Core comes up during the removal.
  rig.journal.on_call = [&](const std::string& call) {
    if (call.starts_with("editor_add_plugin")) rig.deinitialize({2});
    if (call.starts_with("editor_remove_plugin")) rig.initialize({0});
  };
  const std::string held = "unexpected concurrent access detected to CLASSES";

  rig.initialize({3});
  EXPECT_THAT(take_reports(rig.engine),
              IsFailure("failed to deinitialize GDExtension level `Scene`", held));
  // Only the inner call failed; the outer one finished adding the plugin.
  EXPECT_THAT(rig.engine.plugins, SizeIs(1));

  rig.quit();
  EXPECT_THAT(take_reports(rig.engine),
              IsFailure("failed to initialize GDExtension level `Core`", held));
  // The outer removal also went on to its end and unregistered the class, which a poisoned table
  // would have prevented.
  EXPECT_FALSE(rig.engine.classes.contains(kClass));
}

}  // namespace
}  // namespace tumblewick::test

// The class's registration, on each occasion on which an editor starts or ends the library.

#include <array>
#include <cstring>

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;
using host::Calls;

const std::string kRegister = "classdb_register_extension_class(MyEditorPluginBase, EditorPlugin)";
const std::string kTag = "classdb_get_class_tag(MyEditorPluginBase)";
const std::string kAdd = "editor_add_plugin(MyEditorPluginBase)";
const std::string kCreate = "create(MyEditorPluginBase)";
const std::string kRemove = "editor_remove_plugin(MyEditorPluginBase)";
const std::string kUnregister = "classdb_unregister_extension_class(MyEditorPluginBase)";

// The calls into the library, and those of its own that concern the class.
Calls take_outline(Rig& rig) {
  Calls calls = rig.journal.take_calls();
  // Keeps calls by their start, or by the class's name as an argument. The closing [,)] rules out
  // longer names that begin the same way.
  const auto is_kept =
      Matches(ContainsRegex("^(entry|(de)?initialize|free)\\(|\\(" + kClass + "[,)]"));
  std::erase_if(calls, [&](const std::string& call) {
    // Interning the class's name mentions it too, but says nothing about registration.
    return !is_kept(call) || call.starts_with("string_");
  });
  return calls;
}

TEST(Plugin, IsRegisteredWithItsTwoCallbacksAndNothingElse) {
  Rig rig;
  rig.bring_up();
  const auto& info = rig.engine.classes.at(kClass).extension.value();
  EXPECT_EQ(info.is_virtual, 0);
  EXPECT_EQ(info.is_abstract, 0);
  // Looks at the registration as words of eight bytes. The copy takes the size of info, which has
  // to fit into these 16 words, 128 bytes.
  std::array<void*, 16> words{};
  std::memcpy(words.data(), &info, sizeof info);
  // Starts at 8 because the first word holds the two flags checked above.
  for (std::size_t offset = 8; offset < sizeof info; offset += 8) {
    // Only the words at 88 and 96, indexes 11 and 12, may be set: the create and free callbacks. A
    // further callback set by the registration would fail here.
    EXPECT_EQ(words[offset / 8] != nullptr, offset == 88 || offset == 96) << "at " << offset;
  }
  rig.quit();
}

TEST(Plugin, LivesFromOpeningAProjectUntilTheEditorQuits) {
  Rig rig;
  ASSERT_TRUE(rig.open_project());
  // Opening a project creates two instances and frees the second at once; the first is the plugin
  // that stays.
  EXPECT_EQ(take_outline(rig),
            (Calls{"entry()", "initialize(0)", "initialize(1)", "initialize(2)", "initialize(3)",
                   kRegister, kTag, kAdd, kCreate, kCreate, "free(#2)"}));
  rig.quit();
  // On quitting, the plugin is freed before Editor goes down, so the removal finds no instance
  // left to free.
  EXPECT_EQ(take_outline(rig), (Calls{"free(#1)", "deinitialize(3)", kRemove, kUnregister,
                                      "deinitialize(2)", "deinitialize(1)", "deinitialize(0)"}));
}

TEST(Plugin, IsCreatedAndFreedInsideTheCallsThatAddAndRemoveIt) {
  Rig rig;
  ASSERT_TRUE(rig.discover_addon());
  // Discovery brings up only Scene and Editor, with the plugin created during the add.
  EXPECT_EQ(take_outline(rig),
            (Calls{"entry()", "initialize(2)", "initialize(3)", kRegister, kTag, kAdd, kCreate}));
  rig.remove_addon();
  // Here the free happens inside the removal. Servers and Core are taken down as well, although
  // they never came up.
  EXPECT_EQ(take_outline(rig), (Calls{"deinitialize(3)", kRemove, "free(#1)", kUnregister,
                                      "deinitialize(2)", "deinitialize(1)", "deinitialize(0)"}));
}

TEST(Plugin, CanBeLoadedAgainAfterItsRemoval) {
  Rig rig;
  ASSERT_TRUE(rig.discover_addon_in_newer_editor());
  // This editor starts from level 0, unlike the discovery above.
  EXPECT_EQ(take_outline(rig), (Calls{"entry()", "initialize(0)", "initialize(1)", "initialize(2)",
                                      "initialize(3)", kRegister, kTag, kAdd, kCreate}));
  rig.remove_addon();

  ASSERT_TRUE(rig.discover_addon());
  EXPECT_THAT(rig.engine.plugins, ElementsAre(Pair(kClass, NotNull())));
  rig.quit();
  // Each of the two loads leaves its own blocks.
  rig.blocks_kept = 2 * kBlocksPerLoad;
}

TEST(Plugin, IsRegisteredAnewEachTimeTheEditorLevelComesUp) {
  Rig rig;
  rig.bring_up();
  rig.deinitialize({3});
  // Brings Editor up twice in a row, with no way down between.
  rig.initialize({3, 3});
  rig.deinitialize({3});
  // The library does not check whether the class is already registered: each time up adds an
  // entry, and the single way down undoes both, removing and unregistering twice.
  EXPECT_EQ(take_outline(rig),
            (Calls{"deinitialize(3)", kRemove, kUnregister,  //
                   "initialize(3)", kRegister, kTag, kAdd,   //
                   "initialize(3)", kRegister, kTag, kAdd,   //
                   "deinitialize(3)", kRemove, kUnregister, kRemove, kUnregister}));
  // The engine refuses the second of each pair: registering, adding, removing and unregistering.
  // The first of each succeeds.
  EXPECT_THAT(
      rig.journal.take_errors(),
      ElementsAre(StartsWith("class already registered"), StartsWith("plugin already added"),
                  StartsWith("no such plugin"), StartsWith("no such extension class")));
}

}  // namespace
}  // namespace tumblewick::test

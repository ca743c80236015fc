// The create and free callbacks.

#include <barrier>
#include <limits>
#include <thread>

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;
using engine::Object;
using host::Calls;

// One description of an object starts with these calls: the id is checked, then the pointer and
// the id must lead to each other.
const Calls kFindingTheObject = {"is_instance_id_valid(#1)", "classdb_get_class_tag(Object)",
                                 "object_cast_to(#1, Object)", "object_get_instance_id(#1)",
                                 "object_get_instance_from_id(#1)"};
// The second half of a description. The string that receives the class name is destroyed once its
// characters are copied out.
const Calls kReadingItsClass = {
    "string_construct_default()", "object_method_bind_ptrcall(get_class, #1)",
    "string_to_utf32_chars()", "string_operator_index_const(0)", "string_destroy()"};

Calls joined(std::initializer_list<Calls> pieces) {
  Calls calls;
  for (const Calls& piece : pieces) calls.insert(calls.end(), piece.begin(), piece.end());
  return calls;
}

// Frees the object with a borrow active, and answers the lines of the one report.
std::vector<std::string> free_borrowed(Rig& rig, Object* object, std::int64_t borrows = 1) {
  // The count is written straight into the storage, so no real borrow has to be held across the
  // free.
  storage_of(object).borrow_count = borrows;
  rig.engine.free(object);
  // The storage of a borrowed object outlives the free, so one more block is expected to remain.
  ++rig.blocks_kept;
  const auto reports = take_reports(rig.engine);
  EXPECT_THAT(reports, ElementsAre(IsReport(Not(EndsWith("\n")), 380, "src/lib.cpp")));
  return lines_of(reports.at(0).description);
}

TEST(Create, BindsAStorageOfItsOwnToEachObject) {
  Rig rig;
  rig.bring_up();
  // Creation must not depend on the class's user data, so it is pointed at something that means
  // nothing to the library.
  rig.engine.classes.at(kClass).extension->class_user_data = &rig;
  Object* first = rig.engine.create(kClass);
  EXPECT_THAT(
      rig.journal.take_calls(),
      ElementsAre("create(MyEditorPluginBase)", "classdb_construct_object(EditorPlugin)",
                  "object_get_instance_id(#1)", "object_set_instance(#1, MyEditorPluginBase)",
                  "object_set_instance_binding(#1)"));

  // The second object is created while the first still lives, so a storage shared between them
  // would show the wrong object or id in one of the two rounds.
  for (Object* object : {first, rig.engine.create(kClass)}) {
    EXPECT_THAT(storage_of(object), FieldsAre(object, object->id, 0, 1, InstanceLifecycle::Alive));
    EXPECT_EQ(object->binding, object->instance);
  }
  // The binding callbacks are called directly here: create makes nothing and answers null, and
  // reference answers 1 even when told 0.
  EXPECT_EQ(first->binding_callbacks.create(rig.engine.library, first), nullptr);
  EXPECT_EQ(first->binding_callbacks.reference(rig.engine.library, first->binding, 0), 1);
  rig.quit();
}

TEST(Free, DescribesTheObjectTwiceAndPrintsNothing) {
  Rig rig;
  rig.bring_up();
  Object* object = rig.engine.create(kClass);
  rig.journal.take_calls();
  EXPECT_THAT(capture([&] { rig.engine.free(object); }), FieldsAre("", ""));
  // The free describes the object once while marking the storage and once while dropping it, and
  // each description asks the engine afresh. An added or cached question changes this list.
  EXPECT_EQ(rig.journal.take_calls(), joined({{"free(#1)"},
                                              kFindingTheObject,
                                              kReadingItsClass,
                                              kFindingTheObject,
                                              kReadingItsClass}));
  rig.quit();
}

TEST(Free, ReportsAnActiveBorrowAndKeepsTheBlock) {
  Rig rig;
  rig.bring_up();
  // Any count but 0 is an active borrow. The low 32 bits of 1 << 32 are all zero, so a count
  // narrowed to 32 bits would pass for none.
  for (const std::int64_t borrows : {1L, -1L, 1L << 32}) {
    Object* object = rig.engine.create(kClass);
    // This reference stays valid after the free only because the block of a borrowed object is
    // kept.
    const Storage& storage = storage_of(object);
    const std::uint64_t id = object->id;
    EXPECT_THAT(free_borrowed(rig, object, borrows),
                ElementsAre(SizeIs(82),
                            "  This is a bug in your code that may cause UB and logic errors. "
                            "Make sure that objects are not",
                            AllOf(StartsWith("  "), SizeIs(91)),
                            "  object: Base { id: " + std::to_string(id) +
                                ", class: MyEditorPluginBase }"));
    // The free stops halfway: the lifecycle has moved on to Destroying, while the object, the id
    // and the count are as they were.
    EXPECT_THAT(storage, FieldsAre(object, id, borrows, 1, InstanceLifecycle::Destroying));
  }
  rig.quit();
}

TEST(Free, DescribesAnyClassTextAndASignedId) {
  Rig rig;
  rig.bring_up();
  // With the top bit set, an id is negative when read as signed, and that is how the description
  // prints it: 2^63 + 5 becomes -9223372036854775803.
  rig.engine.id_bits = 1ULL << 63;
  // The second text has characters of one, two, three and four UTF-8 bytes, up to the last scalar
  // value.
  for (const auto& [class_text, utf8] :
       {std::pair{U"", ""}, {U"Grüße€😀\U0010FFFF", "Grüße€😀\xF4\x8F\xBF\xBF"}}) {
    rig.engine.class_text = class_text;
    Object* object = rig.engine.create(kClass);
    const std::string id = std::to_string(static_cast<std::int64_t>(object->id));
    EXPECT_EQ(free_borrowed(rig, object).back(),
              "  object: Base { id: " + id + ", class: " + utf8 + " }");
  }
  rig.quit();
}

TEST(Free, AsksNoMoreAboutAnObjectThatIsGone) {
  Rig rig;
  rig.bring_up();
  Object* object = rig.engine.create(kClass);
  // No object has this id, so the engine answers that it is not valid.
  storage_of(object).instance_id = std::numeric_limits<std::uint64_t>::max();
  rig.journal.take_calls();
  EXPECT_EQ(free_borrowed(rig, object).back(), "  object: Base { freed obj }");
  // Each of the two descriptions ends at the validity check: the object is neither cast nor asked
  // for its class.
  EXPECT_THAT(rig.journal.take_calls(),
              ElementsAre("free(#1)", "is_instance_id_valid(nothing)",
                          "is_instance_id_valid(nothing)", "print_error(380)"));
  rig.quit();
}

TEST(Free, DoesWithoutTheClassWhenSceneNeverCameUp) {
  Rig rig;
  // Only Editor comes up. The get_class method is looked up when Scene does, so here no class can
  // be read.
  rig.bring_up({3});
  Object* object = rig.engine.create(kClass);
  rig.journal.take_calls();
  rig.engine.free(object);
  const Calls interning = {"string_new_with_utf8_chars_and_len(Object)",
                           "string_name_from_string(Object)", "string_destroy()"};
  Calls expected = joined({{"free(#1)"}, kFindingTheObject, kFindingTheObject});
  // The name "Object" is interned on its first use, after the free and the validity check, hence
  // position 2. The second description reuses it.
  expected.insert(expected.begin() + 2, interning.begin(), interning.end());
  EXPECT_EQ(rig.journal.take_calls(), expected);

  EXPECT_THAT(free_borrowed(rig, rig.engine.create(kClass)).back(),
              EndsWith(", class: <unknown> }"));
  rig.quit();
}

TEST(CreateDeathTest, EndsTheProcessWithTheMessageAndItsPosition) {
  struct Case {
    std::string withheld, report;
  };
  for (const Case& c :
       {Case{"classdb_construct_object", "src/lib.cpp:46:9: instance base is null pointer"},
        {"object_get_instance_id", "src/lib.cpp:373:46: [^\n]*"}}) {
    Rig rig;
    // Editor stays down, so that the statement under test brings it up itself, for each case and
    // each order of creation.
    rig.bring_up({2});
    rig.journal.withhold(c.withheld);
    // With false, the plugin is created after the level callback has returned, with none of its
    // guards on the stack; with true, inside editor_add_plugin. The process must end the same way
    // in both.
    for (const bool inside_add_plugin : {false, true}) {
      rig.engine.creates_plugins_at_once = inside_add_plugin;
      const auto start = [&] {
        rig.initialize({3});
        rig.engine.create_waiting_plugins();
      };
      EXPECT_ABORT(start(), "^tumblewick failed at " + c.report + kFatalLine);
    }
  }
}

TEST(FreeDeathTest, EndsTheProcessOnAnObjectThatMakesNoSense) {
  Rig rig;
  // Set before the levels come up, so that the plugin already exists when its storage is looked up
  // below.
  rig.engine.creates_plugins_at_once = true;
  rig.bring_up();
  Storage& storage = storage_of(rig.engine.plugins.at(kClass));
  // The bad class texts hold the first and the last surrogate, 0xD800 and 0xDFFF, and 0x110000,
  // one past the last scalar value.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { storage.object = nullptr; }, "refers to no object"},
      {[&] { storage.instance_id = 0; }, "refers to no object"},
      {[&] { rig.journal.spoil("object_get_instance_id"); }, "does not lead back to it"},
      {[&] { rig.journal.spoil("object_get_instance_from_id"); }, "does not lead back to it"},
      {[&] { rig.journal.spoil("string_to_utf32_chars"); }, "characters of a string"},
      {[&] { rig.engine.class_text = U"a\xD800"; }, "not a Unicode scalar value"},
      {[&] { rig.engine.class_text = U"\xDFFF"; }, "not a Unicode scalar value"},
      {[&] { rig.engine.class_text = U"\x110000"; }, "not a Unicode scalar value"},
  };
  // The damage is done inside the aborting statement, hence in the process that ends. Here the
  // storage stays whole for the next case and for the quit.
  for (const auto& [damage, message] : cases) {
    // The free runs inside editor_remove_plugin, with a guard further up.
    EXPECT_ABORT(
        (damage(), rig.remove_addon()),
        "^tumblewick failed at src/binding/[a-z_.]+:[0-9]+: [^\n]*" + message + kFatalLine);
  }
  rig.quit();
}

TEST(FreeDeathTest, CleansUpOnAFailuresWayOut) {
  Rig rig(host::SymbolBinding::Shallow);
  rig.bring_up();
  Object* object = rig.engine.create(kClass);
  // Looks at the heap and the engine after the clean-up, and before the end.
  static std::function<void()> at_abort;
  // A signal handler is a plain function and its lambda can capture nothing, so it reaches the rig
  // through this static.
  at_abort = [&] {
    std::fprintf(stderr, "%zu block, %zu strings", rig.heap.live.count(object->instance),
                 rig.engine.strings.take_live().size());
  };
  const auto fail_in_description = [&](int number) {
    // When the handler returns, abort still ends the process, so the line it prints comes last.
    std::signal(SIGABRT, [](int) { at_abort(); });
    rig.journal.withhold("string_operator_index_const", number);
    rig.engine.free(object);
  };
  // A class text is read once per description, so the number picks the description that fails. In
  // the first the block is still the object's own and stays; in the second the drop has taken it
  // over and releases it on the way out. The engine's string is destroyed in both.
  EXPECT_ABORT(fail_in_description(1), "\n1 block, 0 strings$");  // while marking
  EXPECT_ABORT(fail_in_description(2), "\n0 block, 0 strings$");  // while dropping
  rig.quit();
}

TEST(Instances, ComeAndGoOnSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  // Without Scene the threads race to intern "Object", but only once in each load.
  for (int load = 0; load < 50; ++load) {
    Rig rig;
    rig.bring_up({3});
    // The order of calls from several threads is not fixed, so there is nothing to compare and
    // recording is off.
    rig.journal.recording = false;
    std::barrier together(kThreads);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        for (int round = 0; round < 20; ++round) {
          Object* object = rig.engine.create(kClass);
          // Each thread holds an object before any goes on, so the first frees, which intern the
          // name, start as close together as possible.
          if (round == 0) together.arrive_and_wait();
          rig.engine.free(object);
        }
      });
    }
    // Destroying a jthread joins it, so the count below is read after the last free.
    threads.clear();
    EXPECT_EQ(rig.engine.count_instances(kClass), 0);
    rig.quit();
  }
}

}  // namespace
}  // namespace tumblewick::test

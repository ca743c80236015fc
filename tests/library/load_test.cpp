// The entry. Every single answer that a load can miss is in sweep_test.cpp.

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;

// The heading that a failure of the entry gets, whether it is printed directly or through the
// engine.
const std::string kContext = "error when loading GDExtension library";

// Expects a load that is refused before the engine's error printer is known, and answers the
// failure's own message.
std::string refusal(Rig& rig, engine::GetProcAddress lookup = host::get_proc_address) {
  // A refused load answers 0 and leaves the record as it was, which is checked for each refusal.
  const Output output = capture([&] { EXPECT_EQ(rig.load(lookup), 0); });
  EXPECT_TRUE(rig.record_is_untouched());
  EXPECT_EQ(output.out, "");
  // The first line gives the place and the context, the rest the message. Without a line feed,
  // npos + 1 wraps round to 0, the first part is empty and the match below fails.
  const std::size_t second_print = output.err.find('\n') + 1;
  EXPECT_THAT(output.err.substr(0, second_print),
              MatchesRegex("\\[print_error\\] A function .* failed in src/binding/[a-z]+\\.cpp "
                           "at line [0-9]+\\. Context: " +
                           kContext + "\n"));
  return output.err.substr(second_print);
}

std::string legacy_refusal(engine::Version record) {
  Rig rig;
  // A legacy loader passes a pointer to its version record where the lookup function is expected,
  // so the record is disguised as one.
  return refusal(rig, reinterpret_cast<engine::GetProcAddress>(&record));
}

TEST(Load, FillsTheRecordAndPrintsOneBannerLine) {
  Rig rig;
  // Characters of two, three and four bytes must reach the banner unchanged.
  rig.engine.version_text = "Godot Engine v4.2.é€😀";
  const Output output = capture([&] { EXPECT_EQ(rig.load(), 1); });

  EXPECT_THAT(output.out, MatchesRegex("[^\n]*Godot Engine v4\\.2\\.é€😀[^\n]*\n"));
  EXPECT_EQ(output.err, "");
  // The record asks for levels from 2, Scene, upwards, leaves the user data null and sets both
  // callbacks.
  EXPECT_THAT(rig.record, FieldsAre(2, nullptr, NotNull(), NotNull()));
  // Type 4 is the string and 21 the string name. Other questions may come as well, and their order
  // is left open.
  EXPECT_THAT(
      rig.journal.take_questions(),
      IsSupersetOf({"variant_get_ptr_constructor(4, 0)", "variant_get_ptr_constructor(21, 2)",
                    "variant_get_ptr_destructor(4)", "variant_get_ptr_destructor(21)",
                    "variant_get_ptr_operator_evaluator(0, 4, 4)",
                    "get_variant_from_type_constructor(4)", "get_variant_to_type_constructor(4)",
                    "variant_get_ptr_utility_function(is_instance_id_valid)",
                    "variant_get_ptr_builtin_method(4, length)"}));
}

TEST(Load, PassesANullLibraryHandleOn) {
  Rig rig;
  // The library only hands this handle back to the engine, so null is no reason to refuse.
  rig.engine.library = nullptr;
  ASSERT_TRUE(rig.open_project());
  rig.quit();
}

TEST(Load, RefusesANullLookup) {
  Rig rig;
  EXPECT_EQ(refusal(rig, nullptr),
            "[print_error] Panic msg:  get_proc_address unexpectedly null\n");
}

TEST(Load, AsksForTheVersionFunctionBeforeAnyOther) {
  Rig rig;
  // This lookup knows no function at all. A function asked for later would be named in the
  // message, so the bare text shows that the version function came first.
  EXPECT_EQ(refusal(rig, [](const char*) -> engine::AnyFunction { return nullptr; }),
            "[print_error] Panic msg:  null function pointer\n");
}

TEST(Load, TellsALegacyLoaderWhatToConfigure) {
  // A 4.0 record with patch 999 gets advice on the extension's configuration, while the smaller
  // patches below are told to update the engine.
  EXPECT_THAT(legacy_refusal({4, 0, 999, nullptr}),
              AllOf(StartsWith("[print_error] Panic msg:\n  "), HasSubstr("v4.1.3.stable.official"),
                    HasSubstr("compatibility_minimum = 4.1"), HasSubstr("[configuration]")));
}

TEST(Load, TellsAnOldEngineToUpdate) {
  const auto advice =
      AllOf(StartsWith("[print_error] Panic msg:\n  "), HasSubstr("v4.1.3.stable.official"),
            HasSubstr("\n  Update the engine"));
  // Only the part from the v on is quoted.
  EXPECT_THAT(legacy_refusal({4, 0, 3, "Godot Engine v4.0.3.stable"}),
              AllOf(advice, HasSubstr(" is v4.0.3.stable")));
  // A text without the engine's name in front is quoted whole, and the full stop ends the
  // sentence.
  EXPECT_THAT(legacy_refusal({4, 0, 0, "v4.0"}), AllOf(advice, HasSubstr(" is v4.0.")));
  // A null text must not be read; the advice comes without it.
  EXPECT_THAT(legacy_refusal({4, 0, 0, nullptr}), advice);
}

TEST(Load, NamesAMissingFunctionBeforeItTouchesTheTables) {
  Rig rig;
  rig.journal.withhold("get_proc_address(classdb_register_extension_class)");
  EXPECT_THAT(refusal(rig), HasSubstr("`classdb_register_extension_class`"));
  // The functions are checked before the first table entry is asked for, so a missing one leaves
  // no variant_ call behind.
  EXPECT_THAT(rig.journal.take_calls(), Each(Not(StartsWith("variant_"))));
}

TEST(Load, ReportsABadVersionTextThroughTheEngine) {
  Rig rig;
  // By now the error printer is known, so the failure goes to the engine and nothing reaches
  // standard error.
  rig.journal.spoil("get_godot_version");
  EXPECT_THAT(capture([&] { EXPECT_EQ(rig.load(), 0); }), FieldsAre("", ""));
  EXPECT_TRUE(rig.record_is_untouched());
  EXPECT_THAT(take_reports(rig.engine), IsFailure(kContext, "unknown Godot version.*"));
}

}  // namespace
}  // namespace tumblewick::test

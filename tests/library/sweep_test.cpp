// Two sweeps over one whole life of the library, each spoiling one thing at a time.

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;

constexpr int kLived = 0;
constexpr int kRefused = 10;
constexpr unsigned kSecondsUntilHung = 30;
// The registry's block comes first: the library's constructors run before the C++ runtime's.
constexpr std::size_t kEmergencyPoolIndex = 1;

// Has instances created and freed both under a guard and outside one.
bool live(Rig& rig) {
  rig.engine.creates_plugins_at_once = true;
  if (rig.load() == 0) return false;
  rig.initialize({0, 1, 2, 3});
  if (rig.engine.plugins.contains(kClass)) rig.engine.free(rig.engine.create(kClass));
  rig.remove_addon();
  return true;
}

[[noreturn]] void live_without(const std::string& answer, int occurrence) {
  alarm(kSecondsUntilHung);
  bool lived = false;
  {
    Rig rig;
    rig.journal.withhold(answer, occurrence);
    lived = live(rig);
    EXPECT_EQ(rig.record_is_untouched(), !lived);
    for (const host::Report& report : take_reports(rig.engine)) {
      std::cerr << "engine: " << report.description << '\n';
    }
    if (answer == "classdb_get_class_tag(" + kClass + ")")
      rig.blocks_kept += kBlocksOfPoisonedTable;
  }
  if (lived || Test::HasFailure()) exit_with_verdict();
  std::exit(kRefused);
}

struct Ending {
  std::string answer;  // a pattern
  std::function<bool(int)> status;
  std::string standard_error;  // a pattern, in which $1 is the answer's first group
};

const std::vector<Ending>& endings() {
  const ExitedWithCode lived(kLived);
  const ExitedWithCode refused(kRefused);
  const KilledBySignal aborted(SIGABRT);
  const std::string early =
      "^\\[print_error\\] [^\n]*Context: error when loading GDExtension library\n"
      "\\[print_error\\] Panic msg:  [^\n]*";
  const std::string level =
      "^engine: [^\n]*Context: failed to initialize GDExtension level `[A-Za-z]+`\n"
      "engine: Panic msg:  [^\n]*";
  const auto fatal = [](const std::string& message) {
    return "^tumblewick failed at src/[^\n]*" + message + "[^\n]*" + kFatalLine;
  };
  static const std::vector<Ending> table = {
      {R"(get_proc_address\(get_godot_version\))", refused, early + "null function pointer"},
      {R"(get_proc_address\((classdb_get_method_bind)\))", lived, level + "`$1`"},
      {R"(get_proc_address\((\w+)\))", refused, early + "`$1`"},
      {R"(get_godot_version\(\))", refused, "\nengine: Panic msg:  unknown Godot version"},
      {R"(variant_get_ptr_constructor\(4, 0\))", refused, early + "`string_construct_default`"},
      {R"(variant_get_ptr_constructor\(21, 2\))", refused, early + "`string_name_from_string`"},
      {R"(variant_get_ptr_destructor\(4\))", refused, early + "`string_destroy`"},
      {R"(variant_get_ptr_destructor\(21\))", refused, early + "`string_name_destroy`"},
      {R"(variant_get_ptr_operator_evaluator.*)", refused, early + "`string_operator_equal`"},
      {R"(get_variant_from_type_constructor.*)", refused, early + "`string_to_variant`"},
      {R"(get_variant_to_type_constructor.*)", refused, early + "`string_from_variant`"},
      {R"(variant_get_ptr_utility_function\((\w+)\))", refused, early + "`$1`"},
      {R"(variant_get_ptr_builtin_method\(4, (\w+)\))", refused, early + "$1`"},
      {R"(classdb_get_method_bind\(\w+, (\w+)\))", lived, level + "$1"},
      {R"(classdb_get_class_tag\(MyEditorPluginBase\))", lived, level + "failed to register class"},
      {R"(classdb_construct_object.*)", aborted, fatal("instance base is null pointer")},
      {R"(object_get_instance_id.*)", aborted, fatal("instance id is 0")},
      {R"(classdb_get_class_tag\(Object\)|object_cast_to.*)", aborted, fatal("does not cast")},
      {R"(object_get_instance_from_id.*)", aborted, fatal("does not lead back")},
      {R"(string_operator_index_const.*)", aborted, fatal("characters of a string")},
      // Here 0 is a proper answer: the object is freed, or its class text is empty.
      {R"(is_instance_id_valid.*|string_to_utf32_chars.*)", lived, "^$"},
  };
  return table;
}

TEST(SweepDeathTest, EveryAnswerWithheldInTurn) {
  host::Calls answers;
  {
    Rig rig;
    ASSERT_TRUE(live(rig));
    answers = rig.journal.take_questions();
  }

  std::map<std::string, int> occurrences;
  std::set<const Ending*> endings_met;
  for (const std::string& answer : answers) {
    const int occurrence = ++occurrences[answer];
    SCOPED_TRACE(answer + ", occurrence " + std::to_string(occurrence));
    std::smatch match;
    const auto ending = std::ranges::find_if(endings(), [&](const Ending& candidate) {
      return std::regex_match(answer, match, std::regex(candidate.answer));
    });
    ASSERT_NE(ending, endings().end());
    endings_met.insert(&*ending);
    EXPECT_EXIT(live_without(answer, occurrence), ending->status,
                match.format(ending->standard_error));
  }
  EXPECT_EQ(endings_met.size(), endings().size());
}

// Adds what allocates only when something is amiss: a warning, a failure and an active borrow.
void live_eventfully(Rig& rig) {
  rig.journal.withhold("classdb_get_method_bind(AudioServer");
  rig.bring_up({0, 1, 4, 3});
  rig.engine.create_waiting_plugins();
  engine::Object* borrowed = rig.engine.create(kClass);
  storage_of(borrowed).borrow_count = 1;
  rig.engine.free(borrowed);
  ++rig.blocks_kept;
  rig.remove_addon();
  EXPECT_THAT(take_reports(rig.engine), SizeIs(3));
}

void live_refused(std::size_t index) {
  alarm(kSecondsUntilHung);
  // The stop is the library's own affair; a host's handlers must have no part in it.
  std::set_new_handler([] { _exit(1); });
  std::set_terminate([] { _exit(1); });
  Rig rig(host::SymbolBinding::Shallow);
  rig.heap.index_to_refuse = index;
  live_eventfully(rig);
  if (index == kEmergencyPoolIndex) --rig.blocks_kept;
}

TEST(SweepDeathTest, EveryAllocationRefusedInTurn) {
  std::vector<HeapWatch::Allocation> allocations;
  {
    Rig rig(host::SymbolBinding::Shallow);
    live_eventfully(rig);
    allocations = rig.heap.allocations;
  }

  // The library's own allocations all come from one place. The C++ runtime makes the other two and
  // can do without either: its emergency pool, and the exception, which then comes from that pool.
  const void* own = allocations.back().caller;
  std::size_t by_the_runtime = 0;
  for (std::size_t index = 0; index < allocations.size(); ++index) {
    const auto [size, caller] = allocations[index];
    SCOPED_TRACE("allocation " + std::to_string(index));
    if (caller == own) {
      EXPECT_ABORT(live_refused(index),
                   "(^|\n)memory allocation of " + std::to_string(size) + " bytes failed\n$");
    } else {
      ++by_the_runtime;
      in_child_process([&] { live_refused(index); });
    }
  }
  EXPECT_EQ(by_the_runtime, 2);
}

}  // namespace
}  // namespace tumblewick::test

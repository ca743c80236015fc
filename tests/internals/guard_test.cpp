// The guard and the failure runtime under it. The binding layer is not initialized here, so reports
// go to standard error.

#include "binding/guard.h"

#include <stdexcept>
#include <thread>

#include "tests/support/internals.h"

namespace tumblewick::test {
namespace {

using namespace testing;

constexpr SourcePosition kFirst{"first.cpp", 1, 10};
// The line is above 2147483647, the largest signed 32-bit value, so it would come out wrong if a
// report passed it through an int.
constexpr SourcePosition kSecond{"second.cpp", 4'000'000'000, 20};

std::string_view context() { return "testing"; }

// The column is left out, because guard reports show only file and line; the default report does
// show it.
std::string report(const std::string& location, const std::string& context_text,
                   const std::string& text) {
  return "[print_error] A function of the tumblewick extension failed in " + location +
         ". Context: " + context_text + "\n[print_error] Panic msg:  " + text + "\n";
}

// Has `on_failure` be the process-wide hook while it lives.
class ScopedHook {
 public:
  explicit ScopedHook(std::function<void()> on_failure) {
    install_failure_hook(std::make_unique<Hook>(std::move(on_failure)));
  }
  // Puts the default hook back, not the one that was in force before, so these do not nest. It
  // must not run on a failing thread, where changing the hook is itself a failure.
  ~ScopedHook() { install_failure_hook(nullptr); }

 private:
  struct Hook : FailureHook {
    explicit Hook(std::function<void()> function) : on_failure(std::move(function)) {}
    void call_once(const Failure& failure) && override { call(failure); }
    void call(const Failure& /*failure*/) override { on_failure(); }
    std::function<void()> on_failure;
  };
};

// Producing the context would mark the test as failed, so this also shows that it is asked for
// only when there is something to report.
TEST(Guard, PassesAValueOnInSilence) {
  const auto unused_context = [] {
    ADD_FAILURE() << "the context was produced";
    return context();
  };
  const Output output = capture([&] {
    EXPECT_THAT(run_guarded(unused_context, [] { return 42; }), Optional(42));
    EXPECT_TRUE(run_guarded(unused_context, [] {}));
  });
  EXPECT_THAT(output, FieldsAre("", ""));
}

// The body's first failure is caught inside it and stays unreported; the second overwrites its
// position. The failure after the guard is printed in the default form, with its column, which
// shows that the guard's hook is gone.
TEST(Guard, ReportsTheLastFailureAndThenGivesTheDefaultHookBack) {
  const Output output = capture([] {
    EXPECT_FALSE(run_guarded(context, [] {
      failure_of([] { fail("caught by the body", kFirst); });
      fail("left the body", kSecond);
    }));
    failure_of([] { fail("afterwards", kFirst); });
  });
  EXPECT_EQ(output.err, report("second.cpp at line 4000000000", "testing", "left the body") +
                            "tumblewick failed at first.cpp:1:10: afterwards\n");
}

TEST(Guard, NamesTheRealPlaceOfAFailure) {
  const Output output = capture([] { run_guarded(context, [] { fail("here"); }); });
  // Must stay directly below the line that fails, since it works out that line's number from its
  // own.
  const std::string line = std::to_string(__LINE__ - 1);
  EXPECT_EQ(output.err,
            report("tests/internals/guard_test.cpp at line " + line, "testing", "here"));
}

// The count is still 0 when the context is produced, so the previous hook never saw the body's
// failure. The failure raised there does reach it, so it must be back in force before the report
// asks for the context.
TEST(Guard, HidesTheBodyFromThePreviousHookButNotTheReport) {
  int calls = 0;
  const ScopedHook previous([&] { ++calls; });
  const auto failing_context = [&] {
    EXPECT_EQ(calls, 0);
    failure_of([] { fail("inside the report"); });
    return context();
  };
  run_guarded(failing_context, [] { fail("inside the body"); });
  EXPECT_EQ(calls, 1);
}

// The inner guard reports while the outer body is still running, so its text comes first. The
// outer guard then reports the later failure at its own position, not the inner one's.
TEST(Guard, Nests) {
  const Output output = capture([] {
    run_guarded([] { return std::string("outer"); },
                [] {
                  run_guarded([] { return std::string("inner"); }, [] { fail("one", kFirst); });
                  fail("two", kSecond);
                });
  });
  EXPECT_EQ(output.err, report("first.cpp at line 1", "inner", "one") +
                            report("second.cpp at line 4000000000", "outer", "two"));
}

TEST(Guard, RecordsAnotherThreadsFailure) {
  const auto fail_elsewhere = [] {
    // The temporary thread is joined at the end of this statement, so its failure is over before
    // the body goes on.
    std::jthread([] { failure_of([] { fail("elsewhere", kFirst); }); });
  };
  EXPECT_THAT(capture([&] { EXPECT_TRUE(run_guarded(context, fail_elsewhere)); }),
              FieldsAre("", ""));

  // A failure without a location leaves the cell as it is, which shows what the cell held.
  const Output output = capture([&] {
    run_guarded(context, [&] {
      fail_elsewhere();
      fail("from nowhere", std::nullopt);
    });
  });
  // Standard output comes first, then standard error. The position is the one the other thread
  // left in the cell, because the hook is process-wide.
  EXPECT_THAT(output, FieldsAre("panic occurred but can't get location information...\n",
                                report("first.cpp at line 1", "testing", "from nowhere")));
}

// Two threads keep calling the hook while this one keeps swapping it, which exercises the shared
// and the exclusive side of the hook's lock together.
TEST(Guard, ExchangesTheHookWhileOtherThreadsFail) {
  std::atomic<int> seen_by_previous = 0;
  const ScopedHook previous([&] { ++seen_by_previous; });
  std::atomic<int> failures = 0;
  const auto keep_failing = [&](const std::stop_token& stop) {
    for (; !stop.stop_requested(); ++failures) failure_of([] { fail("noise"); });
  };
  capture([&] {
    const std::jthread one(keep_failing);
    const std::jthread other(keep_failing);
    while (failures < 2000) run_guarded(context, [] { std::this_thread::yield(); });
  });

  // Both threads were stopped and joined when the capture body ended, so nothing else can raise
  // the count now. One more failure must reach the previous hook exactly once.
  seen_by_previous = 0;
  failure_of([] { fail("afterwards"); });
  EXPECT_EQ(seen_by_previous, 1);
}

// The hook object is still alive when the count is read, so a count of 1 means that the call
// itself gave up the hook's share. The cell keeps the length of the file name, 9 for first.cpp,
// and the line.
TEST(Guard, ItsHookLetsGoOfTheCellWhenCalledOnce) {
  const auto cell = std::make_shared<FailureCell>();
  const auto hook = make_guard_hook(cell);
  std::move(*hook).call_once({"once", kFirst});
  EXPECT_EQ(cell.use_count(), 1);
  EXPECT_THAT(*cell->take(), Optional(FieldsAre(SizeIs(kFirst.file.size()), 1)));
}

// Lets the death tests see a failure of the guard itself: whatever leaves run_guarded ends the
// process here.
void run_at_boundary(const auto& body) {
  at_boundary([&] { run_guarded(context, body); });
}

// Nothing was recorded before, so the cell is empty and the report itself fails. The pattern is
// anchored at the start, so the original failure must leave no output.
TEST(GuardDeathTest, AFailureWithoutALocationIsNotReported) {
  EXPECT_ABORT(
      run_at_boundary([] { fail("lost", std::nullopt); }),
      "^tumblewick failed at src/binding/report.cpp:154:43: no panic info available" + kFatalLine);
}

TEST(GuardDeathTest, AFlushErrorStopsTheReport) {
  const auto body = [] {
    std::ignore = std::freopen("/dev/full", "w", stdout);
    // Without a line feed the text stays in the buffer, so the error appears only when the report
    // flushes standard output.
    std::fputs("no line feed", stdout);
    fail("never reported");
  };
  EXPECT_ABORT(run_at_boundary(body),
               "^tumblewick failed at src/binding/report.cpp:170:35: flush stdout: No space[^\n]*" +
                   kFatalLine);
}

TEST(GuardDeathTest, AWriteErrorOnStandardErrorEndsTheProcess) {
  const auto body = [] {
    std::ignore = std::freopen("/dev/full", "w", stderr);
    fail("never reported");
  };
  // Standard error now leads to a full device, so even the default report of the write error is
  // lost. The abort is all that can be observed.
  EXPECT_ABORT(run_at_boundary(body), "^$");
}

TEST(GuardDeathTest, APoisonedCellStopsBothTheHookAndTheReport) {
  const auto cell = std::make_shared<FailureCell>();
  failure_of([&] {
    // Declared before the failure, so unwinding destroys the hold on a failing thread and poisons
    // the cell.
    const auto hold = cell->take();
    fail("poison");
  });
  // Here the hook meets the poison while its thread is already marked as failing, so fail() ends
  // the process on the spot. In the second case the report raises an ordinary failure, which ends
  // the process at the boundary.
  EXPECT_ABORT(
      (install_failure_hook(make_guard_hook(cell)), failure_of([] { fail("any"); })),
      "^tumblewick failed at src/binding/guard.cpp:[0-9]+: lock poisoned[^\n]*" + kFatalLine);
  EXPECT_ABORT(
      at_boundary([&] { report_caught_failure(*cell, context, "any"); }),
      "^tumblewick failed at src/binding/report.cpp:153:41: lock poisoned[^\n]*" + kFatalLine);
}

TEST(GuardDeathTest, AFailingThreadCannotStartOne) {
  const auto start_guard = [] { run_guarded(context, [] { std::fputs("the body ran", stderr); }); };
  const std::string refusal = "[^\n]*cannot be changed by a failing thread" + kFatalLine;
  const auto in_clean_up = [&] {
    // A shared_ptr runs its deleter even for a null pointer, so this starts a guard while the
    // failure below unwinds.
    const std::shared_ptr<void> clean_up(nullptr, [&](void*) { start_guard(); });
    fail("first");
  };
  EXPECT_ABORT(run_at_boundary(in_clean_up), "^" + refusal);

  // The hook runs with the hook lock held in shared mode. The refusal has to come before the
  // exclusive lock is requested, or the thread would wait for itself.
  const ScopedHook hook(start_guard);
  EXPECT_ABORT(failure_of([] { fail("first"); }), "^" + refusal);
}

// No boundary is needed around this one: the guard ends the process itself, with a single line and
// no report.
TEST(GuardDeathTest, AForeignExceptionIsNotReported) {
  EXPECT_ABORT(run_guarded(context, [] { throw std::runtime_error("foreign"); }),
               "^tumblewick: fatal error: [^\n]*\n$");
}

}  // namespace
}  // namespace tumblewick::test

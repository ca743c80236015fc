/*
 * Exercises Lock through its public interface: refusal, poisoning and mutual exclusion. Poison
 * depends on whether a failure began on the releasing thread during the hold, so the cases vary
 * when it starts, where it is caught and which thread lets go.
 */
#include "runtime/lock.h"

#include <thread>

#include "tests/support/internals.h"

namespace tumblewick::test {
namespace {

using namespace testing;

auto IsRefused(LockRefusal refusal) { return VariantWith<LockRefusal>(refusal); }

TEST(Lock, AnswersHeldToItsOwnHolder) {
  Lock<int> lock;
  {
    const auto hold = lock.take();
    EXPECT_THAT(lock.try_take(), IsRefused(LockRefusal::Held));
    EXPECT_THAT(lock.try_take(), IsRefused(LockRefusal::Held));
  }
  EXPECT_TRUE(std::holds_alternative<Lock<int>::Hold>(lock.try_take()));
}

TEST(Lock, IsPoisonedForGoodByAFailureThatPassesItsHolder) {
  Lock<int> lock;
  failure_of([&] {
    const auto hold = lock.take();
    fail("midway");
  });
  EXPECT_THAT(lock.try_take(), IsRefused(LockRefusal::Poisoned));
  // The refused take() releases the lock as it unwinds, so the next attempt answers Poisoned and
  // not Held.
  EXPECT_THAT(failure_of([&] { *lock.take() = 1; }), HasSubstr("poisoned"));
  EXPECT_THAT(lock.try_take(), IsRefused(LockRefusal::Poisoned));
}

TEST(Lock, IsNotPoisonedByAFailureThatEndsInsideTheHoldOrBeganBeforeIt) {
  Lock<int> lock;
  {
    const auto hold = lock.take();
    failure_of([] { fail("caught inside"); });
  }
  failure_of([&] {
    // Runs during unwinding, so the hold starts on a thread that is failing already and does not
    // poison.
    const std::shared_ptr<void> clean_up(nullptr, [&](void*) { *lock.take() = 7; });
    fail("already on its way");
  });
  EXPECT_EQ(*lock.take(), 7);
}

TEST(Lock, IsNotPoisonedByAnotherThreadsFailure) {
  Lock<int> lock;
  // An optional lets the hold be ended early, and from another thread, whose own mark is clear.
  std::optional hold(lock.take());
  **hold = 7;
  failure_of([&] {
    // The other thread lets go while this one is failing.
    const std::shared_ptr<void> clean_up(nullptr,
                                         [&](void*) { std::jthread([&] { hold.reset(); }); });
    fail("elsewhere");
  });
  EXPECT_EQ(*lock.take(), 7);
}

TEST(Lock, LetsContendingThreadsInOneByOne) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 5000;
  Lock<int> lock;
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        const auto count = lock.take();
        const int before = *count;
        // Yields between the read and the write, so a second thread let in would lose an update
        // and leave the total below 40000.
        if (round % 16 == 0) std::this_thread::yield();  // so that the others go to sleep
        *count = before + 1;
      }
    });
  }
  // Joins every thread before the total is read.
  threads.clear();
  EXPECT_EQ(*lock.take(), kThreads * kRounds);
}

}  // namespace
}  // namespace tumblewick::test

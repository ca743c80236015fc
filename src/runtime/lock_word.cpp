#include "runtime/lock_word.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tumblewick {

// A thread that has waited cannot know that it was the last to, so it leaves the word contended.
void LockWord::take_contended() {
  while (state_.exchange(State::Contended, std::memory_order_acquire) != State::Free) {
    syscall(SYS_futex, &state_, FUTEX_WAIT_PRIVATE, static_cast<long>(State::Contended), nullptr);
  }
}

void LockWord::wake_one() { syscall(SYS_futex, &state_, FUTEX_WAKE_PRIVATE, 1); }

}  // namespace tumblewick

#pragma once

#include <atomic>
#include <cstdint>

namespace tumblewick {

// Mutual exclusion in one 32-bit word. It has no owner, so unlike a std::mutex it may be tried by
// the thread that holds it. Use it through Lock.
class LockWord {
 public:
  bool try_take() {
    State expected = State::Free;
    return state_.compare_exchange_strong(expected, State::Held, std::memory_order_acquire);
  }

  void take() {
    if (!try_take()) take_contended();
  }

  void release() {
    if (state_.exchange(State::Free, std::memory_order_release) == State::Contended) wake_one();
  }

 private:
  enum class State : std::uint32_t { Free = 0, Held = 1, Contended = 2 };

  void take_contended();
  void wake_one();

  std::atomic<State> state_ = State::Free;
};

}  // namespace tumblewick

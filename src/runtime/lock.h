#pragma once

#include <utility>
#include <variant>

#include "runtime/failing_mark.h"
#include "runtime/failure.h"
#include "runtime/lock_word.h"

namespace tumblewick {

enum class LockRefusal { Held, Poisoned };

// A lock that owns the data it guards. A failure that unwinds through a holder may have left the
// data half changed, so it poisons the lock: nobody gets at the data again.
template <class Data>
class Lock {
 public:
  // Access to the data, until the end of its scope.
  class [[nodiscard]] Hold {
   public:
    Hold(Hold&& other) noexcept
        : lock_(std::exchange(other.lock_, nullptr)), was_failing_(other.was_failing_) {}
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (lock_ == nullptr) return;
      if (!was_failing_ && FailingMark::is_set()) lock_->poisoned_ = true;
      lock_->lock_state_.release();
    }

    Data& operator*() const { return lock_->data_; }
    Data* operator->() const { return &lock_->data_; }

   private:
    friend Lock;
    explicit Hold(Lock& lock) : lock_(&lock), was_failing_(FailingMark::is_set()) {}

    Lock* lock_;
    bool was_failing_;
  };

  // Waits for the lock. A poisoned one is a failure at `position`.
  Hold take(const SourcePosition& position = here()) {
    lock_state_.take();
    Hold hold(*this);
    if (poisoned_) fail("lock poisoned: a failure happened while it was held", position);
    return hold;
  }

  // Never waits, whichever thread holds the lock.
  std::variant<Hold, LockRefusal> try_take() {
    if (!lock_state_.try_take()) return LockRefusal::Held;
    Hold hold(*this);
    if (poisoned_) return LockRefusal::Poisoned;
    return hold;
  }

 private:
  LockWord lock_state_;
  bool poisoned_ = false;
  Data data_{};
};

}  // namespace tumblewick

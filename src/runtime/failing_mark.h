#pragma once

#include <atomic>

namespace tumblewick {

// Whether the calling thread is failing: set by fail(), cleared by take_failure_payload().
class FailingMark {
 public:
  static bool is_set() { return marked_threads_.load(std::memory_order_relaxed) != 0 && marked_; }

  static void set() {
    marked_ = true;
    marked_threads_.fetch_add(1, std::memory_order_relaxed);
  }

  static void clear() {
    marked_ = false;
    marked_threads_.fetch_sub(1, std::memory_order_relaxed);
  }

 private:
  static inline constinit thread_local bool marked_ = false;
  // Every lock asks for the mark, and thread-local storage in a loaded library costs a call into
  // the dynamic loader. While this is 0, there is no need to look.
  static inline constinit std::atomic<unsigned> marked_threads_ = 0;
};

}  // namespace tumblewick

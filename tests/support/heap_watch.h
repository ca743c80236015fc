#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tumblewick::test {

// Sees every malloc that the loaded library calls, provided that it is not bound deeply, and can
// refuse one. It does nothing under ThreadSanitizer, where its lock would hide races.
class HeapWatch {
 public:
  struct Allocation {
    std::size_t size;
    const void* caller;
  };

  HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;
  // Frees what is still live. Whoever owns the watch has to account for those blocks, which is why
  // the leak checker needs no suppressions.
  ~HeapWatch();

  std::vector<Allocation> allocations;
  std::set<void*> live;
  std::optional<std::size_t> index_to_refuse;

  void* allocate(std::size_t size, const void* caller);
  void forget(void* block);

 private:
  std::mutex mutex_;
};

}  // namespace tumblewick::test

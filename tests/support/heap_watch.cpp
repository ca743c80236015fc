/*
 * Puts a malloc and a free in front of the real allocator, so that a live HeapWatch can record the
 * library's requests and turn one down. Such requests go through allocate, which keeps the block
 * in live until forget strikes it out on free. Requests from other callers pass straight through.
 */
#include "tests/support/heap_watch.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

// The allocator that this program's malloc and free stand in front of.
#if defined(__SANITIZE_ADDRESS__)
extern "C" void* real_malloc(std::size_t) __asm__("__interceptor_malloc");
extern "C" void real_free(void*) __asm__("__interceptor_free");
#else
extern "C" void* real_malloc(std::size_t) __asm__("__libc_malloc");
extern "C" void real_free(void*) __asm__("__libc_free");
#endif

namespace tumblewick::test {
namespace {

HeapWatch* current_watch = nullptr;

// The watch's own containers call free too.
thread_local bool inside_watch = false;

// The flag is per thread: when erasing a set node calls free, forget sees it and returns instead
// of locking the same mutex again.
auto run_inside_watch(std::mutex& mutex, const auto& body) {
  const std::scoped_lock hold(mutex);
  inside_watch = true;
  const auto result = body();
  inside_watch = false;
  return result;
}

}  // namespace

HeapWatch::HeapWatch() { current_watch = this; }

HeapWatch::~HeapWatch() {
  // Cleared first, so that the frees made while the members are destroyed no longer reach forget.
  current_watch = nullptr;
  for (void* block : live) real_free(block);
}

void* HeapWatch::allocate(std::size_t size, const void* caller) {
  return run_inside_watch(mutex_, [&] {
    // Counts from zero, and a refused request is recorded too: with index_to_refuse at 2, the
    // third request gets null and the fourth is served.
    const bool refuse = index_to_refuse == allocations.size();
    allocations.push_back({size, caller});
    return refuse ? nullptr : *live.insert(real_malloc(size)).first;
  });
}

void HeapWatch::forget(void* block) {
  if (!inside_watch) run_inside_watch(mutex_, [&] { return live.erase(block); });
}

#if !defined(__SANITIZE_THREAD__)

namespace {

bool is_in_library(void* code) {
  dl_find_object found;
  return _dl_find_object(code, &found) == 0 &&
         std::string_view(found.dlfo_link_map->l_name).ends_with("/libtumblewick.so");
}

}  // namespace

// Not instrumented, because the sanitizer calls both before it is ready itself.

extern "C" [[gnu::no_sanitize_address]] void* malloc(std::size_t size) noexcept {
  void* caller = __builtin_return_address(0);
  if (current_watch == nullptr || !is_in_library(caller)) return real_malloc(size);
  return current_watch->allocate(size, caller);
}

extern "C" [[gnu::no_sanitize_address]] void free(void* block) noexcept {
  // Must precede the release: afterwards another thread could be given the same address, and a
  // late forget would erase that new entry.
  if (current_watch != nullptr) current_watch->forget(block);
  real_free(block);
}

#endif

}  // namespace tumblewick::test

#include "tests/support/rig.h"

#include <algorithm>
#include <cstring>
#include <span>

// GCC 12's AddressSanitizer guesses the extent of a loaded library's thread-local block from its
// address, and its leak check crashes when the guess is wrong. Turning that off hides no finding.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace tumblewick::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsAlwaysVisible = true;
#else
constexpr bool kHeapIsAlwaysVisible = false;
#endif

constexpr int kUntouched = 0xA5;

}  // namespace

Rig::Rig(host::SymbolBinding symbols)
    : Editor(LIBRARY_PATH, symbols),
      heap_is_visible_(kHeapIsAlwaysVisible || symbols == host::SymbolBinding::Shallow) {
  std::memset(&record, kUntouched, sizeof record);
}

Rig::~Rig() {
  unload();
  EXPECT_THAT(journal.take_errors(), testing::IsEmpty());
  EXPECT_THAT(engine.reports, testing::IsEmpty());
  if (heap_is_visible_) {
    EXPECT_EQ(heap.live.size(), blocks_kept + engine.interned_names) << "blocks left on the heap";
  }
}

void Rig::bring_up(std::initializer_list<std::uint32_t> levels) {
  ASSERT_EQ(load(), 1);
  initialize(levels);
  journal.take_calls();
}

bool Rig::record_is_untouched() const {
  return std::ranges::all_of(std::as_bytes(std::span(&record, 1)),
                             [](std::byte byte) { return byte == std::byte{kUntouched}; });
}

}  // namespace tumblewick::test

#pragma once

#include <cstddef>
#include <string>

#include "binding/storage.h"
#include "host/editor.h"
#include "tests/support/heap_watch.h"
#include "tests/support/process.h"
#include "tests/support/reports.h"

namespace tumblewick::test {

inline const std::string kClass = "MyEditorPluginBase";

// What each load leaves on the heap: the C++ runtime's emergency pool and the registry's records.
inline constexpr std::size_t kBlocksPerLoad = 2;
// What a poisoned table of loaded classes cannot give back: a level's list and its elements.
inline constexpr std::size_t kBlocksOfPoisonedTable = 2;

// An editor for the built library. At its end it unloads the library and expects that the engine
// has no error and no report that the test has not taken, and that no block was leaked.
class Rig : public host::Editor {
 public:
  explicit Rig(host::SymbolBinding symbols = host::SymbolBinding::Deep);
  ~Rig();

  host::Journal& journal = engine.journal;
  HeapWatch heap;
  // The blocks that outlive the library by design, besides the cells of interned names.
  std::size_t blocks_kept = kBlocksPerLoad;

  // Loads, brings the given levels up and forgets the calls so far.
  void bring_up(std::initializer_list<std::uint32_t> levels = {0, 1, 2, 3});

  // Whether the record is still as the rig handed it to the entry.
  bool record_is_untouched() const;

 private:
  bool heap_is_visible_;
};

inline Storage& storage_of(const engine::Object* object) {
  return *static_cast<Storage*>(object->instance);
}

}  // namespace tumblewick::test

/*
 * Keeps class declarations in one growing list and folds those of a single level into an entry for
 * each class. fold_records holds the registry's lock while it walks the list, and sorts each
 * record first by level, then by kind, into the entry with its class name. Records stay in the
 * list, so one level after another can be folded from it.
 */
#include "binding/registry.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "binding/report.h"
#include "runtime/failure.h"

namespace tumblewick {
namespace {

constexpr ReportSite kNoLevelSite{__FILE__, 237};

constexpr std::size_t kSmallestCapacity = 4;
constexpr std::size_t kLargestBlock = std::numeric_limits<std::int64_t>::max() - 7;

// A full list of 4 grows to max(5, 8, 4) = 8, an empty one to max(1, 0, 4) = 4. Doubling cannot
// wrap, since the old capacity passed the same limit check.
void grow(RecordList& records) {
  if (records.length == std::numeric_limits<std::size_t>::max()) fail("capacity overflow");
  const std::size_t capacity =
      std::max({records.length + 1, 2 * records.capacity, kSmallestCapacity});
  if (capacity > kLargestBlock / sizeof(ClassRegistration)) fail("capacity overflow");

  std::allocator<ClassRegistration> allocator;
  ClassRegistration* block = allocator.allocate(capacity);
  std::uninitialized_copy(records.begin(), records.end(), block);
  // The old block goes only after the copy, and with the capacity it was allocated with, so the
  // fields change last.
  if (records.block != nullptr) allocator.deallocate(records.block, records.capacity);
  records.block = block;
  records.capacity = capacity;
}

// The reference holds only until the next call, which may move the vector's elements.
ClassEntry& entry_for(std::vector<ClassEntry>& entries, ClassName name) {
  const auto found = std::ranges::find(entries, name, &ClassEntry::name);
  return found != entries.end() ? *found : entries.emplace_back(ClassEntry{name});
}

void refuse_recreate(ClassName name, engine::AnyFunction recreate_fn) {
  if (recreate_fn != nullptr) {
    fail(format_text("class `", name, "` has a recreate callback, which is not supported"));
  }
}

void fold_class_def(ClassEntry& entry, const ClassDef& definition) {
  entry.parent = definition.base_class_name;
  if (entry.create_fn == nullptr) {
    entry.create_fn = definition.create_fn;
  } else if (definition.create_fn != nullptr) {
    fail(format_text("class `", entry.name, "` is defined more than once"));
  }
  refuse_recreate(entry.name, definition.recreate_fn);
  entry.free_fn = definition.free_fn;
}

void fold_record(ClassEntry& entry, const ClassRegistration& record) {
  switch (record.kind) {
    case RecordKind::ClassDef: fold_class_def(entry, record.payload.class_def); break;
    case RecordKind::GeneratedRegistration:
      entry.generated_register_fn = record.payload.generated_register_fn;
      break;
    case RecordKind::UserCallbacks:
      refuse_recreate(entry.name, record.payload.user_callbacks.recreate_fn);
      entry.user_callbacks = record.payload.user_callbacks;
      break;
    case RecordKind::EditorPluginMark: entry.is_editor_plugin = true; break;
  }
}

}  // namespace

// The record must not lie in this list's own block, which grow frees before the copy is made.
void RecordList::append(const ClassRegistration& record) {
  if (length == capacity) grow(*this);
  std::construct_at(block + length, record);
  ++length;
}

std::vector<ClassEntry> fold_records(InitializationLevel level) {
  std::vector<ClassEntry> entries;
  const auto records = plugin_registry.take();
  for (const ClassRegistration& record : *records) {
    // Tested before the level, so such a record is reported on every call, whatever level is asked
    // for.
    if (record.init_level == kNoLevel) {
      report_error(format_text("Unknown initialization level for class ", record.class_name),
                   kNoLevelSite);
    } else if (record.init_level == level) {
      fold_record(entry_for(entries, record.class_name), record);
    }
  }
  return entries;
}

}  // namespace tumblewick

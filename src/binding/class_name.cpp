#include "binding/class_name.h"

#include "binding/engine_string.h"
#include "binding/state.h"
#include "runtime/lock.h"

namespace tumblewick {
namespace {

// Never destroyed: that takes an engine call, and none is safe by the time the library is unloaded.
struct InternedName {
  ClassName name;
  EngineStringName value;
  const InternedName* next;
};

// A handful of names at most, so a list is the fastest search.
constinit Lock<const InternedName*> interned_names;

}  // namespace

const engine::StringName* intern_class_name(ClassName name) {
  const auto head = interned_names.take();
  for (const InternedName* cell = *head; cell != nullptr; cell = cell->next) {
    if (cell->name == name) return cell->value.get();
  }
  *head = new InternedName{name, EngineStringName(binding, name.without_nul()), *head};
  return (*head)->value.get();
}

}  // namespace tumblewick

#include "binding/storage.h"

#include "runtime/text.h"

namespace tumblewick {
namespace {

constexpr std::string_view kQualifiedTypeName = "tumblewick::MyEditorPluginBase";

// The line reaches no output, but formatting it still makes the engine calls of its pieces.
void trace(const auto&... pieces) {
  DiscardingSink sink;
  format_into(sink, pieces...);
}

}  // namespace

Storage Storage::construct(engine::Object* object, std::uint64_t instance_id) {
  trace("    Storage::construct             <", kQualifiedTypeName, ">");
  return {.object = object,
          .instance_id = instance_id,
          .borrow_count = 0,
          .rc = 1,
          .lifecycle = InstanceLifecycle::Alive};
}

void Storage::mark_destroyed_by_godot() {
  trace("    Storage::mark_destroyed_by_godot");
  lifecycle = InstanceLifecycle::Destroying;
  trace("    mark;  self=", Address{this}, ", val=", lifecycle_name(lifecycle), ", obj=", base());
}

void Storage::drop() const { trace("    Storage::drop (rc=", rc, ")           <", base(), ">"); }

}  // namespace tumblewick

// What the library allocates. Refusing each allocation in turn is in sweep_test.cpp.

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;

TEST(Heap, ACreateTakesOneBlockAndAFreeNone) {
  Rig rig(host::SymbolBinding::Shallow);
  rig.bring_up();
  rig.heap.allocations.clear();
  engine::Object* object = rig.engine.create(kClass);
  EXPECT_EQ(rig.heap.live.count(object->instance), 1);
  rig.engine.free(object);
  EXPECT_THAT(rig.heap.allocations, ElementsAre(FieldsAre(sizeof(Storage), _)));
  rig.quit();
}

TEST(Heap, AGuardWhoseBodyReturnsTakesTwoBlocks) {
  Rig rig(host::SymbolBinding::Shallow);
  rig.bring_up({});
  rig.heap.allocations.clear();
  rig.initialize({0});
  EXPECT_THAT(rig.heap.allocations, SizeIs(2));
}

}  // namespace
}  // namespace tumblewick::test

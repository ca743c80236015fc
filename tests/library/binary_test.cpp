// The built file itself.

#include <cstdlib>

#include "tests/support/rig.h"

namespace tumblewick::test {
namespace {

using namespace testing;

// The lines that a tool prints about the library.
std::vector<std::string> inspect(const std::string& command) {
  int status = -1;
  const Output output = capture([&] { status = std::system(command.c_str()); });
  EXPECT_EQ(status, 0) << output.err;
  return lines_of(output.out);
}

TEST(Binary, ExportsOnlyTheEntry) {
  EXPECT_THAT(inspect("nm -D --defined-only '" LIBRARY_PATH "'"),
              ElementsAre(EndsWith(" T extension_library_init")));
}

TEST(Binary, NeedsOnlyTheCLibrary) {
  // Its dynamic loader is part of it, and a sanitized build needs its sanitizers.
  EXPECT_THAT(inspect("readelf -d '" LIBRARY_PATH "' | grep NEEDED"),
              Each(ContainsRegex("\\[(libc|ld-linux-x86-64|lib(a|ub|t)san)\\.so")));
}

TEST(Binary, IsUnmappedInSilenceEvenAfterAFailure) {
  Rig rig;
  rig.journal.withhold("classdb_get_method_bind");
  rig.bring_up({1, 2});
  ASSERT_THAT(take_reports(rig.engine), SizeIs(2));
  ASSERT_TRUE(rig.is_mapped());

  rig.unload();
  EXPECT_FALSE(rig.is_mapped());
  EXPECT_THAT(rig.journal.take_calls(), IsEmpty());
}

}  // namespace
}  // namespace tumblewick::test

/*
 * Checks that refuse_legacy_loader lets a record pass when just one of its first two words fits
 * 4.0, as in 4.1 and 3.0.
 */
#include "binding/version.h"

#include "tests/support/internals.h"

namespace tumblewick::test {
namespace {

TEST(Version, ALegacyLoaderTakesBothWordsToMatch) {
  for (engine::Version head : {engine::Version{4, 1, 999, ""}, {3, 0, 999, ""}}) {
    const auto argument = reinterpret_cast<engine::GetProcAddress>(&head);
    EXPECT_EQ(failure_of([&] { refuse_legacy_loader(argument); }), "(no failure)");
  }
}

}  // namespace
}  // namespace tumblewick::test

/*
 * Checks how a failure's payload becomes error reports, and how an error is printed while no
 * engine is known. The payload tests run inside with_engine and read the result back with
 * take_reports; the last one captures the process's own output instead.
 */
#include "binding/report.h"

#include "tests/support/internals.h"

namespace tumblewick::test {
namespace {

using namespace testing;
using namespace std::string_literals;

TEST(Report, ShapesATextByItsLineFeeds) {
  struct Case {
    const char* text;
    const char* message;
    int site_line;
  };
  with_engine([](host::Engine& engine) {
    // Without a line feed the text follows the heading after two spaces, even when empty. With one
    // it starts below, and a final line feed still yields an indented empty line.
    for (const Case& c : {Case{"one line", "Panic msg:  one line", 103},
                          {"", "Panic msg:  ", 103},
                          {"one\r\ntwo\n\nfour", "Panic msg:\n  one\r\n  two\n  \n  four", 101},
                          {"ends\n", "Panic msg:\n  ends\n  ", 101}}) {
      report_failure_payload(c.text);
      report_failure_payload(std::string(c.text));
      const auto expected = IsReport(c.message, c.site_line);
      EXPECT_THAT(take_reports(engine), ElementsAre(expected, expected));
    }
  });
}

TEST(Report, NamesOnlyTheTypeOfAnyOtherValueAndThenDestroysIt) {
  with_engine([](host::Engine& engine) {
    const auto value = std::make_shared<int>();
    report_failure_payload(OpaqueValue{1});
    report_failure_payload(OpaqueValue{2});
    report_failure_payload(OpaqueValue{value});
    // Back at 1, the count shows that the payload's copy was destroyed.
    EXPECT_EQ(value.use_count(), 1);

    const auto reports = take_reports(engine);
    ASSERT_THAT(reports, SizeIs(3));
    EXPECT_THAT(reports, Each(IsReport(MatchesRegex("The failure .* [0-9]{30,39} }"), 91)));
    EXPECT_EQ(reports[0].description, reports[1].description);
    EXPECT_NE(reports[0].description, reports[2].description);
  });
}

TEST(Report, WritesEveryByteToStandardErrorBeforeTheEngineIsKnown) {
  EXPECT_THAT(capture([] {
                // The s suffix keeps the length, so the text runs past its zero byte.
                report_error("a\0b"s, {"site.cpp", 1});
              }),
              FieldsAre("", "[print_error] a\0b\n"s));
}

}  // namespace
}  // namespace tumblewick::test

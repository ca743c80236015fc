// Matchers for the reports that reach the stand-in engine's error printer.
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/engine.h"

namespace tumblewick::host {

inline void PrintTo(const Report& report, std::ostream* out) {
  *out << report.file << ":" << report.line << ": " << report.description;
}

}  // namespace tumblewick::host

namespace tumblewick::test {

using TextMatcher = testing::Matcher<std::string>;

inline std::vector<host::Report> take_reports(host::Engine& engine) {
  return std::exchange(engine.reports, {});
}

inline testing::Matcher<host::Report> IsReport(const TextMatcher& description, int line,
                                               const char* file = "src/binding/report.cpp") {
  return testing::FieldsAre(description, "<function unset>", file, line, 0);
}

// The two reports of a caught failure whose text is one line.
inline testing::Matcher<std::vector<host::Report>> IsFailure(const std::string& context,
                                                             const std::string& text_pattern) {
  const std::string location = "A function .* failed in src/[a-z_/]+\\.(cpp|h) at line [0-9]+";
  return testing::ElementsAre(
      IsReport(testing::MatchesRegex(location + "\\. Context: " + context), 155),
      IsReport(testing::MatchesRegex("Panic msg:  " + text_pattern), 103));
}

}  // namespace tumblewick::test

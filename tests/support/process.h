// Helpers for what a test can only see from outside the process: its streams and its end.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#define EXPECT_ABORT(statement, standard_error) \
  EXPECT_EXIT(statement, testing::KilledBySignal(SIGABRT), standard_error)

namespace tumblewick::test {

// Ends the standard error of a process in which a failure went uncaught.
inline const std::string kFatalLine = "\ntumblewick: fatal error: [^\n]*\n$";

struct Output {
  std::string out;
  std::string err;
};

Output capture(const auto& body) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  body();
  return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Ends a child process with the verdict of its expectations. Not _exit: the leak check must run.
[[noreturn]] inline void exit_with_verdict() { std::exit(testing::Test::HasFailure() ? 1 : 0); }

// For a body that changes the library's statics for good.
void in_child_process(const auto& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    body();
    exit_with_verdict();
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0) << "the child process failed";
}

}  // namespace tumblewick::test

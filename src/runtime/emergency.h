// Output for when things have already gone wrong: it neither allocates nor fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runtime/text.h"

namespace tumblewick {

// Keeps standard error to itself while it lives, so that two threads' lines do not mix.
class EmergencySink {
 public:
  EmergencySink() { flockfile(stream_); }
  EmergencySink(const EmergencySink&) = delete;
  EmergencySink& operator=(const EmergencySink&) = delete;
  ~EmergencySink() {
    std::fflush(stream_);
    funlockfile(stream_);
  }

  void append(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream_); }

 private:
  std::FILE* stream_ = stderr;
};

[[noreturn]] void abort_with_line(const auto&... pieces) {
  {
    EmergencySink sink;
    format_into(sink, pieces..., "\n");
  }
  std::abort();
}

}  // namespace tumblewick

/*
 * Writes text to the C standard streams through one helper that flushes after each write. Standard
 * error and explicit flushes turn an error into a failure carrying the errno text; standard output
 * drops it.
 */
#include "runtime/streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tumblewick {
namespace {

// Flushed at once, because an abort would lose whatever is still buffered.
bool print(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// Nothing may run between the failing stream call and this one, since errno could change.
[[noreturn]] void fail_with_errno(std::string_view action, SourcePosition position = here()) {
  fail(format_text(action, ": ", std::strerror(errno)), position);
}

}  // namespace

void print_to_stdout(std::string_view text) { print(stdout, text); }

void print_to_stderr(std::string_view text) {
  if (!print(stderr, text)) fail_with_errno("write to stderr");
}

void flush_stdout(SourcePosition position) {
  if (std::fflush(stdout) != 0) fail_with_errno("flush stdout", position);
}

}  // namespace tumblewick

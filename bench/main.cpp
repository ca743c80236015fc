// Measures the built library on the stand-in engine, with the engine's recording off.

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/editor.h"

namespace tumblewick::host {
namespace {

const std::string kClass = "MyEditorPluginBase";

void create_and_free(Engine& engine, int pairs) {
  for (int i = 0; i < pairs; ++i) engine.free(engine.create(kClass));
}

void fill(Engine& engine, int alive) {
  for (int i = 0; i < alive; ++i) engine.create(kClass);
}

// Other work on the machine only ever adds time, so the fastest run is the truest.
double fastest_nanoseconds(int runs, const auto& timed, const auto& afterwards) {
  auto fastest = std::chrono::nanoseconds::max();
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    timed();
    fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    afterwards();
  }
  return static_cast<double>(fastest.count());
}

void start(Editor& editor) {
  if (editor.load() == 0) throw std::runtime_error("the library did not load");
  editor.initialize({0, 1, 2, 3});
}

void print_times(Editor& editor) {
  const double load = fastest_nanoseconds(
      200, [&] { start(editor); }, [&] { editor.quit(); });
  std::fprintf(stderr, "dlopen through all four levels: %.0f us\n", load / 1000);

  constexpr int kPairs = 10'000;
  for (const int alive : {1'000, 1'000'000}) {
    start(editor);
    fill(editor.engine, alive);
    const double time = fastest_nanoseconds(
        200, [&] { create_and_free(editor.engine, kPairs); }, [] {});
    std::fprintf(stderr, "create plus free with %d alive, stand-in included: %.0f ns\n", alive,
                 time / kPairs);
    editor.quit();
  }
}

// For callgrind, started with its instrumentation off.
void run_counted(Editor& editor, int pairs, int alive) {
  start(editor);
  fill(editor.engine, alive);
  create_and_free(editor.engine, 1);
  CALLGRIND_START_INSTRUMENTATION;
  create_and_free(editor.engine, pairs);
  CALLGRIND_STOP_INSTRUMENTATION;
  editor.quit();
}

}  // namespace
}  // namespace tumblewick::host

// Results go to standard error, away from the banner that each load prints.
int main(int argc, char** argv) try {
  using namespace tumblewick::host;
  if (argc != 2 && argc != 4)
    throw std::runtime_error("usage: tumblewick-bench LIBRARY [PAIRS ALIVE]");
  Editor editor(argv[1]);
  editor.engine.journal.recording = false;
  if (argc == 2) {
    print_times(editor);
  } else {
    run_counted(editor, std::stoi(argv[2]), std::stoi(argv[3]));
  }
  if (!editor.engine.reports.empty() || !editor.engine.journal.take_errors().empty()) {
    throw std::runtime_error("the run was not clean, so its figures mean nothing");
  }
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}

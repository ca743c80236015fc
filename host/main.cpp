// Takes the built library through one editor run and tells what happened.

#include <array>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "host/editor.h"

namespace tumblewick::host {
namespace {

struct Milestone {
  std::string_view function;
  std::string_view caption;
};

// The calls worth showing; lookups and string handling would drown them.
constexpr std::array<Milestone, 8> kMilestones = {{
    {"initialize", "  level up:           "},
    {"deinitialize", "  level down:         "},
    {"classdb_register_extension_class", "  class registered:   "},
    {"classdb_unregister_extension_class", "  class unregistered: "},
    {"editor_add_plugin", "  plugin added:       "},
    {"editor_remove_plugin", "  plugin removed:     "},
    {"object_set_instance", "  instance created:   "},
    {"free", "  instance freed:     "},
}};

// Prints a call only if its whole function name equals a milestone's, so `free` does not match a
// longer name that starts the same way.
void show_milestone(std::string_view call) {
  const std::size_t open = call.find('(');
  for (const auto& [function, caption] : kMilestones) {
    if (call.substr(0, open) == function) {
      // Cuts out what stands between the parentheses. For `editor_add_plugin(MyEditorPluginBase)`,
      // `open` is 17 and the size 37, so 18 characters from position 18 are printed.
      std::cout << caption << call.substr(open + 1, call.size() - open - 2) << '\n';
    }
  }
}

bool run(const std::string& library_path) {
  Editor editor(library_path);
  Engine& engine = editor.engine;
  // Set before the project opens, or the milestones of the load would go by unseen.
  engine.journal.on_call = show_milestone;

  std::cout << "The stand-in editor opens a project.\n";
  if (!editor.open_project()) return false;
  std::cout << "The add-on is removed while the editor runs.\n";
  editor.remove_addon();
  if (!editor.is_mapped()) std::cout << "  library unmapped\n";

  // Taken after the removal, so that errors from unloading the library count too. Taking them
  // empties the journal's list, so the count and the result below must use this copy.
  const auto errors = engine.journal.take_errors();
  for (const Report& report : engine.reports) std::cout << "report: " << report.description << '\n';
  for (const std::string& error : errors) std::cout << "engine error: " << error << '\n';
  std::cout << engine.reports.size() << " error reports, " << errors.size() << " engine errors.\n";
  // One report or one engine error is enough to make the run fail, which `main` turns into exit
  // status 1.
  return engine.reports.empty() && errors.empty();
}

}  // namespace
}  // namespace tumblewick::host

// The handler covers the whole body, so an exception out of `run` ends as a message and status 1.
// Status 2 is kept for a wrong argument count.
int main(int argc, char** argv) try {
  if (argc != 2) {
    std::cerr << "usage: tumblewick-host LIBRARY\n";
    return 2;
  }
  return tumblewick::host::run(argv[1]) ? 0 : 1;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}

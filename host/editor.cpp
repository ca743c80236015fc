/*
 * Takes the library through the life it has in an editor: dlopen, the entry, the levels one by
 * one, plugin instances, then back down and dlclose. The entry is given `record`, whose callbacks
 * initialize() and deinitialize() call, so load() must come first. The starting and ending methods
 * string these steps together in different orders, and the engine's journal receives both the
 * steps and the errors.
 */
#include "host/editor.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tumblewick::host {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kDeepBind = 0;
#else
constexpr int kDeepBind = RTLD_DEEPBIND;
#endif

}  // namespace

// canonical() throws if the file is missing. It gives an absolute path without links, which
// is_mapped() needs, since the kernel lists mappings that way.
Editor::Editor(const std::string& library_path, SymbolBinding binding)
    : path_(std::filesystem::canonical(library_path)),
      open_flags_(RTLD_NOW | (binding == SymbolBinding::Deep ? kDeepBind : 0)) {}

engine::Bool Editor::load(engine::GetProcAddress lookup) {
  handle_ = dlopen(path_.c_str(), open_flags_);
  void* entry = handle_ == nullptr ? nullptr : dlsym(handle_, "extension_library_init");
  if (entry == nullptr) throw std::runtime_error(dlerror());
  engine.journal.record("entry");
  return reinterpret_cast<engine::Entry>(entry)(lookup, engine.library, &record);
}

void Editor::unload() {
  if (handle_ == nullptr) return;
  // The handle is cleared before closing, so a second unload() does nothing.
  dlclose(std::exchange(handle_, nullptr));
  if (is_mapped()) engine.journal.error("the library is still mapped after dlclose");
  engine.audit_leftovers();
}

bool Editor::is_mapped() const {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.ends_with(path_)) return true;
  }
  return false;
}

void Editor::initialize(std::initializer_list<std::uint32_t> levels) {
  for (const std::uint32_t level : levels) {
    engine.journal.record("initialize", {std::to_string(level)});
    record.initialize(record.user_data, level);
  }
}

void Editor::deinitialize(std::initializer_list<std::uint32_t> levels) {
  for (const std::uint32_t level : levels) {
    engine.journal.record("deinitialize", {std::to_string(level)});
    record.deinitialize(record.user_data, level);
  }
}

bool Editor::start(std::initializer_list<std::uint32_t> levels) {
  if (load() == 0) return false;
  initialize(levels);
  engine.create_waiting_plugins();
  return true;
}

bool Editor::open_project() {
  engine.creates_plugins_at_once = false;
  if (!start({0, 1, 2, 3})) return false;
  // The editor may make a second instance for its own purposes.
  for (const auto& plugin : engine.plugins) engine.free(engine.create(plugin.first));
  return true;
}

bool Editor::discover_addon() {
  engine.creates_plugins_at_once = true;
  return start({2, 3});
}

bool Editor::discover_addon_in_newer_editor() {
  engine.creates_plugins_at_once = false;
  engine.class_text = U"EditorPlugin";
  return start({0, 1, 2, 3});
}

void Editor::quit() {
  // Instances go first, because freeing them calls into the library, which must still be
  // initialized and mapped.
  engine.free_all_instances();
  remove_addon();
}

void Editor::remove_addon() {
  deinitialize({3, 2, 1, 0});
  unload();
}

}  // namespace tumblewick::host

// Opens the built library and drives it as an editor does: only through the entry and the callbacks
// that the library hands out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/abi.h"
#include "host/engine.h"

namespace tumblewick::host {

// The engine binds deeply: the library then finds malloc in the C library and not in its host. The
// sanitizers cannot work that way, so under them the binding is always shallow.
enum class SymbolBinding { Deep, Shallow };

class Editor {
 public:
  explicit Editor(const std::string& library_path, SymbolBinding binding = SymbolBinding::Deep);

  Engine engine;
  engine::InitializationRecord record{};

  // Opens the library, or throws, and answers what its entry does.
  engine::Bool load(engine::GetProcAddress lookup = get_proc_address);
  // Closes it, if it is open, and has the engine audit what it left behind.
  void unload();
  bool is_mapped() const;

  void initialize(std::initializer_list<std::uint32_t> levels);
  void deinitialize(std::initializer_list<std::uint32_t> levels);

  // The ways in which an editor starts the library. Each answers whether it loaded.
  bool open_project();
  bool discover_addon();
  bool discover_addon_in_newer_editor();

  // The ways in which it ends the library. Both unload it.
  void quit();
  void remove_addon();

 private:
  bool start(std::initializer_list<std::uint32_t> levels);

  std::string path_;
  int open_flags_;
  void* handle_ = nullptr;
};

}  // namespace tumblewick::host

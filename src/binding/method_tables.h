// The engine's class methods, one table for each level that brings classes into being.
#pragma once

#include "engine/abi.h"

namespace tumblewick {

struct ServersMethodTable {
  const engine::MethodBind* audio_server_get_bus_count;
};

struct SceneMethodTable {
  const engine::MethodBind* object_get_class;
};

struct EditorMethodTable {
  const engine::MethodBind* editor_plugin_update_overlays;
};

// A table's entries are null until it has loaded, which the engine may never ask for.
struct MethodTables {
  ServersMethodTable servers;
  SceneMethodTable scene;
  EditorMethodTable editor;
};

inline constinit MethodTables method_tables{};

// A method that the engine does not have is a failure.
ServersMethodTable load_servers_method_table();
SceneMethodTable load_scene_method_table();
EditorMethodTable load_editor_method_table();

}  // namespace tumblewick

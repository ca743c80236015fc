// The work of a level: registering its classes with the engine, and taking them back.
//
// Overlapping calls fail instead of waiting. After a failure in the middle of registering, the
// library cannot know what the engine holds, and every later call fails too.
#pragma once

#include "binding/level.h"

namespace tumblewick {

// Loads the level's method table, then registers the level's classes.
void initialize_binding_level(InitializationLevel level);

// Unregisters what the level registered, last first. Harmless for a level that never came up.
void deinitialize_binding_level(InitializationLevel level);

}  // namespace tumblewick

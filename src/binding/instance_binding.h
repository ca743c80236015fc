// The callbacks that the engine wants with an instance binding, and may call on any thread. They
// have nothing to do: the binding is the Storage block, which the class's own callbacks manage.
#pragma once

#include "engine/abi.h"

namespace tumblewick {

inline void* binding_create_callback(void* /*token*/, engine::Object* /*object*/) noexcept {
  return nullptr;
}

inline void binding_free_callback(void* /*token*/, engine::Object* /*object*/,
                                  void* /*binding*/) noexcept {}

inline engine::Bool binding_reference_callback(void* /*token*/, void* /*binding*/,
                                               engine::Bool /*increment*/) noexcept {
  return 1;
}

inline engine::InstanceBindingCallbacks make_binding_callbacks() {
  return {binding_create_callback, binding_free_callback, binding_reference_callback};
}

}  // namespace tumblewick

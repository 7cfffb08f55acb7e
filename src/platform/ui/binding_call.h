// Carrying out an OperationBinding (reflection.h) through the type registry.
#pragma once

#include <string>

#include "platform/scene/reflection.h"

namespace kv::ui {

// Calls the bound operation on the first component of the bound type on the target.
// An empty binding does nothing. A binding that cannot be called (target gone, no such
// component, type or operation, wrong argument) is logged once per `site` and nothing
// runs; `site` names the caller ("Canvas/Pause:Button.onClick").
void callBinding(const OperationBinding& binding, const std::string& site);

}  // namespace kv::ui

// The player's input and control bindings of this run: the app's once installed, built-in ones
// (nothing pressed, the game's own bindings) until then.
#include "platform/core/current.h"

#include "platform/input/controls.h"
#include "platform/input/input.h"

namespace kv {
namespace {

Input builtInInput;
Input* currentInput = nullptr;
Controls builtInControls;
Controls* currentControls = nullptr;

}  // namespace

Input& input() {
    return currentInput ? *currentInput : builtInInput;
}
void setInput(Input* input) {
    currentInput = input;
}

Controls& controls() {
    return currentControls ? *currentControls : builtInControls;
}
void setControls(Controls* controls) {
    currentControls = controls;
}

}  // namespace kv

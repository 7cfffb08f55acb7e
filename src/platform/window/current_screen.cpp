// The screen of this run, installed by the app's platform (or a test).
#include "platform/core/current.h"

#include <stdexcept>

#include "platform/window/screen.h"

namespace kv {
namespace {

Screen* currentScreen = nullptr;

}  // namespace

Screen& screen() {
    if (!currentScreen)
        throw std::logic_error(
            "kv::screen() used before a screen exists: the app (or test) must call kv::setScreen() "
            "with its platform's screen");
    return *currentScreen;
}
void setScreen(Screen* screen) {
    currentScreen = screen;
}
bool hasScreen() {
    return currentScreen != nullptr;
}

}  // namespace kv

#include "platform/core/current.h"

#include <stdexcept>

#include "platform/audio/null_audio.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

namespace kv {
namespace {

World* currentWorld = nullptr;
KeyStore* currentStore = nullptr;
NullAudio builtInAudio;
Audio* currentAudio = nullptr;
Input builtInInput;
Input* currentInput = nullptr;
Screen* currentScreen = nullptr;

}  // namespace

World& world() {
    if (!currentWorld) throw std::logic_error("kv::world() used while no engine exists");
    return *currentWorld;
}
bool hasWorld() {
    return currentWorld != nullptr;
}
void setCurrentWorld(World* world) {
    currentWorld = world;
}
GameTime& time() {
    return world().time();
}
PhysicsWorld* physicsWorld() {
    return currentWorld ? currentWorld->physics() : nullptr;
}

KeyStore& store() {
    if (!currentStore) throw std::logic_error("no saved-keys store installed");
    return *currentStore;
}
void setStore(KeyStore* store) {
    currentStore = store;
}

Audio& audio() {
    return currentAudio ? *currentAudio : builtInAudio;
}
void setAudio(Audio* audio) {
    currentAudio = audio;
}

Input& input() {
    return currentInput ? *currentInput : builtInInput;
}
void setInput(Input* input) {
    currentInput = input;
}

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

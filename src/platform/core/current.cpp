/*
 * Holds the run's current world, store, audio, input, screen and services as plain pointers behind
 * getter and setter functions. A getter whose pointer is null either throws, where nothing can
 * stand in, or returns a built-in object. Setters only store the pointer: the installer keeps
 * ownership and must install another or null before its object dies.
 */
#include "platform/core/current.h"

#include <stdexcept>

#include "platform/audio/null_audio.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/services/off_services.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"

namespace kv {
namespace {

World* currentWorld = nullptr;
KeyStore* currentStore = nullptr;
// Each built-in lives as long as the program and keeps its state while another object is
// installed, so a return to it is not a reset.
NullAudio builtInAudio;
Audio* currentAudio = nullptr;
Input builtInInput;
Input* currentInput = nullptr;
Controls builtInControls;
Controls* currentControls = nullptr;
Screen* currentScreen = nullptr;
OffAdNetwork builtInAdNetwork;
AdNetwork* currentAdNetwork = nullptr;
OffVideoAds builtInVideoAds;
VideoAds* currentVideoAds = nullptr;
OffAnalytics builtInAnalytics;
Analytics* currentAnalytics = nullptr;
OfflineDevice builtInDevice;
Device* currentDevice = nullptr;
NoShare builtInShare;
Share* currentShare = nullptr;

}  // namespace

// Throws rather than returning null, so code that may run with no engine asks hasWorld() first.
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
// Goes through world(), so it throws too when no engine exists.
GameTime& time() {
    return world().time();
}
// Unlike world(), gives null instead of throwing, so callers must check the result.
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

// The choice is made on each call: a reference kept from before setAudio() still names the earlier
// object. The same goes for the other getters here.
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

Controls& controls() {
    return currentControls ? *currentControls : builtInControls;
}
void setControls(Controls* controls) {
    currentControls = controls;
}

// No built-in screen exists to fall back on, so hasScreen() is the way to ask without risking the
// exception.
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

AdNetwork& adNetwork() {
    return currentAdNetwork ? *currentAdNetwork : builtInAdNetwork;
}
void setAdNetwork(AdNetwork* network) {
    currentAdNetwork = network;
}
VideoAds& videoAds() {
    return currentVideoAds ? *currentVideoAds : builtInVideoAds;
}
void setVideoAds(VideoAds* videos) {
    currentVideoAds = videos;
}
Analytics& analytics() {
    return currentAnalytics ? *currentAnalytics : builtInAnalytics;
}
void setAnalytics(Analytics* analytics) {
    currentAnalytics = analytics;
}
Device& device() {
    return currentDevice ? *currentDevice : builtInDevice;
}
void setDevice(Device* device) {
    currentDevice = device;
}
Share& share() {
    return currentShare ? *currentShare : builtInShare;
}
void setShare(Share* share) {
    currentShare = share;
}

}  // namespace kv

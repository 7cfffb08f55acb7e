// The running game, reached from anywhere.
//
// The game's behaviours are written against class-wide state: any entry point may
// look up an object (world().find), read the clock (time()), read and write saved
// keys (store()), play a sound (audio()), read the player's input (input()), ask
// about the window (screen()) or use the device's services (adverts, analytics,
// the device itself, sharing) without being handed any of them, as the game's
// design has them do. Exactly one of each serves a run, so they are all declared
// here, and nowhere else: engine code that is handed what it needs (a World&, a
// GameObject&) uses that instead.
//
// This header names the parts' types only, so the bottom part of the core depends on
// none of them: each part defines its own accessors, with its built-in default, in its
// current_<name>.cpp (scene/current_world.cpp, audio/current_audio.cpp, ...), and code
// that uses what one returns includes that part's header.
//
// The engine installs the world while it exists; the app installs the store, audio,
// input, controls, screen and services (a test installs its own).
#pragma once

namespace kv {

class AdNetwork;
class Controls;
class Analytics;
class Audio;
class Device;
class Input;
class KeyStore;
class PhysicsWorld;
class Screen;
class Share;
class VideoAds;
class World;
struct GameTime;

// The world of the running engine. Reading it when no engine exists is an error.
World& world();
bool hasWorld();
void setCurrentWorld(World* world);
// The world's clock.
GameTime& time();
// The physics world of the current scene; null with no engine or no physics backend.
PhysicsWorld* physicsWorld();

// The saved-keys store of this run. Reading it before setStore() is an error.
KeyStore& store();
void setStore(KeyStore* store);

// Before setAudio() (and after setAudio(nullptr)) a built-in silent audio is current.
Audio& audio();
void setAudio(Audio* audio);

// Before setInput() (and after setInput(nullptr)) a built-in Input is current, so
// code that is fed nothing reads nothing pressed.
Input& input();
void setInput(Input* input);

// The player's control bindings, which turn the keyboard and gamepads into the game's keys. Before
// setControls() a built-in set with the game's own bindings is current.
Controls& controls();
void setControls(Controls* controls);

// Reading the screen before setScreen() is an error that names the fix.
Screen& screen();
void setScreen(Screen* screen);
bool hasScreen();

// The device's services. Until the app installs its own, the built-in ones of a
// run with adverts and analytics off are current (platform/services/off_services.h).
AdNetwork& adNetwork();
void setAdNetwork(AdNetwork* network);
VideoAds& videoAds();
void setVideoAds(VideoAds* videos);
Analytics& analytics();
void setAnalytics(Analytics* analytics);
Device& device();
void setDevice(Device* device);
Share& share();
void setShare(Share* share);

}  // namespace kv

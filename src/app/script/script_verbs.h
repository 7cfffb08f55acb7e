// The verbs of automation scripts, one table entry each: the name, the arguments it
// takes, a check made when the script is read, and what it does when it runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace kv {
class AutomatedAdverts;
class AutomatedAnalytics;
class AutomatedDevice;
class Engine;
}  // namespace kv

namespace korvane {

struct ScriptCommand;

// The simulated services a script checks and drives; absent ones make their
// commands fail with a message saying so.
struct ScriptServices {
    kv::AutomatedAdverts* adverts = nullptr;
    kv::AutomatedDevice* device = nullptr;
    kv::AutomatedAnalytics* analytics = nullptr;
};

// One argument a verb takes. The script reader checks and converts it once, so a verb
// finds its arguments ready. Only the last argument may take more than one word.
struct ScriptParameter {
    enum Kind {
        word,          // one word
        number,        // one word that is a number
        integer,       // one word that is a whole number
        duration,      // a number of seconds, not below zero
        count,         // a whole number, not below zero
        button,        // a button's name, and the argument its binding passes if it has one
        text,          // the rest of the line as written, perhaps empty
        nonEmptyText,  // the rest of the line as written, at least one word
    };
    const char* name;  // as the usage shows it: KEY, SECONDS
    Kind kind;
};

// What a verb did on one call before a frame.
enum class ScriptStep {
    done,            // finished; the next command runs now
    again,           // runs again before the next frame (a wait, a pointer step)
    doneAfterFrame,  // fed input: finished once the next frame has run, so the line after
                     // it sees what it did
};

// What the verbs share while a script runs: the data folder (screenshots go into its
// screenshots folder), what a command in progress keeps between frames, and why the
// command failed.
struct ScriptContext {
    std::filesystem::path dataFolder;
    ScriptServices services;
    std::optional<std::string> failure;
    // A wait in progress and how long it still waits.
    bool waiting = false;
    double waitUntil = 0;
    long framesLeft = 0;
    int pointerStep = 0;  // a click: 0 not started, 1 pointer down (up before the next frame)
    kv::Vec2 clickPoint{0, 0};
    std::map<std::string, int> heldPointers;  // press/release: button name -> touch id
    int nextPointer = 10;
    // A command waiting on the advert services, which keep real time: when it gives up.
    std::optional<std::chrono::steady_clock::time_point> realDeadline;

    // Ends the script: the failed expectation or command, with its expected and actual values.
    void fail(std::string what) { failure = std::move(what); }
};

struct ScriptVerb {
    const char* name;
    std::vector<ScriptParameter> parameters;
    ScriptStep (*run)(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
    // Made when the script is read, after the arguments: what is wrong, or empty.
    std::string (*check)(const ScriptCommand& c) = nullptr;
};

// The verb of that name, or null.
const ScriptVerb* findScriptVerb(const std::string& name);

// The verbs on the simulated services (script_service_verbs.cpp), for the table.
ScriptStep setOnline(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep expectEvent(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep expectEventCount(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep expectAdvert(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep expectInterstitialReady(const ScriptCommand& c, kv::Engine& engine,
                                   ScriptContext& context);
ScriptStep expectNoAdvert(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep closeAdvert(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep skipVideo(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
ScriptStep expectOpened(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context);
std::string onOrOff(const ScriptCommand& c);
std::string eventParameters(const ScriptCommand& c);
std::string advertKind(const ScriptCommand& c);

}  // namespace korvane

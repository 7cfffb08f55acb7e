// Automation scripts: plain text, one command a line, run against the live game
// between frames. See docs/automation.md for the commands.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace kv {

class Engine;
class GameObject;

struct ScriptCommand {
    int line = 0;
    std::string text;  // the line as written, for messages
    std::string verb;
    std::vector<std::string> args;  // words; `rest` is everything after the verb
    std::string rest;
};

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and checks a whole script before anything runs. Throws ScriptError naming file and line.
std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& fileName);

class ScriptRunner {
  public:
    enum class State { running, finished, failed };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                 std::filesystem::path screenshotFolder);
    // Runs the commands due before the next frame; stops at the first that waits.
    State beforeFrame(Engine& engine);
    // The failed expectation or command, with its line, expected and actual values.
    const std::string& failure() const { return failure_; }

  private:
    // Runs one command; false when it needs the game to run first (a wait, a pointer step).
    bool run(const ScriptCommand& c, Engine& engine);
    void fail(const ScriptCommand& c, const std::string& what);
    GameObject* object(const ScriptCommand& c, const std::string& name, Engine& engine);
    GameObject* button(const ScriptCommand& c, const std::vector<std::string>& words,
                       const char* event, Engine& engine);
    void expectField(const ScriptCommand& c, Engine& engine);

    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    std::filesystem::path screenshotFolder_;
    size_t next_ = 0;
    State state_ = State::running;
    std::string failure_;
    // The command in progress and how long it still waits.
    bool waiting_ = false;
    double waitUntil_ = 0;
    long framesLeft_ = 0;
    bool inputSent_ = false;  // the command fed input and waits for one frame to run
    int pointerStep_ = 0;     // a click: 0 not started, 1 pointer down (up before the next frame)
    std::map<std::string, int> heldPointers_;  // press/release: button name -> touch id
    Vec2 clickPoint_{0, 0};
    int nextPointer_ = 10;
};

}  // namespace kv

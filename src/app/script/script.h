// Automation scripts: plain text, one command a line, run against the live game
// between frames. See docs/automation.md for the commands and script_verbs.cpp for
// what each does.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/script/script_verbs.h"

namespace kv {
class Engine;
}  // namespace kv

namespace korvane {

// An argument as its verb's parameter read it.
struct ScriptArgument {
    std::vector<std::string> words;  // the words it took
    std::string text;   // as written; one that may take several words runs to the line's end
    double number = 0;  // the value of a number or duration
    int integer = 0;    // the value of an integer or count
};

struct ScriptCommand {
    int line = 0;
    std::string text;  // the line as written, for messages
    const ScriptVerb* verb = nullptr;
    std::string rest;                  // everything after the verb, as written
    std::vector<ScriptArgument> args;  // one for each of the verb's parameters
};

class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and checks a whole script before anything runs. Throws ScriptError naming file and line.
std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& fileName);

// A word of a script as a number: the whole word must be one, and its value one the
// game holds exactly enough (a float's range, a 32-bit whole number).
std::optional<double> scriptNumber(const std::string& word);
std::optional<int> scriptInteger(const std::string& word);
// Whether the word is written as a number at all, in range or not.
bool writtenAsNumber(const std::string& word);
bool writtenAsInteger(const std::string& word);
// Why a word written as a number is refused.
inline constexpr const char* outOfFloatRange =
    "out of range (a number is finite and at most 3.4e38 in size, as a float holds) in";
inline constexpr const char* outOfIntRange =
    "out of range (a whole number is from -2147483648 to 2147483647, as a saved key holds) in";

class ScriptRunner {
  public:
    enum class State { running, finished, failed };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                 std::filesystem::path dataFolder);
    // The simulated services the script's service commands check and drive.
    void useServices(const ScriptServices& services) { context_.services = services; }
    // Runs the commands due before the next frame; stops at the first that waits.
    State beforeFrame(kv::Engine& engine);
    // The failed expectation or command, with its line, expected and actual values.
    const std::string& failure() const { return failure_; }

  private:
    // Runs one command; false when it needs the game to run first (a wait, a pointer step).
    bool run(const ScriptCommand& c, kv::Engine& engine);

    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    size_t next_ = 0;
    State state_ = State::running;
    std::string failure_;
    bool inputSent_ = false;  // the command fed input and waits for one frame to run
    ScriptContext context_;
};

}  // namespace korvane

// The player's controls: which keys and gamepad inputs drive each of the game's actions.
//
// Every action stands for one key the scenes' KeyBindings and readers already react to (its
// "game key": throttle is "Up", pause is "Escape"), so whatever drives an action reaches the game
// as that key, and on-screen buttons, scripts and ride files keep one path (controls.h).
//
// A binding is a key name of kv::Input ("Up", "W", "Space") or a gamepad input written "pad:NAME"
// ("pad:right-trigger", "pad:dpad-left", "pad:left-stick-left", "pad:start", "pad:a").
// Names compare without regard to case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class Action { throttle, brake, leanBack, leanForward, pause, restart, resume };
constexpr std::size_t actionCount = 7;

struct ActionInfo {
    Action action;
    std::string_view name;     // as written in config files: "lean-back"
    std::string_view gameKey;  // the key the game reacts to: "Left"
    std::string_view label;    // as shown to the player: "Lean back"
};
const std::array<ActionInfo, actionCount>& actionTable();
const ActionInfo& actionInfo(Action action);
std::optional<Action> actionNamed(std::string_view name);
// "throttle, brake, ..." for error messages.
std::string actionNames();

// Gamepad inputs: the buttons, and the sticks' and triggers' directions, each pressed or not.
enum class PadInput {
    a,
    b,
    x,
    y,
    back,
    start,
    leftShoulder,
    rightShoulder,
    leftStickPress,
    rightStickPress,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
    leftTrigger,
    rightTrigger,
    leftStickLeft,
    leftStickRight,
    leftStickUp,
    leftStickDown,
    rightStickLeft,
    rightStickRight,
    rightStickUp,
    rightStickDown
};
// Without the "pad:" prefix: "right-trigger".
std::string_view padInputName(PadInput input);
std::optional<PadInput> padInputNamed(std::string_view name);

constexpr std::string_view padPrefix = "pad:";
bool isPadBinding(std::string_view binding);
// Why `binding` is no binding ("unknown key name", "unknown gamepad input"), or nothing.
std::optional<std::string> bindingProblem(std::string_view binding);
// Whether two bindings name the same key or gamepad input.
bool sameBinding(std::string_view a, std::string_view b);

// The bindings of each action, in the order of actionTable().
struct ControlMap {
    std::array<std::vector<std::string>, actionCount> bindings;

    std::vector<std::string>& of(Action action) { return bindings[std::size_t(action)]; }
    const std::vector<std::string>& of(Action action) const {
        return bindings[std::size_t(action)];
    }
    // The action `binding` drives, if any.
    std::optional<Action> actionOf(std::string_view binding) const;
    bool operator==(const ControlMap&) const = default;
};

// The game's own: arrows and WASD, Escape or P to pause (and resume), R to restart, Return for a
// panel's main button (which restarts while riding, paused or failed: config/korvane.toml tells
// the whole rule); on a gamepad the left stick and d-pad lean, the triggers throttle and brake,
// Start pauses, A restarts and B is Return.
ControlMap defaultControls();

}  // namespace kv

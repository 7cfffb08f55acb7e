/*
 * Holds the fixed tables behind the control map and answers lookups over them by linear search. A
 * binding stays plain text throughout: its "pad:" prefix decides whether the rest is looked up
 * among the gamepad names or the whole text is taken as a key name. bindingProblem checks such
 * text, while actionOf only compares it with what a map holds. A search that finds nothing returns
 * an empty result.
 */
#include "platform/input/control_map.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/input/input.h"

namespace kv {
namespace {

// The rows must stay in the order of the Action enum, because actionInfo indexes this table by the
// enum's value.
constexpr std::array<ActionInfo, actionCount> actions{{
    {Action::throttle, "throttle", "Up", "Throttle"},
    {Action::brake, "brake", "Down", "Brake"},
    {Action::leanBack, "lean-back", "Left", "Lean back"},
    {Action::leanForward, "lean-forward", "Right", "Lean forward"},
    {Action::pause, "pause", "Escape", "Pause"},
    {Action::restart, "restart", "R", "Restart"},
    {Action::resume, "resume", "Return", "Confirm"},
}};

// A row left out would still compile: the array would be padded with an empty name paired with
// PadInput::a.
constexpr std::array<std::pair<PadInput, std::string_view>, 24> padInputs{{
    {PadInput::a, "a"},
    {PadInput::b, "b"},
    {PadInput::x, "x"},
    {PadInput::y, "y"},
    {PadInput::back, "back"},
    {PadInput::start, "start"},
    {PadInput::leftShoulder, "left-shoulder"},
    {PadInput::rightShoulder, "right-shoulder"},
    {PadInput::leftStickPress, "left-stick-press"},
    {PadInput::rightStickPress, "right-stick-press"},
    {PadInput::dpadUp, "dpad-up"},
    {PadInput::dpadDown, "dpad-down"},
    {PadInput::dpadLeft, "dpad-left"},
    {PadInput::dpadRight, "dpad-right"},
    {PadInput::leftTrigger, "left-trigger"},
    {PadInput::rightTrigger, "right-trigger"},
    {PadInput::leftStickLeft, "left-stick-left"},
    {PadInput::leftStickRight, "left-stick-right"},
    {PadInput::leftStickUp, "left-stick-up"},
    {PadInput::leftStickDown, "left-stick-down"},
    {PadInput::rightStickLeft, "right-stick-left"},
    {PadInput::rightStickRight, "right-stick-right"},
    {PadInput::rightStickUp, "right-stick-up"},
    {PadInput::rightStickDown, "right-stick-down"},
}};

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts keep negative chars out of std::tolower, where they are undefined.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::array<ActionInfo, actionCount>& actionTable() {
    return actions;
}

const ActionInfo& actionInfo(Action action) {
    return actions[std::size_t(action)];
}

// This match is exact, unlike the one for gamepad names: "lean-back" is found, "Lean-Back" is not.
std::optional<Action> actionNamed(std::string_view name) {
    for (const ActionInfo& info : actions)
        if (info.name == name) return info.action;
    return std::nullopt;
}

std::string actionNames() {
    std::string names;
    for (const ActionInfo& info : actions) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

std::string_view padInputName(PadInput input) {
    for (const auto& [pad, name] : padInputs)
        if (pad == input) return name;
    return {};
}

std::optional<PadInput> padInputNamed(std::string_view name) {
    for (const auto& [pad, padName] : padInputs)
        if (equalNoCase(padName, name)) return pad;
    return std::nullopt;
}

// Only the prefix counts, so "PAD:start" and even a bare "pad:" are gamepad bindings, whatever
// follows.
bool isPadBinding(std::string_view binding) {
    return binding.size() >= padPrefix.size() &&
           equalNoCase(binding.substr(0, padPrefix.size()), padPrefix);
}

// An empty result means the binding is valid. The prefix is tested first, so "pad:foo" gets the
// list of gamepad names and is never tried as a key.
std::optional<std::string> bindingProblem(std::string_view binding) {
    if (isPadBinding(binding)) {
        if (padInputNamed(binding.substr(padPrefix.size()))) return std::nullopt;
        std::string names;
        for (const auto& [pad, name] : padInputs)
            names += std::string(names.empty() ? "" : ", ") + std::string(name);
        return "unknown gamepad input; after \"pad:\" comes one of " + names;
    }
    if (isKnownKeyName(binding)) return std::nullopt;
    return "unknown key name; expected a key such as \"Up\", \"W\", \"Space\", \"F5\", or a "
           "gamepad input such as \"pad:right-trigger\"";
}

bool sameBinding(std::string_view a, std::string_view b) {
    return equalNoCase(a, b);
}

// If two actions hold the same binding, the one earlier in the action table wins.
std::optional<Action> ControlMap::actionOf(std::string_view binding) const {
    for (const ActionInfo& info : actions)
        for (const std::string& bound : of(info.action))
            if (sameBinding(bound, binding)) return info.action;
    return std::nullopt;
}

// Each list puts keys before gamepad inputs, the order Controls::rebind keeps. No binding appears
// under two actions.
ControlMap defaultControls() {
    ControlMap map;
    map.of(Action::throttle) = {"Up", "W", "pad:right-trigger"};
    map.of(Action::brake) = {"Down", "S", "pad:left-trigger"};
    map.of(Action::leanBack) = {"Left", "A", "pad:left-stick-left", "pad:dpad-left"};
    map.of(Action::leanForward) = {"Right", "D", "pad:left-stick-right", "pad:dpad-right"};
    map.of(Action::pause) = {"Escape", "P", "pad:start"};
    map.of(Action::restart) = {"R", "pad:a"};
    map.of(Action::resume) = {"Return", "pad:b"};
    return map;
}

}  // namespace kv

/*
 * Tracks each physical input that is down and turns it into presses and releases of game keys on
 * Input. Keys, buttons and axes all end in press and release, which share held_: press records
 * what a source does, and release undoes exactly that record, even if the bindings have changed
 * since. While a rebind is awaited, press takes the next new input for the binding instead of
 * passing it on.
 */
#include "platform/input/controls.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/input/input.h"

namespace kv {
namespace {

constexpr int keyboard = -1;

// Key sources are stored in lower case, so a key that goes down as "W" and up as "w" is still one
// entry.
std::string lowerCase(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string padBinding(PadInput input) {
    return std::string(padPrefix) + std::string(padInputName(input));
}

// The keys the game's scenes react to by themselves: a key of the game's own bindings.
bool isGameOwnedKey(std::string_view key) {
    // Built from defaultControls(), not from this object's defaults_, so defaults passed to the
    // constructor do not alter which unbound keys are swallowed.
    static const ControlMap builtIn = defaultControls();
    for (const auto& bound : builtIn.bindings)
        for (const std::string& binding : bound)
            if (!isPadBinding(binding) && sameBinding(binding, key)) return true;
    return false;
}

// A trigger has no negative side, so `negative` is empty for it.
struct AxisDirections {
    std::optional<PadInput> negative;
    PadInput positive;
};

AxisDirections directionsOf(PadAxis axis) {
    switch (axis) {
        case PadAxis::leftX:
            return {PadInput::leftStickLeft, PadInput::leftStickRight};
        case PadAxis::leftY:
            return {PadInput::leftStickUp, PadInput::leftStickDown};
        case PadAxis::rightX:
            return {PadInput::rightStickLeft, PadInput::rightStickRight};
        case PadAxis::rightY:
            return {PadInput::rightStickUp, PadInput::rightStickDown};
        case PadAxis::leftTrigger:
            return {std::nullopt, PadInput::leftTrigger};
        case PadAxis::rightTrigger:
            return {std::nullopt, PadInput::rightTrigger};
    }
    return {std::nullopt, PadInput::rightTrigger};
}

}  // namespace

// defaults_ is declared before bindings_, so it has already taken the moved map when bindings_
// copies it.
Controls::Controls(ControlMap defaults) : defaults_(std::move(defaults)), bindings_(defaults_) {}

void Controls::keyDown(std::string_view key, Input& input) {
    press({keyboard, lowerCase(key)}, key, true, input);
}

void Controls::keyUp(std::string_view key, Input& input) {
    release({keyboard, lowerCase(key)}, input);
}

void Controls::padButton(int pad, PadInput button, bool down, Input& input) {
    const std::string binding = padBinding(button);
    if (down)
        press({pad, binding}, binding, false, input);
    else
        release({pad, binding}, input);
}

void Controls::padAxis(int pad, PadAxis axis, float value, Input& input) {
    const AxisDirections directions = directionsOf(axis);
    // Each direction is judged as its own button. With x at 0.6 the right direction is pressed, at
    // 0.4 it stays held, and at 0.25 it is let go. At -0.7 the left direction sees 0.7 and the
    // right one -0.7.
    const auto follow = [&](PadInput direction, float amount) {
        const std::string binding = padBinding(direction);
        const Source source{pad, binding};
        const bool held = held_.count(source) > 0;
        if (!held && amount >= pressedFrom) press(source, binding, false, input);
        if (held && amount < releasedBelow) release(source, input);
    };
    if (directions.negative) follow(*directions.negative, -value);
    follow(directions.positive, value);
}

void Controls::padRemoved(int pad, Input& input) {
    // Sources are collected first, since release erases from held_ and would invalidate the loop's
    // iterator.
    std::vector<Source> gone;
    for (const auto& [source, held] : held_)
        if (source.first == pad) gone.push_back(source);
    for (const Source& source : gone) release(source, input);
}

void Controls::releaseAll(Input& input) {
    while (!held_.empty()) release(held_.begin()->first, input);
}

void Controls::press(const Source& source, std::string_view binding, bool isKey, Input& input) {
    // Repeats of a source already down stop here, so a key held since before beginRebind must be
    // let go and pressed again to be bound.
    if (held_.count(source)) return;
    if (rebinding_) {
        const Action action = *rebinding_;
        // Cleared before rebind runs, so the change listener already sees no wait in progress.
        rebinding_.reset();
        // Escape backs out of the wait, as it backs out of a panel, and binds nothing.
        if (isKey && binding == cancelRebindKey) {
            // The empty record swallows Escape's repeats and its later release.
            held_[source] = {};
            return;
        }
        // Must come before the new source is recorded below, or that record would be dropped too.
        releaseAll(input);
        rebind(action, binding, isKey);
        held_[source] = {};  // the press that rebound reaches nothing
        return;
    }
    Held held;
    if (const auto action = bindings_.actionOf(binding)) {
        held.action = action;
        // This source is not in held_ yet, so zero holders means it is the first. If "W" holds
        // throttle and the right trigger joins in, "Up" is not pressed again, and it is released
        // only when both are up.
        if (holders(*action) == 0) input.pressKey(actionInfo(*action).gameKey);
    } else if (isKey && !isGameOwnedKey(binding)) {
        held.passedKey = std::string(binding);
        input.pressKey(binding);
    }
    held_[source] = held;
}

void Controls::release(const Source& source, Input& input) {
    const auto found = held_.find(source);
    // A source may already be gone, for instance when its key comes up after releaseAll.
    if (found == held_.end()) return;
    // Copied because the erase destroys the entry. `source` may refer to that entry's own key, so
    // it must not be used after the erase either. Erasing first also keeps this source out of the
    // holders count.
    const Held held = found->second;
    held_.erase(found);
    if (held.action && holders(*held.action) == 0)
        input.releaseKey(actionInfo(*held.action).gameKey);
    if (!held.passedKey.empty()) input.releaseKey(held.passedKey);
}

int Controls::holders(Action action) const {
    return static_cast<int>(std::count_if(held_.begin(), held_.end(), [action](const auto& entry) {
        return entry.second.action == action;
    }));
}

void Controls::rebind(Action action, std::string_view binding, bool isKey) {
    for (auto& bound : bindings_.bindings)
        std::erase_if(bound, [&](const std::string& b) { return sameBinding(b, binding); });
    auto& own = bindings_.of(action);
    // Drops the action's bindings of the same kind only: binding key "T" to {"Up", "W",
    // "pad:right-trigger"} leaves {"T", "pad:right-trigger"}. The action that lost the binding
    // above may end up with none.
    std::erase_if(own, [isKey](const std::string& b) { return isPadBinding(b) == !isKey; });
    // Keys first, then gamepad inputs, as the game's own bindings are written.
    const auto firstPad =
        std::find_if(own.begin(), own.end(), [](const std::string& b) { return isPadBinding(b); });
    own.insert(isKey ? firstPad : own.end(), std::string(binding));
    changed();
}

// Held inputs are left alone; each one's record still names the action to let go.
void Controls::setBindings(const ControlMap& bindings) {
    bindings_ = bindings;
}

void Controls::resetToDefaults(Input& input) {
    rebinding_.reset();
    releaseAll(input);
    bindings_ = defaults_;
    changed();
}

void Controls::beginRebind(Action action) {
    rebinding_ = action;
}

void Controls::changed() {
    // Calling an empty std::function would throw.
    if (listener_) listener_(*this);
}

}  // namespace kv

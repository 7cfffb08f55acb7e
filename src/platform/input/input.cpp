/*
 * Keeps the touches, keys and tilt that readers see during a frame. A feeding method asks the tap
 * through admitted() and, if refused, returns with nothing changed; feed() reaches the same check
 * by calling these methods. Readers then see the stored state until endFrame() ages it. A touch
 * that begins and ends within one frame is parked in pendingEnds_, and endFrame() turns it into an
 * ended or cancelled touch for the following frame.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

std::string lowerCase(std::string_view name) {
    std::string out(name);
    // tolower is undefined for a negative char, so each byte goes in as unsigned.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

Touch* Input::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

const Touch* Input::touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::touchDown(int id, Vec2 position) {
    if (!admitted(InputEvent::ofTouch(InputEvent::Kind::touchDown, id, position))) return;
    if (findTouch(id)) return;  // still down, or ending this frame
    // A touch that ended this frame no longer blocks a new one, but one whose end is pending still
    // has the began phase and does.
    if (!multiTouch_ &&
        std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.lasting(); }))
        return;
    touches_.push_back({id, position, {0, 0}, TouchPhase::began});
}

void Input::touchMove(int id, Vec2 position) {
    if (!admitted(InputEvent::ofTouch(InputEvent::Kind::touchMove, id, position))) return;
    Touch* t = findTouch(id);
    if (!t || !t->lasting() || pendingEnds_.count(id)) return;
    // Movement adds up over the frame: moves from x 10 to 13 and then 18 give a delta of 8. A
    // touch that began this frame keeps that phase, so readers still see its start.
    t->delta += position - t->position;
    t->position = position;
    if (t->phase == TouchPhase::stationary) t->phase = TouchPhase::moved;
}

void Input::touchUp(int id, Vec2 position) {
    if (!admitted(InputEvent::ofTouch(InputEvent::Kind::touchUp, id, position))) return;
    Touch* t = findTouch(id);
    if (!t || !t->lasting() || pendingEnds_.count(id)) return;
    // The end waits for endFrame(). Down at x 10 and up at 14 in one frame reads as began at 10,
    // then as ended at 14 with a delta of 4.
    if (t->phase == TouchPhase::began) {
        pendingEnds_[id] = {TouchPhase::ended, position};
        return;
    }
    t->delta += position - t->position;
    t->position = position;
    t->phase = TouchPhase::ended;
}

void Input::touchCancel(int id) {
    if (!admitted(InputEvent::ofTouch(InputEvent::Kind::touchCancel, id))) return;
    Touch* t = findTouch(id);
    if (!t || !t->lasting() || pendingEnds_.count(id)) return;
    // A cancel brings no position of its own, so the last one is stored and the cancelled frame
    // shows no movement.
    if (t->phase == TouchPhase::began)
        pendingEnds_[id] = {TouchPhase::cancelled, t->position};
    else
        t->phase = TouchPhase::cancelled;
}

void Input::holdTouch(int id, Vec2 position) {
    if (!admitted(InputEvent::ofTouch(InputEvent::Kind::touchHeld, id, position))) return;
    if (findTouch(id)) return;
    touches_.push_back({id, position, {0, 0}, TouchPhase::stationary});
}

void Input::holdKey(std::string_view name) {
    if (!admitted(InputEvent::ofKey(InputEvent::Kind::keyHeld, std::string(name)))) return;
    keys_[lowerCase(name)].held = true;
}

void Input::pressKey(std::string_view name) {
    if (!admitted(InputEvent::ofKey(InputEvent::Kind::keyDown, std::string(name)))) return;
    KeyState& k = keys_[lowerCase(name)];
    if (k.held) return;
    k.held = true;
    k.down = true;
    keysChanged_ = true;
}

void Input::releaseKey(std::string_view name) {
    if (!admitted(InputEvent::ofKey(InputEvent::Kind::keyUp, std::string(name)))) return;
    const auto found = keys_.find(lowerCase(name));
    if (found == keys_.end() || !found->second.held) return;
    // The down flag is left as it was: a key pressed and released in one frame reads as both down
    // and up, though no longer held.
    found->second.held = false;
    found->second.up = true;
    keysChanged_ = true;
}

// Goes through releaseKey() and touchCancel() so the tap sees each release and readers get the up
// and cancelled states. releaseKey() adds or removes no entry, so keys_ can be walked meanwhile.
void Input::releaseAll() {
    for (auto& [name, k] : keys_)
        if (k.held) releaseKey(name);
    std::vector<int> ids;
    for (const Touch& t : touches_) ids.push_back(t.id);
    for (int id : ids) touchCancel(id);
}

void Input::setAcceleration(Vec3 acceleration) {
    if (!admitted(InputEvent::ofTilt(acceleration))) return;
    acceleration_ = acceleration;
}

void Input::feed(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::touchDown:
            return touchDown(event.touch, event.position);
        case Kind::touchMove:
            return touchMove(event.touch, event.position);
        case Kind::touchUp:
            return touchUp(event.touch, event.position);
        case Kind::touchCancel:
            return touchCancel(event.touch);
        case Kind::keyDown:
            return pressKey(event.key);
        case Kind::keyUp:
            return releaseKey(event.key);
        case Kind::tilt:
            return setAcceleration(event.tilt);
        case Kind::touchHeld:
            return holdTouch(event.touch, event.position);
        case Kind::keyHeld:
            return holdKey(event.key);
    }
}

void Input::endFrame() {
    // Must come first: touches already shown as ended are dropped here, while pending ones marked
    // below stay for a whole frame.
    std::erase_if(touches_, [](const Touch& t) { return !t.lasting(); });
    for (Touch& t : touches_) {
        t.delta = {0, 0};
        const auto pending = pendingEnds_.find(t.id);
        if (pending == pendingEnds_.end()) {
            t.phase = TouchPhase::stationary;
            continue;
        }
        t.delta = pending->second.second - t.position;
        t.position = pending->second.second;
        t.phase = pending->second.first;
    }
    pendingEnds_.clear();
    for (auto& [name, k] : keys_) k.down = k.up = false;
    keysChanged_ = false;
}

const Input::KeyState* Input::keyState(std::string_view name) const {
    // Unlike [], find adds no entry when a reader asks for a key that was never fed.
    const auto found = keys_.find(lowerCase(name));
    return found == keys_.end() ? nullptr : &found->second;
}

bool Input::key(std::string_view name) const {
    const KeyState* k = keyState(name);
    return k && k->held;
}

std::vector<std::string> Input::heldKeys() const {
    std::vector<std::string> held;
    for (const auto& [name, k] : keys_)
        if (k.held) held.push_back(name);
    return held;
}

bool Input::anyKeyHeld() const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [](const auto& entry) { return entry.second.held; });
}

bool Input::keyDown(std::string_view name) const {
    const KeyState* k = keyState(name);
    return k && k->down;
}

bool Input::keyUp(std::string_view name) const {
    const KeyState* k = keyState(name);
    return k && k->up;
}

float Input::axisRaw(Axis axis) const {
    const bool horizontal = axis == Axis::horizontal;
    const bool positive = horizontal ? key("Right") || key("D") : key("Up") || key("W");
    const bool negative = horizontal ? key("Left") || key("A") : key("Down") || key("S");
    // Opposite keys cancel out: Left with D gives 1 - 1 = 0, while Right with D is still 1.
    return static_cast<float>(positive) - static_cast<float>(negative);
}

// The view is copied because SDL needs a null-terminated string.
bool isKnownKeyName(std::string_view name) {
    // SDL's table of key names is plain data: no SDL_Init needed.
    return !name.empty() && SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
}

}  // namespace kv

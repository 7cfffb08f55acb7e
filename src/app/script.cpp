/*
 * Turns script text into checked commands and plays them against a running engine, a few or many
 * per frame. Parsing stops at the first bad line, so the runner can convert arguments without
 * checking their form again. Before a frame, commands run in order until one asks for the game to
 * advance; that same command is then entered again before the next frame, and the runner's fields
 * remember how far it got. Lookup helpers record a failure before they return null, so their
 * callers just stop. The first failure ends the script for good.
 */
#include "app/script.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace kv {
namespace {

// One row of the grammar. The counts are of words after the verb, and the usage text is quoted
// when a line has too few or too many.
struct VerbShape {
    const char* verb;
    int minArgs;
    int maxArgs;  // -1: any
    const char* usage;
};

// One id serves every click because a click lifts its touch before the script moves on. Held ids
// start higher, so a click between a press and its release does not reuse a held one.
constexpr int clickPointer = 1;  // held pointers of press/release count from 10

// A verb needs both a row here and a branch in run(): without the row the parser refuses it,
// without the branch it fails when reached. A maximum of -1 is for verbs whose last value is text
// that may contain spaces.
const VerbShape verbs[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"wait-frames", 1, 1, "wait-frames COUNT"},
    {"click", 1, 2, "click BUTTON"},
    {"press", 1, 2, "press BUTTON"},
    {"release", 1, 2, "release BUTTON"},
    {"key-down", 1, 1, "key-down KEY"},
    {"key-up", 1, 1, "key-up KEY"},
    {"set-int", 2, 2, "set-int KEY VALUE"},
    {"set-text", 1, -1, "set-text KEY TEXT"},
    {"delete-key", 1, 1, "delete-key KEY"},
    {"expect-int", 2, 2, "expect-int KEY VALUE"},
    {"expect-text", 1, -1, "expect-text KEY TEXT"},
    {"expect-active", 1, 1, "expect-active OBJECT"},
    {"expect-inactive", 1, 1, "expect-inactive OBJECT"},
    {"expect-label", 1, -1, "expect-label OBJECT TEXT"},
    {"expect-field", 2, -1, "expect-field TYPE.FIELD VALUE"},
    {"expect-time-scale", 1, 1, "expect-time-scale VALUE"},
    {"screenshot", 1, 1, "screenshot FILE.png"},
};

const VerbShape* shapeOf(const std::string& verb) {
    for (const auto& v : verbs)
        if (verb == v.verb) return &v;
    return nullptr;
}

// Reaching the end of the text is what proves the whole word was a number: "12s" reads 12 but
// stops at the s, so it is refused. The output may have been overwritten even when the result is
// false.
bool parseNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

// "1.5" is refused here, since reading stops at the point with text left over.
bool parseInteger(const std::string& text, long& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

// Everything after the first `skip` words of `rest`, as written.
std::string afterWords(const std::string& rest, int skip) {
    // Spaces inside the remaining text survive, which the split words would lose: skipping 1 word
    // of "name  a  b" finds the space at 4, then the next non-space at 6, and gives "a  b".
    size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = rest.find_first_not_of(' ', pos);
        pos = rest.find(' ', pos);
        // No space after a skipped word means nothing follows it, so the value is empty.
        if (pos == std::string::npos) return "";
    }
    pos = rest.find_first_not_of(' ', pos);
    return pos == std::string::npos ? "" : rest.substr(pos);
}

// "Type.member": a registered type and one of its fields or operations.
std::pair<const TypeInfo*, std::string> typeMember(const std::string& word) {
    // The first dot splits the word, so "A.B.C" asks for type "A" and member "B.C". A null type
    // means the word is not in this form; object() and button() then go on to treat it as an
    // object path.
    const size_t dot = word.find('.');
    if (dot == std::string::npos) return {nullptr, ""};
    return {TypeRegistry::instance().find(word.substr(0, dot)), word.substr(dot + 1)};
}

// The first pass compares the exact class, so a component of a derived class does not match there.
// The result can be an inactive component, or null, which callers report as a failure.
Component* liveOf(const TypeInfo& type, Engine& engine) {
    // The live behaviour of a type: active ones first, then any.
    for (const auto& o : engine.world().objects())
        for (const auto& c : o->components())
            if (std::type_index(typeid(*c)) == type.cppType && c->isActiveAndEnabled())
                return c.get();
    return engine.world().findFirst(type);
}

// Pointer positions are window pixels, as the UI lays itself out for the current window.
Vec2 windowSize() {
    // Without a screen a fixed size stands in, so layout and touch points still agree with each
    // other in a headless run.
    if (!hasScreen()) return {1280, 720};
    const Resolution r = screen().size();
    return {float(r.width), float(r.height)};
}

}  // namespace

std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A '#' opens a comment at the start of the line or after a space, so a value such as
        // "a#b" keeps its '#'.
        if (const size_t hash = line.find('#');
            hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line = line.substr(0, hash);
        // Dropping '\r' lets files with Windows line ends parse the same. It also means that a
        // text value cannot end in spaces.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        // Blank and comment lines give no command but were already counted, so reported line
        // numbers match the file.
        if (start == std::string::npos) continue;
        ScriptCommand c;
        c.line = number;
        c.text = line.substr(start);
        std::istringstream words(c.text);
        words >> c.verb;
        for (std::string w; words >> w;) c.args.push_back(w);
        c.rest = afterWords(c.text, 1);
        const VerbShape* shape = shapeOf(c.verb);
        const std::string where = fileName + ":" + std::to_string(number) + ": ";
        if (!shape) throw ScriptError(where + "unknown command \"" + c.verb + "\" in: " + c.text);
        const int n = int(c.args.size());
        // This has to come before the number checks, which index the arguments without testing how
        // many there are.
        if (n < shape->minArgs || (shape->maxArgs >= 0 && n > shape->maxArgs))
            throw ScriptError(where + "expected \"" + shape->usage + "\", got: " + c.text);
        double value;
        long whole;
        // run() converts these words with stod and stol and has no error path for a malformed one,
        // so it must be stopped here. Zero passes for both waits; a negative value does not.
        if ((c.verb == "wait" && (!parseNumber(c.args[0], value) || value < 0)) ||
            (c.verb == "wait-frames" && (!parseInteger(c.args[0], whole) || whole < 0)) ||
            (c.verb == "expect-time-scale" && !parseNumber(c.args[0], value)) ||
            ((c.verb == "set-int" || c.verb == "expect-int") && !parseInteger(c.args[1], whole)))
            throw ScriptError(where + "not a valid number in: " + c.text);
        if (c.verb == "screenshot" &&
            (c.args[0].find("..") != std::string::npos || c.args[0].front() == '/'))
            throw ScriptError(where +
                              "a screenshot is a file name inside the data folder: " + c.text);
        commands.push_back(std::move(c));
    }
    return commands;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                           std::filesystem::path screenshotFolder)
    : commands_(std::move(commands)),
      fileName_(std::move(fileName)),
      screenshotFolder_(std::move(screenshotFolder)) {}

// Once finished or failed, the state stays so and later calls return it without running anything.
// An empty script finishes on the first call.
ScriptRunner::State ScriptRunner::beforeFrame(Engine& engine) {
    while (state_ == State::running) {
        if (next_ >= commands_.size()) {
            state_ = State::finished;
            break;
        }
        const ScriptCommand& c = commands_[next_];
        // Leaving the loop without moving next_ is what makes an unfinished command run again
        // before the next frame.
        if (!run(c, engine)) break;
        // A failed command also returns true, so the state is checked to keep next_ on the command
        // that failed.
        if (state_ == State::running) ++next_;
    }
    return state_;
}

// Records the failure but does not stop the caller, which must return by itself. A second call for
// the same command would replace the first message.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& what) {
    failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + c.text + "\n  " + what;
    state_ = State::failed;
}

// Finds an object through a field of a registered type or by its path. Once the type is recognised
// there is no falling back to a path: a wrong member, no live component or an empty field fails
// the command. A null result means fail() was already called.
GameObject* ScriptRunner::object(const ScriptCommand& c, const std::string& name, Engine& engine) {
    // "GUIController.PausePanel": the object that field of the live behaviour holds.
    if (auto [type, member] = typeMember(name); type) {
        const FieldInfo* field = type->field(member);
        if (!field || (field->kind != FieldKind::object && field->kind != FieldKind::component)) {
            fail(c, type->name + " has no object or component field \"" + member + "\"");
            return nullptr;
        }
        Component* live = liveOf(*type, engine);
        if (!live) {
            fail(c, "no live " + type->name + " in the scene");
            return nullptr;
        }
        // A component field names the object the component is on.
        Object* value = std::get<Object*>(field->get(live));
        // The field may hold the object itself or a component on it, so both casts are tried. A
        // null value passes through both and ends as "holds no object".
        auto* held = dynamic_cast<GameObject*>(value);
        if (auto* component = dynamic_cast<Component*>(value)) held = &component->gameObject();
        if (!held) fail(c, name + " holds no object");
        return held;
    }
    GameObject* found = engine.world().findByPath(name);
    if (!found) fail(c, "no object \"" + name + "\"");
    return found;
}

// Resolves a button by what it calls or, when the word names no registered operation, by whatever
// object() accepts. As there, null means the failure is already recorded.
GameObject* ScriptRunner::button(const ScriptCommand& c, const std::vector<std::string>& words,
                                 const char* event, Engine& engine) {
    // "GUIController.OnButtonPress Restart": the topmost active button whose binding calls that.
    if (auto [type, member] = typeMember(words[0]); type && type->operation(member)) {
        const OperationInfo* op = type->operation(member);
        OpArg argument;
        if (words.size() > 1) {
            long number;
            // The word takes the type the operation expects, because bindings are compared by
            // value: "3" becomes the integer 3 for an integer operation and stays text for others.
            // With no second word, the binding's argument must equal a default OpArg.
            if (op->arg == OpArgKind::integer && parseInteger(words[1], number))
                argument = int(number);
            else
                argument = words[1];
        }
        const auto elements = ui::layoutUi(engine.world(), windowSize());
        // Going from last to first makes the later element win when several buttons have the same
        // binding.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            const ui::Button* b = it->button;
            if (!b || !b->acceptsPresses()) continue;
            // Just the binding for this event counts, so a button that calls the operation on
            // press is not found by a click command.
            const OperationBinding& binding = std::string(event) == "click"   ? b->onClick
                                              : std::string(event) == "press" ? b->onPress
                                                                              : b->onRelease;
            if (binding.type == type->name && binding.operation == member &&
                binding.argument == argument)
                return it->object;
        }
        fail(c, "no active button whose " + std::string(event) + " calls " + words[0] +
                    (words.size() > 1 ? " with " + words[1] : ""));
        return nullptr;
    }
    if (words.size() > 1) {
        fail(c, "\"" + words[0] + "\" is not a Type.Operation binding, so it takes no argument");
        return nullptr;
    }
    GameObject* found = object(c, words[0], engine);
    if (found && !found->getComponent<ui::Button>()) {
        fail(c, found->path() + " is not a button");
        return nullptr;
    }
    return found;
}

// Returns true when the command is over, whether it passed or failed, and false to be called again
// after a frame. Anything that must survive between those calls lives in the runner's fields, and
// has to be reset before the command ends normally or the next one would inherit it.
bool ScriptRunner::run(const ScriptCommand& c, Engine& engine) {
    const std::string& verb = c.verb;
    GameTime& time = engine.time();
    if (verb == "wait") {
        // The deadline is set once, on the first call: "wait 2" at game time 10 ends at the first
        // frame where time reaches 12.
        if (!waiting_) {
            waiting_ = true;
            waitUntil_ = time.time + std::stod(c.args[0]);
        }
        // The small margin keeps rounding in the game time from costing an extra frame.
        if (time.time + 1e-9 >= waitUntil_) {
            waiting_ = false;
            return true;
        }
        // With time stopped the deadline would not come closer. Testing it after the deadline lets
        // "wait 0" pass even while the game is paused.
        if (time.timeScale <= 0) {
            fail(c, "game time is stopped (time scale 0); use wait-frames");
            return true;
        }
        return false;
    }
    if (verb == "wait-frames") {
        if (!waiting_) {
            waiting_ = true;
            framesLeft_ = std::stol(c.args[0]);
        }
        // The count is compared before it drops: "wait-frames 2" returns false at 2 and at 1, then
        // true at 0, so exactly two frames run. A count of 0 ends at once.
        if (framesLeft_-- <= 0) {
            waiting_ = false;
            return true;
        }
        return false;
    }
    // Pointer and key commands feed input before the next frame and finish once that
    // frame has run, so the line after them sees what they did.
    if (inputSent_) {
        // This must precede the input verbs below; otherwise the second call would send the same
        // input again.
        inputSent_ = false;
        return true;
    }
    if (verb == "click") {
        // Down before one frame, up before the next: the path a finger takes.
        if (pointerStep_ == 0) {
            GameObject* target = button(c, c.args, "click", engine);
            if (!target) return true;
            const auto rect = ui::screenRectOf(*target, windowSize());
            if (!rect) {
                fail(c, target->path() + " is not under a canvas");
                return true;
            }
            // The point is kept so that the lift lands where the touch began, even if the button
            // moves or disappears during the frame between.
            clickPoint_ = rect->center();
            input().touchDown(clickPointer, clickPoint_);
            pointerStep_ = 1;
            return false;
        }
        // Second call of a click. Together with the inputSent_ pass, a click spans two frames: one
        // after the touch goes down and one after it lifts.
        input().touchUp(clickPointer, clickPoint_);
        pointerStep_ = 0;
        inputSent_ = true;
        return false;
    }
    if (verb == "press" || verb == "release") {
        GameObject* target = button(c, c.args, verb == "press" ? "press" : "release", engine);
        if (!target) return true;
        const auto rect = ui::screenRectOf(*target, windowSize());
        if (!rect) {
            fail(c, target->path() + " is not under a canvas");
            return true;
        }
        // The path ties a release to its press, so both commands may name the button differently
        // as long as they resolve to the same path.
        const std::string key = target->path();
        if (verb == "press") {
            if (heldPointers_.count(key)) {
                fail(c, key + " is already held by the script");
                return true;
            }
            heldPointers_[key] = nextPointer_;
            // Each press takes a fresh id, 10 then 11 and so on, and a released id is not handed
            // out again.
            input().touchDown(nextPointer_++, rect->center());
        } else {
            const auto held = heldPointers_.find(key);
            if (held == heldPointers_.end()) {
                fail(c, key + " is not held by the script (press it first)");
                return true;
            }
            // Unlike a click, the lift uses the button's centre at this moment, not the place
            // where it was pressed.
            input().touchUp(held->second, rect->center());
            heldPointers_.erase(held);
        }
        inputSent_ = true;
        return false;
    }
    if (verb == "key-down" || verb == "key-up") {
        if (verb == "key-down")
            input().pressKey(c.args[0]);
        else
            input().releaseKey(c.args[0]);
        inputSent_ = true;
        return false;
    }
    if (verb == "set-int") {
        store().setInt(c.args[0], int(std::stol(c.args[1])));
        return true;
    }
    if (verb == "set-text") {
        // The text comes from the unsplit line to keep its inner spacing. With no words after the
        // key, an empty text is saved.
        store().setText(c.args[0], afterWords(c.rest, 1));
        return true;
    }
    if (verb == "delete-key") {
        store().deleteKey(c.args[0]);
        return true;
    }
    if (verb == "expect-int") {
        const int actual = store().getInt(c.args[0]);
        if (actual != std::stol(c.args[1]))
            fail(c, "expected saved " + c.args[0] + " = " + c.args[1] + ", actual " +
                        std::to_string(actual));
        return true;
    }
    if (verb == "expect-text") {
        const std::string expected = afterWords(c.rest, 1);
        const std::string actual = store().getText(c.args[0]);
        if (actual != expected)
            fail(c, "expected saved " + c.args[0] + " = \"" + expected + "\", actual \"" + actual +
                        "\"");
        return true;
    }
    if (verb == "expect-active" || verb == "expect-inactive") {
        GameObject* o = object(c, c.args[0], engine);
        if (!o) return true;
        const bool wanted = verb == "expect-active";
        // The test includes the parents: an object switched on under a switched-off parent counts
        // as inactive, and the message then says so.
        if (o->activeInHierarchy() != wanted)
            fail(c,
                 std::string("expected ") + (wanted ? "active" : "inactive") + ", actual " +
                     (o->activeInHierarchy() ? "active" : "inactive") +
                     (o->activeSelf() && !o->activeInHierarchy() ? " (hidden by a parent)" : ""));
        return true;
    }
    if (verb == "expect-label") {
        GameObject* o = object(c, c.args[0], engine);
        if (!o) return true;
        const auto* label = o->getComponent<ui::TextLabel>();
        if (!label) {
            fail(c, o->path() + " has no text label");
            return true;
        }
        const std::string expected = afterWords(c.rest, 1);
        // The match is exact, including case and inner spaces; a command with no text after the
        // object expects an empty label.
        if (label->text != expected)
            fail(c, "expected text \"" + expected + "\", actual \"" + label->text + "\"");
        return true;
    }
    if (verb == "expect-field") {
        expectField(c, engine);
        return true;
    }
    if (verb == "expect-time-scale") {
        if (std::fabs(time.timeScale - std::stod(c.args[0])) > 1e-7)
            fail(c, "expected time scale " + c.args[0] + ", actual " +
                        fmt::format("{}", time.timeScale));
        return true;
    }
    if (verb == "screenshot") {
        // A headless run fails here instead of passing without a picture. hasScreen() is asked
        // first so that screen() is not used when there is none.
        if (!hasScreen() || !screen().canCapture()) {
            fail(c, "nothing is drawn in this run (headless), so there is nothing to capture");
            return true;
        }
        const auto image = screen().captureAll();
        const auto path = (screenshotFolder_ / c.args[0]).string();
        if (!image || !writePng(*image, path)) fail(c, "could not write the screenshot " + path);
        return true;
    }
    // For parsed scripts this is reached when a verb has a row in the table but no branch above.
    fail(c, "unknown command");
    return true;
}

// Compares one field, as text or, for a float, by value. A class-wide field needs no live
// component and wins if an instance field has the same name.
void ScriptRunner::expectField(const ScriptCommand& c, Engine& engine) {
    auto [type, member] = typeMember(c.args[0]);
    if (!type) {
        fail(c, "expected TYPE.FIELD with a registered type, got \"" + c.args[0] + "\"");
        return;
    }
    const FieldInfo* field = type->field(member);
    const FieldInfo* classWide = type->staticField(member);
    if (!field && !classWide) {
        fail(c, type->name + " has no field \"" + member + "\"");
        return;
    }
    Value value;
    if (classWide) {
        value = classWide->get(nullptr);
    } else {
        Component* live = liveOf(*type, engine);
        if (!live) {
            fail(c, "no live " + type->name + " in the scene");
            return;
        }
        value = field->get(live);
    }
    const std::string expected = afterWords(c.rest, 1);
    const std::string actual = valueToText(value);
    if (const float* f = std::get_if<float>(&value)) {
        double wanted;
        // The allowed difference grows with the expected size but not below 0.0001: expecting 2000
        // accepts 0.2 either way, expecting 0.5 accepts 0.0001. An expected value that is not a
        // number falls through to the failure.
        if (parseNumber(expected, wanted) &&
            std::fabs(*f - wanted) <= 1e-4 * std::max(1.0, std::fabs(wanted)))
            return;
    } else if (actual == expected) {
        return;
    }
    fail(c, "expected " + c.args[0] + " = " + expected + ", actual " + actual);
}

}  // namespace kv

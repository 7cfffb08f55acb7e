/*
 * Runs script commands against the live engine, and holds the table that ties each verb's name to
 * its parameters, its function and an optional check made at reading time. Each function is called
 * before a frame and answers with a ScriptStep, so a command that spans frames keeps its progress
 * in the ScriptContext and picks it up on the next call. Names in a script are resolved in layers:
 * typeMember splits them, liveOf finds the behaviour, findObject the object, findButton the
 * button, and aimAt the point to touch. A failure is stored in the context and the command then
 * returns done. A release needs an earlier press of the same button.
 */
#include "app/script/script_verbs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/script/script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace korvane {
namespace {

constexpr int clickPointer = 1;  // held pointers of press/release count from 10

// "Type.member": a registered type and one of its fields or operations.
std::pair<const kv::TypeInfo*, std::string> typeMember(const std::string& word) {
    // Only the first dot splits, so "A.b.c" means the type A and the member "b.c". A null type,
    // from a missing dot or an unregistered name, tells callers that the word is not in this form.
    const size_t dot = word.find('.');
    if (dot == std::string::npos) return {nullptr, ""};
    return {kv::TypeRegistry::instance().find(word.substr(0, dot)), word.substr(dot + 1)};
}

kv::Component* liveOf(const kv::TypeInfo& type, kv::Engine& engine) {
    // The live behaviour of a type: active ones first, then any.
    for (const auto& o : engine.world().objects())
        for (const auto& c : o->components()) {
            // typeid on a reference to a polymorphic object gives its actual class, so this pass
            // wants exactly the type named; an object of a derived class does not match here.
            const kv::Component& component = *c;
            if (std::type_index(typeid(component)) == type.cppType && c->isActiveAndEnabled())
                return c.get();
        }
    // Reached when no active behaviour matched. The result can still be null, so callers test it.
    return engine.world().findFirst(type);
}

// Pointer positions are window pixels, as the UI lays itself out for the current window.
kv::Vec2 windowSize() {
    // A run without a screen still needs a size to lay buttons out in. Layout and aiming both take
    // it from here; with two different sizes a touch could miss the button it was aimed at.
    if (!kv::hasScreen()) return {1280, 720};
    const kv::Resolution r = kv::screen().size();
    return {float(r.width), float(r.height)};
}

// Once the part before the first dot is a registered type, the name is read only as a field and is
// not tried as a path. Each null result has already recorded its reason, so callers just return.
kv::GameObject* findObject(const std::string& name, kv::Engine& engine, ScriptContext& context) {
    // "GUIController.PausePanel": the object that field of the live behaviour holds.
    if (auto [type, member] = typeMember(name); type) {
        const kv::FieldInfo* field = type->field(member);
        // This test of the kind also guards the std::get below, which would throw if the field
        // held a number or text instead of an object.
        if (!field ||
            (field->kind != kv::FieldKind::object && field->kind != kv::FieldKind::component)) {
            context.fail(type->name + " has no object or component field \"" + member + "\"");
            return nullptr;
        }
        kv::Component* live = liveOf(*type, engine);
        if (!live) {
            context.fail("no live " + type->name + " in the scene");
            return nullptr;
        }
        // A component field names the object the component is on.
        kv::Object* value = std::get<kv::Object*>(field->get(live));
        // The field may hold an object or a component, so both casts are tried. A null value
        // passes through both as null and ends in the "holds no object" message.
        auto* held = dynamic_cast<kv::GameObject*>(value);
        if (auto* component = dynamic_cast<kv::Component*>(value)) held = &component->gameObject();
        if (!held) context.fail(name + " holds no object");
        return held;
    }
    kv::GameObject* found = engine.world().findByPath(name);
    if (!found) context.fail("no object \"" + name + "\"");
    return found;
}

// The event picks which of a button's bindings is searched, and matters only for the
// Type.Operation form. Null means the failure is already recorded.
kv::GameObject* findButton(const std::vector<std::string>& words, const char* event,
                           kv::Engine& engine, ScriptContext& context) {
    // "GUIController.OnButtonPress Restart": the topmost active button whose binding calls that.
    if (auto [type, member] = typeMember(words[0]); type && type->operation(member)) {
        const kv::OperationInfo* op = type->operation(member);
        // Without a second word the argument stays as default-made, and the comparison below asks
        // the binding for exactly that. Naming the operation alone therefore does not find a
        // button that passes an argument.
        kv::OpArg argument;
        if (words.size() > 1) {
            const auto number = scriptInteger(words[1]);
            // The argument must have the same type as the binding's to compare equal: for an
            // integer operation "3" becomes the number 3, while for a text operation it stays the
            // text "3".
            if (op->arg == kv::OpArgKind::integer && number)
                argument = *number;
            else
                argument = words[1];
        }
        const auto elements = kv::ui::layoutUi(engine.world(), windowSize());
        // Walked from the back, so of several buttons with the same binding the one laid out last
        // is taken.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            const kv::ui::Button* b = it->button;
            if (!b || !b->acceptsPresses()) continue;
            // Any event other than "click" or "press" selects the release binding, so callers must
            // pass one of the three words exactly.
            const kv::OperationBinding& binding = std::string(event) == "click"   ? b->onClick
                                                  : std::string(event) == "press" ? b->onPress
                                                                                  : b->onRelease;
            if (binding.type == type->name && binding.operation == member &&
                binding.argument == argument)
                return it->object;
        }
        context.fail("no active button whose " + std::string(event) + " calls " + words[0] +
                     (words.size() > 1 ? " with " + words[1] : ""));
        return nullptr;
    }
    // Here the first word is no known operation, so an argument has nothing to be matched with.
    // Ignoring it would let a misspelled operation pass for an object name.
    if (words.size() > 1) {
        context.fail("\"" + words[0] +
                     "\" is not a Type.Operation binding, so it takes no argument");
        return nullptr;
    }
    // Named as an object, the button is the target whatever its bindings call.
    kv::GameObject* found = findObject(words[0], engine, context);
    if (found && !found->getComponent<kv::ui::Button>()) {
        context.fail(found->path() + " is not a button");
        return nullptr;
    }
    return found;
}

// Where a pointer command puts its pointer: the centre of the button it names.
struct Aim {
    kv::GameObject* button;
    kv::Vec2 centre;
};

// An empty result means that the failure has been recorded, so the pointer verbs return done
// without a message of their own.
std::optional<Aim> aimAt(const ScriptArgument& button, const char* event, kv::Engine& engine,
                         ScriptContext& context) {
    kv::GameObject* target = findButton(button.words, event, engine, context);
    if (!target) return std::nullopt;
    // The rectangle is worked out at the time of the call, so a button that has moved since an
    // earlier command is touched where it is now.
    const auto rect = kv::ui::screenRectOf(*target, windowSize());
    if (!rect) {
        context.fail(target->path() + " is not under a canvas");
        return std::nullopt;
    }
    return Aim{target, rect->center()};
}

ScriptStep wait(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    kv::GameTime& time = engine.time();
    // Only the first call sets the end; later calls compare with it. A wait of 1 begun at game
    // time 2.5 ends on the first call at 3.5 or later, so it can run over by part of a frame.
    if (!context.waiting) {
        context.waiting = true;
        context.waitUntil = time.time + c.args[0].number;
    }
    // The small margin absorbs rounding in the summed frame times: 3.4999999999 counts as 3.5
    // instead of costing another frame. A wait of 0 ends here at once, without a frame.
    if (time.time + 1e-9 >= context.waitUntil) {
        context.waiting = false;
        return ScriptStep::done;
    }
    // With the clock stopped the end would not come and the script would hang. The test follows
    // the one above, so a wait that is already over succeeds even while the game is paused.
    if (time.timeScale <= 0) {
        context.fail("game time is stopped (time scale 0); use wait-frames");
        return ScriptStep::done;
    }
    return ScriptStep::again;
}

ScriptStep waitFrames(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    if (!context.waiting) {
        context.waiting = true;
        context.framesLeft = c.args[0].integer;
    }
    // The count is tested before it is lowered. With COUNT 2 the calls see 2, 1 and 0 and return
    // again, again and done, so exactly two frames run; COUNT 0 runs none.
    if (context.framesLeft-- <= 0) {
        context.waiting = false;
        return ScriptStep::done;
    }
    return ScriptStep::again;
}

ScriptStep click(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    // Down before one frame, up before the next: the path a finger takes.
    if (context.pointerStep == 0) {
        const auto aim = aimAt(c.args[0], "click", engine, context);
        if (!aim) return ScriptStep::done;
        // The point is kept for the second call, so the finger lifts where it went down even if
        // the button moves or disappears during the frame between.
        context.clickPoint = aim->centre;
        kv::input().touchDown(clickPointer, context.clickPoint);
        context.pointerStep = 1;
        return ScriptStep::again;
    }
    // Second call: the step goes back to 0 so that the next click starts with its own touch down.
    // The extra frame lets the game act on the lifted finger before the next command looks.
    kv::input().touchUp(clickPointer, context.clickPoint);
    context.pointerStep = 0;
    return ScriptStep::doneAfterFrame;
}

ScriptStep press(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    const auto aim = aimAt(c.args[0], "press", engine, context);
    if (!aim) return ScriptStep::done;
    // Held pointers are filed under the object's path, not the words of the script, so a button
    // pressed by its binding can be released by its path, and the reverse.
    const std::string key = aim->button->path();
    if (context.heldPointers.count(key)) {
        context.fail(key + " is already held by the script");
        return ScriptStep::done;
    }
    // The id is stored before the next line raises it, so release can lift the same touch. The
    // first press gets 10 and the second 11; ids are not reused after a release, and they stay
    // clear of the click's pointer.
    context.heldPointers[key] = context.nextPointer;
    kv::input().touchDown(context.nextPointer++, aim->centre);
    return ScriptStep::doneAfterFrame;
}

ScriptStep release(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    // The search is by the release binding here and by the press binding in press, so the two
    // commands may name different operations and still reach the same button through its path.
    const auto aim = aimAt(c.args[0], "release", engine, context);
    if (!aim) return ScriptStep::done;
    const std::string key = aim->button->path();
    const auto held = context.heldPointers.find(key);
    if (held == context.heldPointers.end()) {
        context.fail(key + " is not held by the script (press it first)");
        return ScriptStep::done;
    }
    // The touch goes up at the button's present centre, which may differ from where it went down.
    // The entry is erased afterwards because the id is read through its iterator.
    kv::input().touchUp(held->second, aim->centre);
    context.heldPointers.erase(held);
    return ScriptStep::doneAfterFrame;
}

// Key names are handed on unchecked. The frame asked for gives the game a chance to see the key
// before the next command runs.
ScriptStep keyDown(const ScriptCommand& c, kv::Engine&, ScriptContext&) {
    kv::input().pressKey(c.args[0].text);
    return ScriptStep::doneAfterFrame;
}

ScriptStep keyUp(const ScriptCommand& c, kv::Engine&, ScriptContext&) {
    kv::input().releaseKey(c.args[0].text);
    return ScriptStep::doneAfterFrame;
}

// The saved value changes at once and no frame is asked for, so an expect-int on the next line
// reads the new value.
ScriptStep setInt(const ScriptCommand& c, kv::Engine&, ScriptContext&) {
    kv::store().setInt(c.args[0].text, int(c.args[1].integer));
    return ScriptStep::done;
}

ScriptStep setText(const ScriptCommand& c, kv::Engine&, ScriptContext&) {
    kv::store().setText(c.args[0].text, c.args[1].text);
    return ScriptStep::done;
}

ScriptStep deleteKey(const ScriptCommand& c, kv::Engine&, ScriptContext&) {
    kv::store().deleteKey(c.args[0].text);
    return ScriptStep::done;
}

// The scene loads at the end of the next frame, as a button's load would; the line
// after this one sees the new scene set up.
ScriptStep loadScene(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    const auto& scenes = engine.world().sceneList();
    // Checking the name against the list first makes a misspelled scene fail on its own command,
    // with a clear message, before any load is asked for.
    if (std::find(scenes.begin(), scenes.end(), c.args[0].text) == scenes.end()) {
        context.fail("no scene \"" + c.args[0].text + "\" in the scene list");
        return ScriptStep::done;
    }
    engine.world().loadScene(c.args[0].text);
    return ScriptStep::done;
}

ScriptStep expectInt(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    const std::string& key = c.args[0].text;
    const int actual = kv::store().getInt(key);
    if (actual != c.args[1].integer)
        context.fail("expected saved " + key + " = " + c.args[1].text + ", actual " +
                     std::to_string(actual));
    return ScriptStep::done;
}

ScriptStep expectText(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    const std::string& key = c.args[0].text;
    const std::string& expected = c.args[1].text;
    const std::string actual = kv::store().getText(key);
    if (actual != expected)
        context.fail("expected saved " + key + " = \"" + expected + "\", actual \"" + actual +
                     "\"");
    return ScriptStep::done;
}

// Shared by expectActive and expectInactive. An object that cannot be found fails both, so
// expect-inactive does not pass for one that is missing.
ScriptStep expectActivity(const ScriptCommand& c, bool wanted, kv::Engine& engine,
                          ScriptContext& context) {
    kv::GameObject* o = findObject(c.args[0].text, engine, context);
    if (!o) return ScriptStep::done;
    // What counts is the state with all parents taken in: an object switched on under a parent
    // that is off is inactive. The note about a parent can appear only when active was wanted, as
    // in the other case the actual state is active.
    if (o->activeInHierarchy() != wanted)
        context.fail(std::string("expected ") + (wanted ? "active" : "inactive") + ", actual " +
                     (o->activeInHierarchy() ? "active" : "inactive") +
                     (o->activeSelf() && !o->activeInHierarchy() ? " (hidden by a parent)" : ""));
    return ScriptStep::done;
}

ScriptStep expectActive(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    return expectActivity(c, true, engine, context);
}

ScriptStep expectInactive(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    return expectActivity(c, false, engine, context);
}

ScriptStep expectLabel(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    kv::GameObject* o = findObject(c.args[0].text, engine, context);
    if (!o) return ScriptStep::done;
    const auto* label = o->getComponent<kv::ui::TextLabel>();
    // An object without a label fails with its own message, which keeps a wrong object name apart
    // from a wrong text.
    if (!label) {
        context.fail(o->path() + " has no text label");
        return ScriptStep::done;
    }
    const std::string& expected = c.args[1].text;
    // The text must be equal character for character, including case and spaces.
    if (label->text != expected)
        context.fail("expected text \"" + expected + "\", actual \"" + label->text + "\"");
    return ScriptStep::done;
}

// A registered field of the live behaviour of a type, or a class-wide field, read now:
// its value as text and whether that is `expected` (numbers to 1e-4). A field that
// cannot be read fails the script and gives nothing.
struct FieldReading {
    std::string actual;
    bool matches = false;
};

// Shared by expect-field, which reads once, and wait-until, which calls it before each frame. The
// outcome of the comparison is returned and not failed here, since a mismatch is an error for one
// and a reason to go on for the other.
std::optional<FieldReading> readField(const std::string& name, const std::string& expected,
                                      kv::Engine& engine, ScriptContext& context) {
    auto [type, member] = typeMember(name);
    if (!type) {
        context.fail("expected TYPE.FIELD with a registered type, got \"" + name + "\"");
        return std::nullopt;
    }
    const kv::FieldInfo* field = type->field(member);
    // Both kinds of field are looked up, and a class-wide one wins if the name is in both.
    const kv::FieldInfo* classWide = type->staticField(member);
    if (!field && !classWide) {
        context.fail(type->name + " has no field \"" + member + "\"");
        return std::nullopt;
    }
    kv::Value value;
    if (classWide) {
        // A class-wide field belongs to no object, hence the null. It can be read even when the
        // scene has no live behaviour of the type.
        value = classWide->get(nullptr);
    } else {
        kv::Component* live = liveOf(*type, engine);
        if (!live) {
            context.fail("no live " + type->name + " in the scene");
            return std::nullopt;
        }
        value = field->get(live);
    }
    FieldReading reading{kv::valueToText(value)};
    // The margin is 1e-4 for wanted values up to 1 in size and grows in proportion above that: 0.5
    // allows 0.0001 and 250 allows 0.025. An expected text that is not a number gives no wanted
    // value and so does not match.
    if (const float* f = std::get_if<float>(&value)) {
        const auto wanted = scriptNumber(expected);
        reading.matches =
            wanted && std::fabs(*f - *wanted) <= 1e-4 * std::max(1.0, std::fabs(*wanted));
    } else {
        // Other kinds are compared as text, so the script must spell the value just as valueToText
        // writes it.
        reading.matches = reading.actual == expected;
    }
    return reading;
}

ScriptStep expectField(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    const auto reading = readField(c.args[0].text, c.args[1].text, engine, context);
    // An empty reading has already stored its reason; failing again here would replace that
    // message.
    if (reading && !reading->matches)
        context.fail("expected " + c.args[0].text + " = " + c.args[1].text + ", actual " +
                     reading->actual);
    return ScriptStep::done;
}

// Runs frames until the field holds the value, for at most SECONDS of game time: a
// flow waits on what the game does (the rider is down, the bike is past the line)
// instead of on a guess of how long it takes.
ScriptStep waitUntil(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    const std::string& name = c.args[1].text;
    const std::string& expected = c.args[2].text;
    kv::GameTime& time = engine.time();
    // The limit is fixed on the first call, in game time: with SECONDS 5, begun at 12, the command
    // gives up on the first call at 17 or later.
    if (!context.waiting) {
        context.waiting = true;
        context.waitUntil = time.time + c.args[0].number;
    }
    // The field is read before the time is tested, so a value reached in the last frame still
    // passes, and one that already holds ends the command without running a frame.
    const auto reading = readField(name, expected, engine, context);
    // Without a reading the script has failed already and waiting longer would not help. The flag
    // is cleared on this way out, so that a later wait sets its own limit.
    if (!reading || reading->matches) {
        context.waiting = false;
        return ScriptStep::done;
    }
    if (time.time + 1e-9 >= context.waitUntil) {
        context.waiting = false;
        context.fail("waited " + c.args[0].text + " s for " + name + " = " + expected + ", still " +
                     reading->actual);
        return ScriptStep::done;
    }
    if (time.timeScale <= 0) {
        context.fail("game time is stopped (time scale 0); " + name + " cannot change");
        return ScriptStep::done;
    }
    return ScriptStep::again;
}

// A field's value written as a number must be one a float holds; past that range it
// would compare as infinity.
std::string valueInRange(const std::string& value) {
    // Text that looks like a number but is refused as one is taken to be out of range, such as a 1
    // with 39 zeros, past the float limit of about 3.4e38. Words that are not numbers pass, as
    // they are compared as text.
    if (writtenAsNumber(value) && !scriptNumber(value)) return outOfFloatRange;
    return "";
}

// The value is the second argument of expect-field but the third of wait-until, hence one check
// for each verb around the same test.
std::string fieldValueInRange(const ScriptCommand& c) {
    return valueInRange(c.args[1].text);
}

std::string waitValueInRange(const ScriptCommand& c) {
    return valueInRange(c.args[2].text);
}

ScriptStep expectTimeScale(const ScriptCommand& c, kv::Engine& engine, ScriptContext& context) {
    const kv::GameTime& time = engine.time();
    // The margin lets a scale such as 0.1, which binary floating point cannot hold exactly, match
    // the number written in the script.
    if (std::fabs(time.timeScale - c.args[0].number) > 1e-7)
        context.fail("expected time scale " + c.args[0].text + ", actual " +
                     fmt::format("{}", time.timeScale));
    return ScriptStep::done;
}

// A screenshot is a picture of its own in the data folder's screenshots folder, so a
// script can never write over the saved keys, the logs or anything else the game keeps.
std::string screenshotIsAPictureName(const ScriptCommand& c) {
    const std::string& file = c.args[0].text;
    // Separators of both kinds are refused on every platform, and the colon too, which on Windows
    // can name a drive. Two dots in a row are refused anywhere, so "a..png" is turned down as
    // well.
    const bool plainName = file.find_first_of("/\\:") == std::string::npos && file != "." &&
                           file != ".." && file.find("..") == std::string::npos;
    // More than four characters means that something stands before the ending: "a.png" passes and
    // ".png" does not. The ending is compared with case, so "a.PNG" is refused.
    const bool picture = file.size() > 4 && file.ends_with(".png");
    if (!plainName || !picture)
        return "a screenshot is a plain file name ending in .png (no folders), got \"" + file +
               "\" in";
    return "";
}

ScriptStep screenshot(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    // The order matters: the screen is asked whether it can capture only once there is one.
    if (!kv::hasScreen() || !kv::screen().canCapture()) {
        context.fail("nothing is drawn in this run (headless), so there is nothing to capture");
        return ScriptStep::done;
    }
    const std::filesystem::path folder = context.dataFolder / "screenshots";
    std::error_code error;
    // This overload reports through the error code instead of throwing, so a full or read-only
    // disk becomes a script failure. A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        context.fail("could not make the folder " + folder.string() + ": " + error.message());
        return ScriptStep::done;
    }
    const auto image = kv::screen().captureAll();
    const auto path = (folder / c.args[0].text).string();
    // The image is tested first because the capture can come back empty; only then is it
    // dereferenced for writing. Both failures share one message.
    if (!image || !kv::writePng(*image, path))
        context.fail("could not write the screenshot " + path);
    return ScriptStep::done;
}

// Every verb a script may use, in the order docs/automation.md lists them.
const std::vector<ScriptVerb>& verbs() {
    using enum ScriptParameter::Kind;
    // Built on the first call and constant afterwards, so pointers to its entries stay valid until
    // the program ends. Each row gives the name, the parameters in order and the function; a row
    // without a fourth part has a null check. A function reads its arguments by position, so
    // changing the parameters of a row means changing its function and check with it.
    static const std::vector<ScriptVerb> table = {
        {"wait", {{"SECONDS", duration}}, wait},
        {"wait-frames", {{"COUNT", count}}, waitFrames},
        {"click", {{"BUTTON", button}}, click},
        {"press", {{"BUTTON", button}}, press},
        {"release", {{"BUTTON", button}}, release},
        {"key-down", {{"KEY", word}}, keyDown},
        {"key-up", {{"KEY", word}}, keyUp},
        {"set-int", {{"KEY", word}, {"VALUE", integer}}, setInt},
        {"set-text", {{"KEY", word}, {"TEXT", text}}, setText},
        {"delete-key", {{"KEY", word}}, deleteKey},
        {"load-scene", {{"NAME", word}}, loadScene},
        {"expect-int", {{"KEY", word}, {"VALUE", integer}}, expectInt},
        {"expect-text", {{"KEY", word}, {"TEXT", text}}, expectText},
        {"expect-active", {{"OBJECT", word}}, expectActive},
        {"expect-inactive", {{"OBJECT", word}}, expectInactive},
        {"expect-label", {{"OBJECT", word}, {"TEXT", text}}, expectLabel},
        {"expect-field",
         {{"TYPE.FIELD", word}, {"VALUE", nonEmptyText}},
         expectField,
         fieldValueInRange},
        {"wait-until",
         {{"SECONDS", duration}, {"TYPE.FIELD", word}, {"VALUE", nonEmptyText}},
         waitUntil,
         waitValueInRange},
        {"expect-time-scale", {{"VALUE", number}}, expectTimeScale},
        {"screenshot", {{"FILE.png", word}}, screenshot, screenshotIsAPictureName},
        {"set-online", {{"true|false", word}}, setOnline, onOrOff},
        {"expect-event", {{"NAME", word}, {"KEY=VALUE ...", text}}, expectEvent, eventParameters},
        {"expect-event-count", {{"NAME", word}, {"COUNT", count}}, expectEventCount},
        {"expect-advert", {{"KIND", word}}, expectAdvert, advertKind},
        {"expect-interstitial-ready", {}, expectInterstitialReady},
        {"expect-no-advert", {}, expectNoAdvert},
        {"close-advert", {}, closeAdvert},
        {"skip-video", {}, skipVideo},
        {"expect-opened", {{"ADDRESS", word}}, expectOpened},
    };
    return table;
}

}  // namespace

// Compares the whole name, case included, and returns null for an unknown verb. The caller does
// not own the result, which points into the table.
const ScriptVerb* findScriptVerb(const std::string& name) {
    for (const ScriptVerb& verb : verbs())
        if (name == verb.name) return &verb;
    return nullptr;
}

}  // namespace korvane

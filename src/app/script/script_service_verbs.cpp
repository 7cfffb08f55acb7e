// The script verbs on the simulated services: reachability, analytics events, the
// adverts on screen and the player's taps on them, the addresses opened.
#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "app/script/script.h"
#include "app/script/script_verbs.h"
#include "platform/services/automation.h"

namespace korvane {
namespace {

// The adverts keep real time and load on the network's own thread, so a command
// about them waits for them, this long at most.
constexpr auto advertPatience = std::chrono::seconds(10);

// "KEY=VALUE" words, each with a whole-number value.
std::optional<kv::EventParameters> readParameters(const std::vector<std::string>& words) {
    // No words give an empty set, which is a valid result and not a failure; only a malformed word
    // gives nullopt. A key written twice keeps its last value, so "level=1 level=2" ends as level
    // 2.
    kv::EventParameters parameters;
    for (const std::string& word : words) {
        // The first equals sign splits the word: "level=3" gives the key "level" and the value 3.
        // "=3" is refused because its key would be empty, and "a=b=3" leaves "b=3" to be read as
        // the number.
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0) return std::nullopt;
        const auto value = scriptInteger(word.substr(equals + 1));
        if (!value) return std::nullopt;
        parameters[word.substr(0, equals)] = *value;
    }
    return parameters;
}

// Writes an event the way a script line would, such as "start level=3", so that a failure message
// can be compared with the command by eye.
std::string describe(const std::string& name, const kv::EventParameters& parameters) {
    std::string text = name;
    for (const auto& [key, value] : parameters) text += fmt::format(" {}={}", key, value);
    return text;
}

// Asks the adverts afresh on each call, so a message built with it tells what is on screen when
// the command fails, not what an earlier attempt saw.
std::string onScreenText(const kv::AutomatedAdverts& adverts) {
    std::string text;
    for (kv::AdvertKind kind : adverts.onScreen())
        text += (text.empty() ? "" : ", ") + std::string(kv::advertKindName(kind));
    return text.empty() ? "none" : text;
}

// A missing service both fails the script and returns false, so a caller only has to leave without
// touching the pointer. The untyped parameter lets one helper serve all three service pointers.
bool needs(void* service, const char* what, ScriptContext& context) {
    if (!service) context.fail(std::string("no simulated ") + what + " in this run");
    return service != nullptr;
}

// Runs `attempt` each frame until it holds or the adverts' patience runs out; then
// the command is `finished` (after a frame when the attempt was a tap).
template <class Attempt, class Failure>
ScriptStep untilDone(ScriptContext& context, ScriptStep finished, Attempt attempt,
                     Failure failure) {
    // One reading of the clock serves both the new deadline and the test against it, so the first
    // call cannot time out. If the first call is at 0 s, a call at 9.9 s still returns again, and
    // one at 10.1 s makes a last attempt before it fails.
    const auto now = std::chrono::steady_clock::now();
    if (!context.realDeadline) context.realDeadline = now + advertPatience;
    // The attempt comes before the deadline test, so an advert that arrives during a long frame
    // still counts. Both ways out clear the deadline; left set, it would cut short the next advert
    // command's own ten seconds.
    if (attempt()) {
        context.realDeadline.reset();
        return finished;
    }
    if (now >= *context.realDeadline) {
        context.realDeadline.reset();
        context.fail(failure());
        return ScriptStep::done;
    }
    return ScriptStep::again;
}

}  // namespace

std::string onOrOff(const ScriptCommand& c) {
    const std::string& word = c.args[0].text;
    return word == "true" || word == "false" ? "" : "expected true or false in";
}

// Runs the same parser as expectEvent while the script is being read, which is what allows that
// verb to use the result without testing it.
std::string eventParameters(const ScriptCommand& c) {
    return readParameters(c.args[1].words)
               ? ""
               : "expected KEY=VALUE with a whole number from -2147483648 to 2147483647 in";
}

std::string advertKind(const ScriptCommand& c) {
    return kv::advertKindNamed(c.args[0].text)
               ? ""
               : "expected banner-small, banner-large, interstitial or video in";
}

// Anything other than "true" would count as offline here; onOrOff has already refused other words
// when the script was read.
ScriptStep setOnline(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    if (needs(context.services.device, "device", context))
        context.services.device->setOnline(c.args[0].text == "true");
    return ScriptStep::done;
}

// Looks once at the events sent so far in this run and does not wait for one to come, so a script
// has to let the game send the event first.
ScriptStep expectEvent(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    if (!needs(context.services.analytics, "analytics", context)) return ScriptStep::done;
    const std::string& name = c.args[0].text;
    // Dereferencing relies on eventParameters having accepted these same words when the script was
    // read.
    const kv::EventParameters wanted = *readParameters(c.args[1].words);
    const auto events = context.services.analytics->eventsThisRun();
    const bool sent = std::any_of(events.begin(), events.end(), [&](const auto& e) {
        // The wanted parameters need only be among those sent: level=3 matches an event with
        // level=3 and score=50. With none wanted, the name alone decides.
        return e.name == name && std::all_of(wanted.begin(), wanted.end(), [&](const auto& entry) {
                   const auto found = e.parameters.find(entry.first);
                   return found != e.parameters.end() && found->second == entry.second;
               });
    });
    if (!sent) {
        std::string seen;
        for (const auto& e : events)
            seen += (seen.empty() ? "" : "; ") + describe(e.name, e.parameters);
        context.fail("expected the event " + describe(name, wanted) +
                     ", sent: " + (seen.empty() ? "none" : seen));
    }
    return ScriptStep::done;
}

// Counts by name alone, whatever the parameters, and wants the exact number. A count of 0
// therefore checks that the event was not sent.
ScriptStep expectEventCount(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    if (!needs(context.services.analytics, "analytics", context)) return ScriptStep::done;
    const auto events = context.services.analytics->eventsThisRun();
    const long count = std::count_if(events.begin(), events.end(),
                                     [&](const auto& e) { return e.name == c.args[0].text; });
    if (count != c.args[1].integer)
        context.fail(fmt::format("expected {} \"{}\" events, actual {}", c.args[1].integer,
                                 c.args[0].text, count));
    return ScriptStep::done;
}

ScriptStep expectAdvert(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    kv::AutomatedAdverts* adverts = context.services.adverts;
    if (!needs(adverts, "adverts", context)) return ScriptStep::done;
    // Relies on advertKind having accepted the word when the script was read.
    const kv::AdvertKind kind = *kv::advertKindNamed(c.args[0].text);
    // Both lambdas are made anew on each call and used before it returns, so capturing locals by
    // reference holds. Between frames only the deadline in the context is kept.
    return untilDone(
        context, ScriptStep::done,
        [&] {
            const auto shown = adverts->onScreen();
            return std::find(shown.begin(), shown.end(), kind) != shown.end();
        },
        [&] {
            return "expected " + c.args[0].text +
                   " on screen, on screen: " + onScreenText(*adverts);
        });
}

ScriptStep expectInterstitialReady(const ScriptCommand&, kv::Engine&, ScriptContext& context) {
    kv::AutomatedAdverts* adverts = context.services.adverts;
    if (!needs(adverts, "adverts", context)) return ScriptStep::done;
    return untilDone(
        context, ScriptStep::done, [&] { return adverts->interstitialReady(); },
        [] { return std::string("expected an interstitial loaded, none has loaded"); });
}

// Unlike expectAdvert this looks once and does not wait: an advert still loading does not fail it.
ScriptStep expectNoAdvert(const ScriptCommand&, kv::Engine&, ScriptContext& context) {
    kv::AutomatedAdverts* adverts = context.services.adverts;
    if (needs(adverts, "adverts", context) && !adverts->onScreen().empty())
        context.fail("expected no advert on screen, on screen: " + onScreenText(*adverts));
    return ScriptStep::done;
}

// The attempt is the tap itself, repeated each frame until the adverts accept it. One more frame
// then runs, so the next command sees what closing did.
ScriptStep closeAdvert(const ScriptCommand&, kv::Engine&, ScriptContext& context) {
    kv::AutomatedAdverts* adverts = context.services.adverts;
    if (!needs(adverts, "adverts", context)) return ScriptStep::done;
    return untilDone(
        context, ScriptStep::doneAfterFrame, [&] { return adverts->closeAdvert(); },
        [&] { return "no advert to close, on screen: " + onScreenText(*adverts); });
}

ScriptStep skipVideo(const ScriptCommand&, kv::Engine&, ScriptContext& context) {
    kv::AutomatedAdverts* adverts = context.services.adverts;
    if (!needs(adverts, "adverts", context)) return ScriptStep::done;
    return untilDone(
        context, ScriptStep::doneAfterFrame, [&] { return adverts->skipVideo(); },
        [&] { return "no skippable video, on screen: " + onScreenText(*adverts); });
}

// Passes if the address is anywhere among those opened, compared as a whole string; order and
// repeats do not matter.
ScriptStep expectOpened(const ScriptCommand& c, kv::Engine&, ScriptContext& context) {
    if (!needs(context.services.device, "device", context)) return ScriptStep::done;
    const auto opened = context.services.device->opened();
    if (std::find(opened.begin(), opened.end(), c.args[0].text) == opened.end()) {
        std::string seen;
        for (const auto& address : opened) seen += (seen.empty() ? "" : ", ") + address;
        context.fail("expected " + c.args[0].text +
                     " opened, opened: " + (seen.empty() ? "nothing" : seen));
    }
    return ScriptStep::done;
}

}  // namespace korvane

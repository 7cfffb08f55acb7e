// The names the game's files spell keep their spelling: the registered types, their fields,
// class-wide fields, operations and enumeration texts, the buttons' calls in the scene files, the
// saved keys, the analytics events and the scene list. Each kind is listed from the running game
// and compared with the kept list in tests/fixtures/names/fixed_names.txt ("kind name", one a line,
// sorted), so a rename shows up as one name gone and one added.
#include <cxxabi.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hud/gui_controller.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "state/saved_keys.h"
#include "support/advert_run.h"

namespace {

using Names = std::set<std::string>;

const std::string keptList = "tests/fixtures/names/fixed_names.txt";

void add(Names& names, std::string_view kind, std::string_view name) {
    names.insert(fmt::format("{} {}", kind, name));
}

// The tests register behaviours of their own, all in kv::test; the rest are the game's.
bool isTestType(const kv::TypeInfo& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.cppType.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && std::string_view(name.get()).starts_with("kv::test::");
}

std::vector<const kv::TypeInfo*> gameTypes() {
    std::vector<const kv::TypeInfo*> types;
    for (const kv::TypeInfo* type : kv::TypeRegistry::instance().all())
        if (!isTestType(*type)) types.push_back(type);
    return types;
}

Names typeNames() {
    Names names;
    for (const kv::TypeInfo* type : gameTypes()) add(names, "type", type->name);
    return names;
}

// "Type.member" for each entry of one of a type's member lists (fields, operations...).
template <class Member>
Names memberNames(std::string_view kind, std::vector<Member> kv::TypeInfo::*members) {
    Names names;
    for (const kv::TypeInfo* type : gameTypes())
        for (const Member& member : type->*members)
            add(names, kind, fmt::format("{}.{}", type->name, member.name));
    return names;
}

// The texts scene files give enumeration fields: "Type.field=text".
Names enumerationTexts() {
    Names names;
    for (const kv::TypeInfo* type : gameTypes())
        for (const kv::FieldInfo& field : type->fields)
            for (const std::string& text : field.enumNames)
                add(names, "enum-text", fmt::format("{}.{}={}", type->name, field.name, text));
    return names;
}

// The patterned keys show their number as <n>: "<n>purchasedHero".
Names savedKeyNames() {
    Names names;
    for (std::string_view key : korvane::keys::all) add(names, "saved-key", key);
    for (auto makeKey : korvane::keys::allPatterned) {
        constexpr int sample = 12345;
        std::string key = makeKey(sample);
        key.replace(key.find(std::to_string(sample)), std::to_string(sample).size(), "<n>");
        add(names, "saved-key", key);
    }
    return names;
}

Names sceneNames() {
    adverts::AdvertRun run;
    Names names;
    for (const std::string& scene : run.game->world().sceneList()) add(names, "scene", scene);
    return names;
}

// What each button of each scene calls, as the scene files bind it: "Type.Operation(argument)",
// the argument a text ("Restart") or a number (12), or none.
Names buttonCalls() {
    adverts::AdvertRun run;
    Names names;
    for (const std::string& scene : run.game->world().sceneList()) {
        run.game->loadScene(scene);
        for (const auto& object : run.game->world().objects())
            for (const auto& component : object->components())
                for (const kv::FieldInfo& field : component->typeInfo().fields) {
                    if (field.kind != kv::FieldKind::binding) continue;
                    const kv::OperationBinding& call = *field.binding(component.get());
                    if (call.empty()) continue;
                    std::string argument;
                    if (const auto* text = std::get_if<std::string>(&call.argument))
                        argument = *text;
                    if (const auto* number = std::get_if<int>(&call.argument))
                        argument = std::to_string(*number);
                    add(names, "button",
                        fmt::format("{}.{}({})", call.type, call.operation, argument));
                }
    }
    return names;
}

// The analytics service's level events, and the game's own events as a run sends them: the
// menu's first opening, and the continue offer taken in the level.
Names eventNames() {
    adverts::AdvertRun run;
    run.analytics.levelStart(1);
    run.analytics.levelComplete(1);
    run.analytics.levelFail(1);
    run.start("LevelSelection");
    run.start("Main");
    GUIController::instance->OnButtonPress("Reward");
    Names names;
    for (const kv::SimAnalytics::Event& event : run.analytics.eventsThisRun()) {
        add(names, "event", event.name);
        for (const auto& [parameter, value] : event.parameters)
            add(names, "event-parameter", fmt::format("{}.{}", event.name, parameter));
    }
    return names;
}

// Every kind, one lister each, with the kinds of line it gives.
struct Lister {
    std::vector<std::string> kinds;
    std::function<Names()> list;
};

const std::vector<Lister>& listers() {
    static const std::vector<Lister> all = {
        {{"type"}, typeNames},
        {{"field"}, [] { return memberNames("field", &kv::TypeInfo::fields); }},
        {{"class-field"}, [] { return memberNames("class-field", &kv::TypeInfo::statics); }},
        {{"operation"}, [] { return memberNames("operation", &kv::TypeInfo::operations); }},
        {{"enum-text"}, enumerationTexts},
        {{"button"}, buttonCalls},
        {{"saved-key"}, savedKeyNames},
        {{"event", "event-parameter"}, eventNames},
        {{"scene"}, sceneNames},
    };
    return all;
}

// A lister that fails (a scene that no longer loads after a field was renamed) leaves its kinds
// out of the comparison, so the others still name what changed.
struct Listing {
    Names names;
    std::set<std::string> kindsLeftOut;
    std::string failures;
};

Listing listFixedNames() {
    Listing listing;
    for (const Lister& lister : listers()) {
        try {
            listing.names.merge(lister.list());
        } catch (const std::exception& error) {
            listing.kindsLeftOut.insert(lister.kinds.begin(), lister.kinds.end());
            listing.failures +=
                fmt::format("  {} could not be listed: {}\n", lister.kinds.front(), error.what());
        }
    }
    return listing;
}

Names withoutKinds(const Names& names, const std::set<std::string>& kinds) {
    Names kept;
    for (const std::string& name : names)
        if (!kinds.contains(name.substr(0, name.find(' ')))) kept.insert(name);
    return kept;
}

std::vector<std::string> keptLines() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/" + keptList);
    if (!in) throw std::runtime_error(keptList + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string listed(std::string_view heading, const Names& names) {
    if (names.empty()) return "";
    std::string text = fmt::format("{}\n", heading);
    for (const std::string& name : names) text += fmt::format("  {}\n", name);
    return text;
}

TEST(FixedNames, KeepTheirSpelling) {
    const std::vector<std::string> lines = keptLines();
    const Names kept(lines.begin(), lines.end());
    ASSERT_TRUE(std::vector<std::string>(kept.begin(), kept.end()) == lines && !kept.contains(""))
        << keptList << ": expected one name a line, sorted (LC_ALL=C sort -u), no blank lines";

    const Listing listing = listFixedNames();
    const Names expected = withoutKinds(kept, listing.kindsLeftOut);
    const Names& now = listing.names;
    Names gone;
    Names added;
    std::set_difference(expected.begin(), expected.end(), now.begin(), now.end(),
                        std::inserter(gone, gone.end()));
    std::set_difference(now.begin(), now.end(), expected.begin(), expected.end(),
                        std::inserter(added, added.end()));
    EXPECT_TRUE(gone.empty() && added.empty() && listing.failures.empty())
        << "The game's fixed names differ from " << keptList
        << " (see docs/contributing.md#fixed-names).\n"
        << listed("Gone (in the list, no longer in the game):", gone)
        << listed("Added (in the game, not in the list):", added)
        << (listing.failures.empty() ? "" : "Left out of the comparison:\n" + listing.failures)
        << "Scene files and the players' saved keys and analytics spell these names, so a rename "
           "breaks them: put the old spelling back. A name meant to be new gets its line in the "
           "list, in sorted order; a name meant to go leaves it.\n";
}

}  // namespace

/*
 * Reads a TOML file into a Config that starts out with its defaults, and turns the first mistake
 * found into a ConfigError that says where it is. The file's text is read under a size limit and
 * parsed to a table, then readSections hands each top-level table to the reader listed under its
 * name. A reader asks a Section for its keys one by one; the Section checks type and range, writes
 * the value into the Config and remembers the key. Once the reader is done, the remembered keys
 * decide which keys in the table are unknown. The player's controls go the same way, with a list
 * of readers that holds one section.
 */
#include "app/config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/own_file.h"
#include "platform/services/web_address.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Names a TOML type with its article, to fit after "found" in a message. The texts are literals,
// so the view stays valid.
std::string_view describeType(toml::node_type type) {
    switch (type) {
        case toml::node_type::none:
            return "nothing";
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a text";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
    }
    return "an unknown kind of value";
}

// Builds "file:line: key: problem", for example "korvane.toml:7: window.width: expected an
// integer, found a text". It never returns, and the callers rely on that: they use a pointer right
// after the check that would have ended here.
[[noreturn]] void fail(const fs::path& file, const toml::source_region& where, std::string_view key,
                       std::string_view problem) {
    std::string message = file.string();
    // toml++ counts lines from 1, so 0 means the node has no position and the line is left out.
    if (where.begin.line != 0) message += ":" + std::to_string(where.begin.line);
    message += ": ";
    message += key;
    message += ": ";
    message += problem;
    throw ConfigError(message);
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (const auto name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// Pairs of the text written in the file and the value it stands for. Their order is the order in
// which an error message lists them.
template <class T, std::size_t count>
using Choices = std::array<std::pair<std::string_view, T>, count>;

constexpr Choices<AdvertMode, 2> advertModes{{
    {"simulated", AdvertMode::simulated},
    {"off", AdvertMode::off},
}};
constexpr Choices<kv::ShowResult, 3> showResults{{
    {"finished", kv::ShowResult::finished},
    {"skipped", kv::ShowResult::skipped},
    {"failed", kv::ShowResult::failed},
}};

// The largest side a GL texture (and so a captured frame) is sure to have on today's GPUs.
constexpr int maxWindowSide = 16384;
// The fastest displays refresh at 500 Hz; past 1000 a frame's sleep is shorter than the system
// can keep.
constexpr int maxTargetFps = 1000;
// A day is longer than any play session, so it serves a deployment that wants an advert (a close
// button, a video's end) never to come while the game runs. The advert timer counts nanoseconds
// and overflows past about 292 years, and an advert due then would come at once.
constexpr double maxAdvertSeconds = 24 * 60 * 60;
// Far more keys and gamepad inputs than anyone binds to one action; it keeps the check that a
// binding drives one action only short on a hostile file.
constexpr std::size_t maxBindingsPerAction = 16;
// Far above any real config (the shipped one is under 2 KB).
constexpr std::size_t maxConfigBytes = 1024 * 1024;

// Reads the keys of one [section]; the keys it was asked for are the ones it accepts.
class Section {
  public:
    Section(const fs::path& file, std::string_view name, const toml::table& table)
        : file_(file), name_(name), table_(table) {}

    // Like the other readers of this class, leaves `out` alone when the key is absent, so the
    // default set beforehand survives. Both limits are themselves allowed values.
    void integer(std::string_view key, int& out, int minimum, int maximum) {
        const toml::node* node = find(key);
        if (!node) return;
        const auto* value = node->as_integer();
        if (!value) wrongType(key, *node, "an integer");
        const std::int64_t number = value->get();
        // The comparison is made in 64 bits, before the cast. Cast first, 4294968576 would wrap to
        // 1280 on a 32-bit int and pass as a window width.
        if (number < minimum || number > maximum) {
            fail(file_, node->source(), dotted(key),
                 "expected an integer from " + std::to_string(minimum) + " to " +
                     std::to_string(maximum) + ", found " + std::to_string(number));
        }
        out = static_cast<int>(number);
    }

    // An integer is accepted too: "volume = 1" means 1.0.
    void number(std::string_view key, double& out, double minimum, double maximum) {
        const toml::node* node = find(key);
        if (!node) return;
        // Needs no initial value: two branches set it and the third does not return.
        double value;
        if (const auto* floating = node->as_floating_point()) {
            value = floating->get();
        } else if (const auto* whole = node->as_integer()) {
            value = static_cast<double>(whole->get());
        } else {
            wrongType(key, *node, "a float");
        }
        // Written as a negated "inside the range" because TOML allows nan, and a comparison with
        // nan is false. Asking "value < minimum || value > maximum" would let nan through.
        if (!(value >= minimum && value <= maximum)) {
            std::ostringstream problem;
            problem << "expected a float from " << minimum << " to " << maximum << ", found "
                    << value;
            fail(file_, node->source(), dotted(key), problem.str());
        }
        out = value;
    }

    void boolean(std::string_view key, bool& out) {
        const toml::node* node = find(key);
        if (!node) return;
        const auto* value = node->as_boolean();
        if (!value) wrongType(key, *node, "a boolean");
        out = value->get();
    }

    // Takes the text as written, an empty one included; there is no check of its content here.
    void text(std::string_view key, std::string& out) {
        const toml::node* node = find(key);
        if (!node) return;
        const auto* value = node->as_string();
        if (!value) wrongType(key, *node, "a text");
        out = value->get();
    }

    // One of a fixed set of texts, each standing for a value.
    template <class T, std::size_t count>
    void choice(std::string_view key, T& out, const Choices<T, count>& choices) {
        const toml::node* node = find(key);
        if (!node) return;
        const auto* value = node->as_string();
        if (!value) wrongType(key, *node, "a text");
        std::string allowed;
        for (const auto& [name, meaning] : choices) {
            // The match is exact, so "Off" is not "off". Names that fail to match are gathered on
            // the way, which means the list is complete when the loop ends without a return: for
            // advertModes it reads "simulated", "off".
            if (value->get() == name) {
                out = meaning;
                return;
            }
            allowed += std::string(allowed.empty() ? "" : ", ") + "\"" + std::string(name) + "\"";
        }
        fail(file_, node->source(), dotted(key),
             "\"" + value->get() + "\" is not allowed; expected one of " + allowed);
    }

    // Checks the address before it is assigned, so `out` keeps its old value when the check
    // throws.
    void webAddress(std::string_view key, std::string& out) {
        const toml::node* node = find(key);
        if (!node) return;
        const auto* value = node->as_string();
        if (!value) wrongType(key, *node, "a text");
        out = checkedAddress(*node, dotted(key), value->get());
    }

    template <std::size_t count>
    void webAddresses(std::string_view key, std::array<std::string, count>& out) {
        const toml::node* node = find(key);
        if (!node) return;
        const std::string expected = "an array of " + std::to_string(count) + " web addresses";
        const auto* array = node->as_array();
        if (!array) wrongType(key, *node, expected);
        // The length has to match exactly, since the entries have no names of their own and a
        // shorter list is not filled up from the defaults. With four addresses expected, a list of
        // three ends in "found 3 entries".
        if (array->size() != count) {
            fail(file_, node->source(), dotted(key),
                 "expected " + expected + ", found " + std::to_string(array->size()) +
                     (array->size() == 1 ? " entry" : " entries"));
        }
        // Collected apart and moved over at the end, so a bad third entry does not leave `out`
        // with two new addresses and two old ones.
        std::array<std::string, count> values;
        for (std::size_t i = 0; i < count; ++i) {
            const toml::node& entry = (*array)[i];
            const auto* value = entry.as_string();
            if (!value) {
                // Entries are numbered from 0 in messages, so the second one in other_games is
                // "links.other_games[1]".
                fail(file_, entry.source(), dotted(key) + "[" + std::to_string(i) + "]",
                     "expected a text, found " + std::string(describeType(entry.type())));
            }
            values[i] =
                checkedAddress(entry, dotted(key) + "[" + std::to_string(i) + "]", value->get());
        }
        out = std::move(values);
    }

    // The bindings of every action the section names, over those `controls` has; a binding
    // belongs to one action only.
    void bindings(kv::ControlMap& controls) {
        // For each action, the node that set its bindings, or null when the section does not name
        // it. The second pass needs it to know which actions to check and which position to
        // report. The index is the action's enum value, which has to stay below kv::actionCount.
        std::array<const toml::node*, kv::actionCount> written{};
        for (const kv::ActionInfo& info : kv::actionTable()) {
            const toml::node* node = find(info.name);
            if (!node) continue;
            const std::string key = dotted(info.name);
            const std::string expected = "an array of key names and gamepad inputs";
            const auto* array = node->as_array();
            if (!array) wrongType(info.name, *node, expected);
            // Checked before the entries are looked at, so an oversized list costs no work per
            // entry. The comparison of bindings further down grows with the product of the list
            // lengths.
            if (array->size() > maxBindingsPerAction) {
                fail(file_, node->source(), key,
                     "expected at most " + std::to_string(maxBindingsPerAction) +
                         " key names and gamepad inputs, found " + std::to_string(array->size()));
            }
            std::vector<std::string> values;
            for (std::size_t i = 0; i < array->size(); ++i) {
                const toml::node& entry = (*array)[i];
                const std::string where = key + "[" + std::to_string(i) + "]";
                const auto* value = entry.as_string();
                if (!value) {
                    fail(file_, entry.source(), where,
                         "expected a key name or gamepad input (a text), found " +
                             std::string(describeType(entry.type())));
                }
                if (const auto problem = kv::bindingProblem(value->get()))
                    fail(file_, entry.source(), where, "\"" + value->get() + "\": " + *problem);
                values.push_back(value->get());
            }
            // Replaces the action's earlier bindings instead of adding to them. An empty array is
            // accepted and leaves the action with none.
            controls.of(info.action) = std::move(values);
            written[std::size_t(info.action)] = node;
        }
        // Runs after all the named actions have their new bindings. Checking inside the first loop
        // would refuse a file that swaps the keys of two actions: the first action's new key would
        // still be found under the second one's old bindings.
        for (const kv::ActionInfo& info : kv::actionTable()) {
            const toml::node* node = written[std::size_t(info.action)];
            // Actions the section leaves out are not a starting point, so a binding shared by two
            // of those is not reported. A clash between a written action and an unwritten one is
            // still found, because the inner loop goes over the whole table.
            if (!node) continue;
            for (const std::string& binding : controls.of(info.action)) {
                for (const kv::ActionInfo& other : kv::actionTable()) {
                    // An action is not compared with itself, so the same key listed twice for one
                    // action passes.
                    if (other.action == info.action) continue;
                    const auto& theirs = controls.of(other.action);
                    // kv::sameBinding decides what counts as equal, not a comparison of the two
                    // texts.
                    if (std::none_of(theirs.begin(), theirs.end(), [&](const std::string& b) {
                            return kv::sameBinding(b, binding);
                        }))
                        continue;
                    // Tells the reader of the message whether the other action got the key from
                    // this file or had it before. In the second case the fix is to name that
                    // action in the file too, with bindings that leave the key free.
                    const bool otherWritten = written[std::size_t(other.action)] != nullptr;
                    fail(file_, node->source(), dotted(info.name),
                         "\"" + binding + "\" drives " + std::string(other.name) +
                             (otherWritten ? "" : " already (by default)") +
                             "; a key or gamepad input drives one action only");
                }
            }
        }
    }

    // Called after every key was read: whatever is left over is a mistake in the file.
    void rejectUnknownKeys() const {
        // Reports the position of the key, not of its value. The loop ends at the first unknown
        // key, so a file with several shows them one run at a time.
        for (auto&& [key, node] : table_) {
            if (std::find(known_.begin(), known_.end(), key.str()) != known_.end()) continue;
            fail(file_, key.source(), dotted(key.str()),
                 "unknown key; [" + std::string(name_) + "] has " + joined(known_));
        }
    }

  private:
    // Hands back the reference it was given, so that the check can stand inside an assignment. The
    // result lives no longer than the caller's string; both callers copy it at once.
    const std::string& checkedAddress(const toml::node& node, const std::string& where,
                                      const std::string& address) const {
        if (const auto problem = kv::webAddressProblem(address)) {
            fail(file_, node.source(), where,
                 "expected an https:// web address, found \"" + address + "\": " + *problem);
        }
        return address;
    }

    // Remembers the key before looking it up, so a key that is valid but absent also appears in
    // the list of accepted ones. A new setting therefore becomes known by being read, and a reader
    // must ask for its keys on every path. The views are stored as they come, so the text behind
    // them has to outlive the Section.
    const toml::node* find(std::string_view key) {
        known_.push_back(key);
        return table_.get(key);
    }

    std::string dotted(std::string_view key) const {
        return std::string(name_) + "." + std::string(key);
    }

    // Takes the bare key and adds the section name itself, whereas fail expects the dotted form.
    // Passing a dotted key here would give "window.window.width".
    [[noreturn]] void wrongType(std::string_view key, const toml::node& node,
                                std::string_view expected) const {
        fail(file_, node.source(), dotted(key),
             "expected " + std::string(expected) + ", found " +
                 std::string(describeType(node.type())));
    }

    // The file path and the table are held by reference, so a Section must not outlive either.
    // readSections makes one per table and drops it before moving on.
    const fs::path& file_;
    std::string_view name_;
    const toml::table& table_;
    std::vector<std::string_view> known_;
};

// The limits keep width, height and target_fps at 1 or more, so a Config that was read from a file
// holds no zero there.
void readWindow(Section& section, Config& config) {
    auto& window = config.window;
    section.integer("width", window.width, 1, maxWindowSide);
    section.integer("height", window.height, 1, maxWindowSide);
    section.boolean("fullscreen", window.fullscreen);
    section.integer("target_fps", window.targetFps, 1, maxTargetFps);
}

void readAudio(Section& section, Config& config) {
    section.number("master_volume", config.audio.masterVolume, 0.0, 1.0);
}

// Each duration may be 0 as well as a whole day. The texts and booleans have no limits, and the
// two choices accept just the names in their tables.
void readAdverts(Section& section, Config& config) {
    auto& adverts = config.adverts;
    section.choice("mode", adverts.mode, advertModes);
    section.text("network_app_id", adverts.networkAppId);
    section.text("banner_unit_id", adverts.bannerUnitId);
    section.text("interstitial_unit_id", adverts.interstitialUnitId);
    section.text("video_game_id", adverts.videoGameId);
    section.number("load_seconds", adverts.loadSeconds, 0.0, maxAdvertSeconds);
    section.boolean("fill", adverts.fill);
    section.number("interstitial_close_seconds", adverts.interstitialCloseSeconds, 0.0,
                   maxAdvertSeconds);
    section.number("video_seconds", adverts.videoSeconds, 0.0, maxAdvertSeconds);
    section.choice("video_result", adverts.videoResult, showResults);
}

void readDevice(Section& section, Config& config) {
    section.boolean("online", config.device.online);
}

void readLinks(Section& section, Config& config) {
    auto& links = config.links;
    section.webAddress("store_page", links.storePage);
    section.webAddress("developer_page", links.developerPage);
    section.webAddress("privacy_page", links.privacyPage);
    section.webAddresses("other_games", links.otherGames);
}

void readAnalytics(Section& section, Config& config) {
    section.boolean("enabled", config.analytics.enabled);
}

void readControls(Section& section, Config& config) {
    section.bindings(config.controls);
}

// Ties a section's name to the function that reads it. A plain function pointer is enough because
// the readers keep no state, and it lets the list be constexpr.
struct SectionReader {
    std::string_view name;
    void (*read)(Section&, Config&);
};
// A section is accepted because it is listed here; without an entry its name is refused as
// unknown. The order matters for the error message alone, as reading follows the parsed table.
constexpr std::array<SectionReader, 7> sections{{
    {"window", readWindow},
    {"audio", readAudio},
    {"adverts", readAdverts},
    {"device", readDevice},
    {"links", readLinks},
    {"analytics", readAnalytics},
    {"controls", readControls},
}};

// How messages name the file read: the config file, or the player's controls file.
struct FileKind {
    // Both forms are stored because problemText takes the pair, while the messages in readFile
    // need the first one.
    std::string_view the;
    std::string_view a;
    // The player's controls are a file of the game's own in its data folder, opened as one
    // (platform/core/own_file.h): never through a link, never waiting on a pipe.
    bool gamesOwn = false;
};
constexpr FileKind configFile{"the config file", "a config file"};
constexpr FileKind controlsFile{"the controls file", "a controls file", true};

// Returns the whole file as bytes or throws ConfigError. Neither path accepts more than
// maxConfigBytes.
std::string readFile(const fs::path& file, const FileKind& kind) {
    if (!kind.gamesOwn) {
        std::error_code error;
        // This overload reports through `error` and does not throw, so no filesystem_error gets
        // past callers that expect ConfigError. It follows links, which is why a file of the
        // game's own skips this block.
        const auto status = fs::status(file, error);
        if (!fs::exists(status)) {
            throw ConfigError(file.string() + ": " + std::string(kind.the) + " does not exist");
        }
        if (fs::is_directory(status)) {
            throw ConfigError(file.string() + ": " + std::string(kind.the) + " is a folder");
        }
    }
    kv::InputFile input = kind.gamesOwn ? kv::readOwnFile(file, maxConfigBytes)
                                        : kv::readInputFile(file, maxConfigBytes);
    if (input.problem != kv::InputFile::Problem::none)
        throw ConfigError(file.string() + ": " +
                          kv::problemText(input, maxConfigBytes, {kind.the, kind.a}));
    // The bytes are a member of a local, which a return does not move by itself; without std::move
    // the text would be copied.
    return std::move(input.bytes);
}

// Turns the parser's exception into a ConfigError, so callers have one type to catch. Here the
// message carries a column as well, as in "korvane.toml:3:9: " and the parser's description.
toml::table parseFile(const fs::path& file, const FileKind& kind) {
    const std::string content = readFile(file, kind);
    try {
        return toml::parse(content, file.string());
    } catch (const toml::parse_error& error) {
        const auto& where = error.source().begin;
        throw ConfigError(file.string() + ":" + std::to_string(where.line) + ":" +
                          std::to_string(where.column) + ": " + std::string(error.description()));
    }
}

// Reads each [section] of `root` with its reader among `readers`.
template <std::size_t count>
void readSections(const fs::path& file, const toml::table& root,
                  const std::array<SectionReader, count>& readers, Config& config) {
    // Gathered from the same list that is searched below, so the message names the sections this
    // call accepts: seven for a config file, one for a controls file.
    std::vector<std::string_view> sectionNames;
    for (const auto& section : readers) sectionNames.push_back(section.name);
    for (auto&& [key, node] : root) {
        const std::string_view name = key.str();  // clang 14 lambdas cannot capture a binding
        const auto* reader = std::find_if(readers.begin(), readers.end(),
                                          [&](const SectionReader& r) { return r.name == name; });
        // A key written above the first [section] also ends here. "width = 800" at the top of the
        // file is looked up as a section called width and refused.
        if (reader == readers.end()) {
            fail(file, key.source(), key.str(),
                 "unknown section; the sections are " + joined(sectionNames));
        }
        const auto* table = node.as_table();
        // A known name can still hold something else: "window = 5" gives "expected a table, found
        // an integer".
        if (!table) {
            fail(file, node.source(), key.str(),
                 "expected a table, found " + std::string(describeType(node.type())));
        }
        // A new Section for each table, so the keys remembered for one are not accepted in the
        // next.
        Section section(file, reader->name, *table);
        reader->read(section, config);
        section.rejectUnknownKeys();
    }
}

}  // namespace

// The Config is returned after all sections have been read, so a caller gets a complete one or an
// exception. An empty file is valid and gives the defaults.
Config loadConfig(const fs::path& file) {
    Config config;
    // The parsed table is a temporary that lives until this call ends, long enough for the nodes
    // and views taken from it inside.
    readSections(file, parseFile(file, configFile), sections, config);
    return config;
}

// Borrows a Config because the readers write into one; of its fields just the controls are used.
// Bindings are checked against `base` as well: a key that `base` gives to an action the file does
// not name cannot be given to another action.
kv::ControlMap loadControls(const fs::path& file, const kv::ControlMap& base) {
    Config config;
    config.controls = base;
    // With this list a [window] section in a controls file is an unknown section, not one that is
    // skipped.
    constexpr std::array<SectionReader, 1> controlsOnly{{{"controls", readControls}}};
    readSections(file, parseFile(file, controlsFile), controlsOnly, config);
    return config.controls;
}

}  // namespace korvane

#include "app/script/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace korvane {
namespace {

// Everything after the first `skip` words of `rest`, as written.
std::string afterWords(const std::string& rest, int skip) {
    size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = rest.find_first_not_of(' ', pos);
        pos = rest.find(' ', pos);
        if (pos == std::string::npos) return "";
    }
    pos = rest.find_first_not_of(' ', pos);
    return pos == std::string::npos ? "" : rest.substr(pos);
}

// How many words a kind of parameter takes.
struct WordSpan {
    size_t fewest;
    size_t most;
};
constexpr size_t toTheLineEnd = std::numeric_limits<size_t>::max();

WordSpan spanOf(ScriptParameter::Kind kind) {
    switch (kind) {
        case ScriptParameter::button:
            return {1, 2};
        case ScriptParameter::text:
            return {0, toTheLineEnd};
        case ScriptParameter::nonEmptyText:
            return {1, toTheLineEnd};
        default:
            return {1, 1};
    }
}

// "set-int KEY VALUE": the verb and how its parameters are named.
std::string usageOf(const ScriptVerb& verb) {
    std::string usage = verb.name;
    for (const ScriptParameter& p : verb.parameters) usage += std::string(" ") + p.name;
    return usage;
}

// Converts a number argument to its value: what is wrong with it, or empty.
std::string readValue(ScriptParameter::Kind kind, ScriptArgument& argument) {
    if (kind == ScriptParameter::number || kind == ScriptParameter::duration) {
        if (!writtenAsNumber(argument.text)) return "not a valid number in";
        const auto value = scriptNumber(argument.text);
        if (!value) return outOfFloatRange;
        if (kind == ScriptParameter::duration && *value < 0) return "not a valid number in";
        argument.number = *value;
    }
    if (kind == ScriptParameter::integer || kind == ScriptParameter::count) {
        if (!writtenAsInteger(argument.text)) return "not a valid number in";
        const auto value = scriptInteger(argument.text);
        if (!value) return outOfIntRange;
        if (kind == ScriptParameter::count && *value < 0) return "not a valid number in";
        argument.integer = *value;
    }
    return "";
}

// Reads the words after the verb as its parameters say: what is wrong, or empty.
std::string readArguments(const std::vector<std::string>& words, ScriptCommand& c) {
    const auto& parameters = c.verb->parameters;
    size_t fewest = 0;
    size_t most = 0;
    for (const ScriptParameter& p : parameters) {
        const WordSpan span = spanOf(p.kind);
        fewest += span.fewest;
        most = most == toTheLineEnd || span.most == toTheLineEnd ? toTheLineEnd : most + span.most;
    }
    if (words.size() < fewest || words.size() > most)
        return "expected \"" + usageOf(*c.verb) + "\", got";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const ScriptParameter::Kind kind = parameters[i].kind;
        const WordSpan span = spanOf(kind);
        // Only the last parameter takes more than one word, so each starts at its own index.
        if (span.most != 1 && i + 1 < parameters.size())
            throw std::logic_error(std::string("script verb \"") + c.verb->name + "\": only its " +
                                   "last parameter may take more than one word");
        const size_t end =
            span.most == toTheLineEnd ? words.size() : std::min(words.size(), i + span.most);
        ScriptArgument argument;
        argument.words.assign(words.begin() + i, words.begin() + end);
        argument.text = span.most == 1 ? words[i] : afterWords(c.rest, int(i));
        if (const std::string wrong = readValue(kind, argument); !wrong.empty()) return wrong;
        c.args.push_back(std::move(argument));
    }
    return "";
}

// The whole word read as a T: its value, and whether the word was written as one at
// all (a value out of T's range is still written as one).
template <class T>
std::pair<std::optional<T>, bool> wordAs(const std::string& word) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') ++first;
    T value{};
    const auto [end, error] = std::from_chars(first, last, value);
    const bool written = first != last && end == last && error != std::errc::invalid_argument;
    if (!written || error != std::errc()) return {std::nullopt, written};
    return {value, true};
}

}  // namespace

bool writtenAsNumber(const std::string& word) {
    return wordAs<double>(word).second;
}

bool writtenAsInteger(const std::string& word) {
    return wordAs<long long>(word).second;
}

std::optional<double> scriptNumber(const std::string& word) {
    // The game keeps its numbers as floats: one that would become infinite or zero there
    // is refused rather than changed.
    const auto value = wordAs<double>(word).first;
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    if (*value != 0 && float(*value) == 0) return std::nullopt;
    return value;
}

std::optional<int> scriptInteger(const std::string& word) {
    // Saved keys and counts are 32-bit, so a larger number is refused rather than wrapped.
    const auto value = wordAs<long long>(word).first;
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

std::vector<ScriptCommand> parseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#');
            hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line = line.substr(0, hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        ScriptCommand c;
        c.line = number;
        c.text = line.substr(start);
        c.rest = afterWords(c.text, 1);
        const auto refuse = [&](const std::string& what) {
            return ScriptError(fileName + ":" + std::to_string(number) + ": " + what + ": " +
                               c.text);
        };
        std::istringstream split(c.text);
        std::string verb;
        split >> verb;
        std::vector<std::string> words;
        for (std::string w; split >> w;) words.push_back(w);
        c.verb = findScriptVerb(verb);
        if (!c.verb) throw refuse("unknown command \"" + verb + "\" in");
        if (const std::string wrong = readArguments(words, c); !wrong.empty()) throw refuse(wrong);
        if (c.verb->check) {
            if (const std::string wrong = c.verb->check(c); !wrong.empty()) throw refuse(wrong);
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName,
                           std::filesystem::path dataFolder)
    : commands_(std::move(commands)), fileName_(std::move(fileName)) {
    context_.dataFolder = std::move(dataFolder);
}

ScriptRunner::State ScriptRunner::beforeFrame(kv::Engine& engine) {
    while (state_ == State::running) {
        if (next_ >= commands_.size()) {
            state_ = State::finished;
            break;
        }
        const ScriptCommand& c = commands_[next_];
        if (!run(c, engine)) break;
        if (state_ == State::running) ++next_;
    }
    return state_;
}

bool ScriptRunner::run(const ScriptCommand& c, kv::Engine& engine) {
    // Pointer and key commands feed input before the next frame and finish once that
    // frame has run, so the line after them sees what they did.
    if (inputSent_) {
        inputSent_ = false;
        return true;
    }
    const ScriptStep step = c.verb->run(c, engine, context_);
    if (context_.failure) {
        failure_ =
            fileName_ + ":" + std::to_string(c.line) + ": " + c.text + "\n  " + *context_.failure;
        state_ = State::failed;
        return true;
    }
    inputSent_ = step == ScriptStep::doneAfterFrame;
    return step == ScriptStep::done;
}

}  // namespace korvane

/*
 * Reads a file's bytes under a size limit, parses them and turns each failure into a SceneError
 * that names the file. Reading and parsing are separate steps, so a caller can look at the bytes
 * before paying for a parse. The parser builds the document through a handler of its own, which
 * works out the place of faults the library reports without one.
 */
#include "platform/scene/json_file.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/input_file.h"
#include "platform/scene/scene_error.h"

namespace kv {
namespace {

using json = nlohmann::json;

// The DOM parser but for its faults, which it would throw without their place for an
// out-of-range number ("1e400").
class PlacedFaults : public nlohmann::detail::json_sax_dom_parser<json> {
  public:
    PlacedFaults(json& root, const std::string& text, const std::string& shownAs)
        : json_sax_dom_parser(root), text_(text), shownAs_(shownAs) {}

    // Hides the base's function instead of overriding a virtual one: sax_parse is a template on
    // the handler's type, so it must be given a PlacedFaults pointer for this to run.
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // The library's own parse errors already carry line and column in their text.
        if (dynamic_cast<const json::parse_error*>(&e))
            throw SceneError(shownAs_, "", std::string("not valid JSON: ") + e.what());
        // The lexer's position is just past the faulty token.
        const size_t start = position >= token.size() ? position - token.size() : 0;
        size_t line = 1, column = 1;
        for (size_t i = 0; i < start && i < text_.size(); ++i) {
            column = text_[i] == '\n' ? 1 : column + 1;
            if (text_[i] == '\n') ++line;
        }
        throw SceneError(shownAs_, "",
                         "not valid JSON: at line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": " + e.what());
    }

  private:
    const std::string& text_;
    const std::string& shownAs_;
};

}  // namespace

std::string readJsonBytes(const std::string& path, const std::string& shownAs,
                          const std::string& what) {
    InputFile file = readInputFile(path, jsonFileLimit);
    if (file.problem == InputFile::Problem::cannotOpen)
        throw SceneError(shownAs, "", "cannot open " + what);
    if (file.problem == InputFile::Problem::tooLarge)
        throw SceneError(shownAs, "", tooLargeText(jsonFileLimit, what));
    return std::move(file.bytes);
}

json parseJsonText(const std::string& bytes, const std::string& shownAs) {
    json doc;
    PlacedFaults sax(doc, bytes, shownAs);
    // The returned flag needs no check, since parse_error leaves by exception.
    json::sax_parse(bytes, &sax);
    return doc;
}

json readJsonFile(const std::string& path, const std::string& shownAs, const std::string& what) {
    return parseJsonText(readJsonBytes(path, shownAs, what), shownAs);
}

std::optional<float> jsonFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Written as a negated <= so that NaN fails too; the test comes before the cast because
    // converting a double beyond float's range is undefined.
    if (!(std::abs(number) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
    return float(number);
}

}  // namespace kv

#include "platform/render/gl/font_file.h"

#include <cstdint>
#include <map>

namespace kv::gl {
namespace {

struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
};

class Bytes {
  public:
    explicit Bytes(const std::vector<unsigned char>& data) : data_(data) {}
    bool has(uint64_t offset, uint64_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    uint32_t u16(uint64_t at) const { return uint32_t(data_[at]) << 8 | data_[at + 1]; }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }

  private:
    const std::vector<unsigned char>& data_;
};

std::string tooShort(const std::string& what) {
    return "cut short: the " + what + " reaches past the end of the file";
}

}  // namespace

std::optional<std::string> fontFileProblem(const std::vector<unsigned char>& file) {
    const Bytes bytes(file);
    if (!bytes.has(0, 12)) return "not a TrueType font (" + std::to_string(file.size()) + " bytes)";
    const uint32_t version = bytes.u32(0);
    if (version != 0x00010000 && version != 0x74727565)  // 1.0 or "true"
        return std::string("not a TrueType font with TrueType outlines (no single-font header)");

    const uint32_t tableCount = bytes.u16(4);
    if (!bytes.has(12, uint64_t(tableCount) * 16)) return tooShort("table directory");
    std::map<std::string, Table> tables;
    for (uint32_t i = 0; i < tableCount; ++i) {
        const uint64_t record = 12 + uint64_t(i) * 16;
        const std::string tag(file.begin() + long(record), file.begin() + long(record) + 4);
        const Table table{bytes.u32(record + 8), bytes.u32(record + 12)};
        if (!bytes.has(table.offset, table.length)) return tooShort("\"" + tag + "\" table");
        tables[tag] = table;
    }
    // The tables stb_truetype reads, each at least as long as the fields it reads there.
    const std::map<std::string, uint32_t> needed = {{"cmap", 4}, {"head", 54}, {"hhea", 36},
                                                    {"hmtx", 0}, {"loca", 0},  {"glyf", 0},
                                                    {"maxp", 6}};
    for (const auto& [tag, least] : needed) {
        const auto it = tables.find(tag);
        if (it == tables.end()) return "no \"" + tag + "\" table";
        if (it->second.length < least) return tooShort("\"" + tag + "\" table's header");
    }
    const uint32_t glyphs = bytes.u16(tables["maxp"].offset + 4);
    const bool longOffsets = bytes.u16(tables["head"].offset + 50) != 0;
    const Table loca = tables["loca"];
    const Table glyf = tables["glyf"];
    if ((uint64_t(glyphs) + 1) * (longOffsets ? 4 : 2) > loca.length)
        return tooShort("glyph location table");
    uint64_t previous = 0;
    for (uint32_t g = 0; g <= glyphs; ++g) {
        const uint64_t at = loca.offset + uint64_t(g) * (longOffsets ? 4 : 2);
        const uint64_t glyphAt = longOffsets ? bytes.u32(at) : uint64_t(bytes.u16(at)) * 2;
        if (glyphAt > glyf.length || glyphAt < previous)
            return tooShort("glyph " + std::to_string(g));
        // A glyph that is not empty starts with a 10-byte header.
        if (g > 0 && glyphAt != previous && glyphAt - previous < 10)
            return tooShort("glyph " + std::to_string(g - 1));
        previous = glyphAt;
    }
    const uint32_t metrics = bytes.u16(tables["hhea"].offset + 34);
    if (metrics == 0 || uint64_t(metrics) * 4 > tables["hmtx"].length)
        return tooShort("horizontal metrics table");

    const Table cmap = tables["cmap"];
    const uint32_t encodings = bytes.u16(cmap.offset + 2);
    if (4 + uint64_t(encodings) * 8 > cmap.length) return tooShort("character map's directory");
    for (uint32_t e = 0; e < encodings; ++e) {
        const uint64_t subtable = cmap.offset + uint64_t(bytes.u32(cmap.offset + 4 + e * 8 + 4));
        if (!bytes.has(subtable, 4)) return tooShort("character map");
        // Formats 0, 4, 6, 12 and 13 give their length next to the format.
        const uint32_t format = bytes.u16(subtable);
        const uint64_t length =
            format >= 8 ? (bytes.has(subtable, 8) ? bytes.u32(subtable + 4) : UINT64_MAX)
                        : bytes.u16(subtable + 2);
        if (!bytes.has(subtable, length)) return tooShort("character map");
        if (format == 4 && (length < 16 || 16 + uint64_t(bytes.u16(subtable + 6)) * 4 > length))
            return tooShort("character map's segments");
    }
    if (const auto kern = tables.find("kern"); kern != tables.end()) {
        const Table k = kern->second;
        if (k.length < 4) return tooShort("\"kern\" table's header");
        if (bytes.u16(k.offset + 2) >= 1 &&
            (k.length < 18 || 18 + uint64_t(bytes.u16(k.offset + 10)) * 6 > k.length))
            return tooShort("\"kern\" table's pairs");
    }
    return std::nullopt;
}

}  // namespace kv::gl

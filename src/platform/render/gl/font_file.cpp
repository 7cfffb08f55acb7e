/*
 * Follows a font file from its header through the table directory to the glyph locations,
 * outlines, metrics, character map and kerning, and stops at the first problem. The order matters:
 * reads are unchecked, so each step relies on lengths that earlier steps have proven. Glyph
 * locations become byte spans, which the outline checker walks one by one, going into the parts of
 * composite glyphs.
 */
#include "platform/render/gl/font_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace kv::gl {
namespace {

// The offset counts from the start of the file, both values in bytes.
struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Big-endian reads over the file, which must outlive this object. The reads test nothing
// themselves; callers first prove the range with has() or a table's length.
class Bytes {
  public:
    explicit Bytes(const std::vector<unsigned char>& data) : data_(data) {}
    bool has(uint64_t offset, uint64_t count) const {
        // Subtracting instead of adding avoids wrap-around for huge counts. In 100 bytes, offset
        // 90 with count 20 fails because only 10 remain.
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    uint32_t u8(uint64_t at) const { return data_[at]; }
    uint32_t u16(uint64_t at) const { return uint32_t(data_[at]) << 8 | data_[at + 1]; }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }

  private:
    const std::vector<unsigned char>& data_;
};

std::string tooShort(const std::string& what) {
    return "cut short: the " + what + " reaches past the end of the file";
}

// The outlines of the glyph table, each checked before stb_truetype walks it: it reads
// contour ends, flags and coordinates without looking where they end, follows composite
// glyphs into their parts without a depth limit, and stops on parts it cannot place.
class Outlines {
  public:
    // The parameter has been moved from by the time state_ is built, so its size comes from
    // spans_, which is declared first.
    Outlines(const Bytes& bytes, std::vector<std::pair<uint64_t, uint64_t>> spans)
        : bytes_(bytes), spans_(std::move(spans)), state_(spans_.size(), unchecked) {}

    std::optional<std::string> problem() {
        for (uint32_t g = 0; g < spans_.size(); ++g)
            if (auto p = check(g, 0)) return "glyph " + std::to_string(g) + ": " + *p;
        return std::nullopt;
    }

  private:
    // A glyph is "checking" while its own parts are being walked, so meeting that state again
    // means a loop, as when glyph 5 names 7 and 7 names 5. "sound" spares shared parts a second
    // walk.
    enum State : uint8_t { unchecked, checking, sound };
    static constexpr int maxDepth = 16;  // composites of composites, far deeper than real fonts

    std::optional<std::string> check(uint32_t g, int depth) {
        if (state_[g] == sound) return std::nullopt;
        if (state_[g] == checking || depth > maxDepth)
            return std::string("its composite parts loop or nest too deep");
        state_[g] = checking;
        const auto [begin, end] = spans_[g];
        std::optional<std::string> p;
        if (end > begin) {
            // The count is signed, and a negative one marks a composite: 0xFFFF reads as -1. Spans
            // that are not empty hold at least 10 bytes, so this read stays inside.
            const auto contours = int16_t(bytes_.u16(begin));
            p = contours >= 0 ? simple(begin, end, uint32_t(contours))
                              : composite(begin, end, depth);
        }
        if (!p) state_[g] = sound;
        return p;
    }

    std::optional<std::string> simple(uint64_t at, uint64_t end, uint32_t contours) const {
        at += 10;
        if (contours == 0) return std::nullopt;
        // The extra 2 bytes are the instruction length read below.
        if (at + uint64_t(contours) * 2 + 2 > end) return std::string("its contour ends are cut");
        uint32_t points = 0;
        for (uint32_t c = 0; c < contours; ++c) {
            const uint32_t last = bytes_.u16(at + c * 2);
            if (c > 0 && last < points) return std::string("its contour ends go backwards");
            // Each entry is the index of a contour's last point, so ends 3 and 7 mean 8 points.
            // Ends must strictly rise: a second 3 is less than the 4 points counted so far.
            points = last + 1;
        }
        at += uint64_t(contours) * 2;
        // This may jump past the end; the first flag test in the loop catches that, as there is at
        // least one point here.
        at += 2 + bytes_.u16(at);  // instructions
        uint64_t xBytes = 0, yBytes = 0;
        for (uint32_t point = 0; point < points;) {
            if (at >= end) return std::string("its point flags are cut");
            const uint32_t flag = bytes_.u8(at++);
            uint32_t times = 1;
            // Bit 8 says that the next byte holds how many more points share this flag.
            if (flag & 8) {
                if (at >= end) return std::string("its point flags are cut");
                times += bytes_.u8(at++);
            }
            // A repeat running beyond the last point is cut: with 10 points, 8 done and 6 claimed,
            // only 2 count.
            times = std::min(times, points - point);
            // A coordinate takes one byte if its short bit is set, none if it repeats the previous
            // value, otherwise two. Flag 0x12 for 3 points adds 3 bytes for x and 6 for y.
            xBytes += times * ((flag & 2) ? 1 : (flag & 16) ? 0 : 2);
            yBytes += times * ((flag & 4) ? 1 : (flag & 32) ? 0 : 2);
            point += times;
        }
        if (at + xBytes + yBytes > end) return std::string("its point coordinates are cut");
        return std::nullopt;
    }

    std::optional<std::string> composite(uint64_t at, uint64_t end, int depth) {
        at += 10;
        for (;;) {
            if (at + 4 > end) return std::string("its composite parts are cut");
            const uint32_t flags = bytes_.u16(at);
            const uint32_t part = bytes_.u16(at + 2);
            if (!(flags & 2)) return std::string("it places a part by matching points");
            if (part >= spans_.size())
                return "it names glyph " + std::to_string(part) + " as a part";
            // Bit 1 makes the two offsets 16-bit instead of 8-bit. The transform after them takes
            // 2, 4 or 8 bytes for one scale, two scales or a 2x2 matrix, so flags 0x0B give a
            // record of 4 + 4 + 2 = 10 bytes.
            at += 4 + ((flags & 1) ? 4 : 2);
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (at > end) return std::string("its composite parts are cut");
            if (auto p = check(part, depth + 1)) return p;
            // Bit 32 announces another part. Each record advances by at least 6 bytes, so the loop
            // must reach the last part or the end of the span.
            if (!(flags & 32)) return std::nullopt;
        }
    }

    const Bytes& bytes_;
    std::vector<std::pair<uint64_t, uint64_t>> spans_;  // each glyph's bytes in the file
    std::vector<State> state_;
};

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
        // If a tag occurs twice, the later record replaces the earlier one.
        tables[tag] = table;
    }
    // The tables stb_truetype reads, each at least as long as the fields it reads there.
    const std::map<std::string, uint32_t> needed = {{"cmap", 4}, {"head", 54}, {"hhea", 36},
                                                    {"hmtx", 0}, {"loca", 0},  {"glyf", 0},
                                                    {"maxp", 6}};
    // This has to come before the lookups with tables[...] below, which would insert an empty
    // table for a missing tag.
    for (const auto& [tag, least] : needed) {
        const auto it = tables.find(tag);
        if (it == tables.end()) return "no \"" + tag + "\" table";
        if (it->second.length < least) return tooShort("\"" + tag + "\" table's header");
    }
    const uint32_t glyphs = bytes.u16(tables["maxp"].offset + 4);
    const bool longOffsets = bytes.u16(tables["head"].offset + 50) != 0;
    const Table loca = tables["loca"];
    const Table glyf = tables["glyf"];
    // There is one location more than there are glyphs, because a glyph ends where the next
    // begins: 100 glyphs with short offsets need 202 bytes.
    if ((uint64_t(glyphs) + 1) * (longOffsets ? 4 : 2) > loca.length)
        return tooShort("glyph location table");
    uint64_t previous = 0;
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (uint32_t g = 0; g <= glyphs; ++g) {
        const uint64_t at = loca.offset + uint64_t(g) * (longOffsets ? 4 : 2);
        // Short offsets are stored halved, so a stored 50 means byte 100.
        const uint64_t glyphAt = longOffsets ? bytes.u32(at) : uint64_t(bytes.u16(at)) * 2;
        if (glyphAt > glyf.length || glyphAt < previous)
            return tooShort("glyph " + std::to_string(g));
        // A glyph that is not empty starts with a 10-byte header.
        if (g > 0 && glyphAt != previous && glyphAt - previous < 10)
            return tooShort("glyph " + std::to_string(g - 1));
        // Entry g closes the span of glyph g - 1; entry 0 only sets the start.
        if (g > 0) spans.emplace_back(glyf.offset + previous, glyf.offset + glyphAt);
        previous = glyphAt;
    }
    if (auto problem = Outlines(bytes, std::move(spans)).problem()) return problem;
    const uint32_t metrics = bytes.u16(tables["hhea"].offset + 34);
    // Each full metric is an advance and a side bearing of two bytes each.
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
        // A format 4 subtable has 16 fixed bytes and 8 for each segment. The field at +6 holds
        // twice the segment count, so 10 segments are stored as 20 and need 16 + 80 = 96 bytes.
        if (format == 4 && (length < 16 || 16 + uint64_t(bytes.u16(subtable + 6)) * 4 > length))
            return tooShort("character map's segments");
    }
    // Kerning is optional. The first subtable's pairs start at byte 18 and take 6 bytes each, so
    // 100 pairs need 618; the length is tested before the pair count is read.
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

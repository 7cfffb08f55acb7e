/*
 * Reads a whole file into memory under a byte limit and words the reasons for a refusal.
 * readInputFile() reports trouble in the result's `problem` and leaves its bytes empty;
 * problemText() turns that into a phrase to follow the file's name.
 */
#include "platform/core/input_file.h"

#include <fstream>

namespace kv {

InputFile readInputFile(const std::filesystem::path& file, std::size_t limit) {
    InputFile result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.problem = InputFile::Problem::cannotOpen;
        return result;
    }
    // Read in pieces rather than trusting the size the file system reports: a device
    // or a pipe reports none.
    constexpr std::size_t piece = 64 * 1024;
    // Each pass grows the buffer by a piece and trims it to what arrived: 100000 bytes come as
    // 65536, then 34464, and that short read ends the loop.
    while (in) {
        const std::size_t had = result.bytes.size();
        result.bytes.resize(had + piece);
        in.read(result.bytes.data() + had, std::streamsize(piece));
        result.bytes.resize(had + std::size_t(in.gcount()));
        // Checked after every piece, so at most one piece beyond the limit is held; a file of
        // exactly `limit` bytes passes.
        if (result.bytes.size() > limit) {
            result.problem = InputFile::Problem::tooLarge;
            result.bytes.clear();
            return result;
        }
    }
    // Reaching the end sets the fail bit too, so only the bad bit tells a real read error.
    if (in.bad()) {
        result.problem = InputFile::Problem::cannotOpen;
        result.bytes.clear();
    }
    return result;
}

std::string tooLargeText(std::size_t limit, const std::string& what) {
    return "larger than " + std::to_string(limit) + " bytes (the limit for " + what + ")";
}

std::string problemText(const InputFile& input, std::size_t limit, FileNaming naming) {
    switch (input.problem) {
        case InputFile::Problem::tooLarge:
            // readInputFile() leaves `size` at 0, and then the actual size is left out.
            return tooLargeText(limit, std::string(naming.a)) +
                   (input.size > 0 ? ": it holds " + std::to_string(input.size) + " bytes" : "");
        case InputFile::Problem::link:
        case InputFile::Problem::notRegular:
            return notOwnFileText(input.problem, input.kind);
        default:
            return "cannot read " + std::string(naming.the);
    }
}

std::string notOwnFileText(InputFile::Problem problem, const std::string& kind) {
    if (problem == InputFile::Problem::link)
        return "is a link, which the game does not follow among its own files";
    return "is " + kind + ", not a regular file";
}

}  // namespace kv

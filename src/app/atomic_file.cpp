#include "app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvane {

void writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string_view what) {
    std::string temp = file.string() + ".XXXXXX";
    const auto fail = [&](const char* step) {
        return std::runtime_error("cannot write " + std::string(what) + " " + file.string() + ": " +
                                  step + ": " + std::strerror(errno));
    };
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw fail("cannot make a temporary file beside it");
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool written = done == text.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = writeError;
        throw fail("writing");
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const auto error = fail("renaming the temporary file over it");
        ::unlink(temp.c_str());
        throw error;
    }
    // The rename itself lasts once the folder is on the disk.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace korvane

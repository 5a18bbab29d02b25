/*
 * Drives the POSIX calls directly to replace a file as a whole. The steps run in one fixed order:
 * create, write, sync, close, rename, sync the folder. The first step that fails ends the run with
 * a text made from errno, and once the temporary file exists a failure up to the rename also
 * removes it.
 */
#include "engine/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it has to run before a close or unlink that could overwrite the cause.
std::string describe(std::string_view step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            // A signal came in before a byte was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // One write may take only part: if 4 of 10 bytes went out, the next round offers the other
        // 6.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

std::string write_file_atomically(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temporary = path;
    // Appends to the name itself, so preferences.json becomes preferences.json.tmp beside it;
    // rename cannot cross file systems.
    temporary += ".tmp";
    // O_TRUNC empties a temporary file left by an interrupted run.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return describe("cannot create", temporary);
    // Synced before the rename: otherwise the rename can reach the disk ahead
    // of the data, and a power cut leaves an empty file under the real name.
    if (!write_all(fd, contents) || ::fsync(fd) != 0) {
        std::string problem = describe("cannot write", temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return problem;
    }
    if (::close(fd) != 0) {
        std::string problem = describe("cannot close", temporary);
        ::unlink(temporary.c_str());
        return problem;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string problem = describe("cannot replace", path);
        ::unlink(temporary.c_str());
        return problem;
    }
    // A bare file name has an empty parent path, which open would refuse.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The new text already stands under the real name here; only its durability is in doubt.
    if (!sync_folder(folder)) return describe("cannot sync folder", folder);
    return {};
}

}  // namespace engine

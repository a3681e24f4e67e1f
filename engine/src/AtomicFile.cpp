/*
 * Writes a whole text to a file so that its path shows either the former state or the complete new
 * text. The text goes to a temporary beside the target, is synced, and is then renamed or linked
 * into place, after which the directory is synced to make the new entry last. Failures come back
 * as text in the result, while a file that already exists in the non-replacing mode is reported by
 * a flag instead.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(std::string_view what, const fs::path& path) {
    // Saved first, because building the string may itself change errno.
    const int error = errno;
    return std::string(what) + " " + path.string() + ": " + std::system_category().message(error);
}

// One write may take only part of the text, so the rest is retried. An interrupted call is
// repeated, and a write of zero bytes counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return (::close(fd) == 0) && synced;
}

// Moves the written temporary into place: rename replaces, link refuses a file that is there.
std::string MoveIntoPlace(const fs::path& temp, const fs::path& file, AtomicWrite mode, bool& alreadyThere) {
    if (mode == AtomicWrite::Replace) {
        if (::rename(temp.c_str(), file.c_str()) != 0) return ErrnoText("cannot replace", file);
        return {};
    }
    // The check for an existing file and the creation are one step in link, so no other process
    // can slip in between. On success both names lead to the same file, and the temporary one is
    // dropped.
    if (::link(temp.c_str(), file.c_str()) == 0) {
        ::unlink(temp.c_str());
        return {};
    }
    if (errno != EEXIST) return ErrnoText("cannot create", file);
    alreadyThere = true;
    ::unlink(temp.c_str());
    return {};
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& file, std::string_view text, AtomicWrite mode) {
    AtomicWriteResult result;
    fs::path temp = file;
    temp += ".tmp";
    // A stale temporary may carry another mode; O_EXCL then makes sure ours is new and 0600.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return {ErrnoText("cannot remove", temp)};
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {ErrnoText("cannot create", temp)};
    if (!WriteAll(fd, text)) result.error = ErrnoText("cannot write", temp);
    if (result.error.empty() && ::fsync(fd) != 0) result.error = ErrnoText("cannot sync", temp);
    // Reached after a failed write or sync too, so the descriptor is closed, and the first error
    // is the one kept.
    if (::close(fd) != 0 && result.error.empty()) result.error = ErrnoText("cannot close", temp);
    if (result.error.empty()) result.error = MoveIntoPlace(temp, file, mode, result.alreadyThere);
    if (!result.error.empty()) {
        ::unlink(temp.c_str());
        return result;
    }
    if (result.alreadyThere) return result;
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!SyncDirectory(dir)) result.error = ErrnoText("cannot sync", dir);
    return result;
}

}  // namespace Zorvik::Engine

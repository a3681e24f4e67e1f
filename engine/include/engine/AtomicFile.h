#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Zorvik::Engine {

enum class AtomicWrite {
    // The new content replaces what the file held.
    Replace,
    // A file that is already there (written by another process meanwhile) is kept as it is.
    KeepExisting,
};

struct AtomicWriteResult {
    // Empty on success, else what failed and where.
    std::string error;
    // KeepExisting found the file there and left it alone.
    bool alreadyThere = false;
};

// Writes `text` to a new temporary file beside `file` (its name plus ".tmp", mode 0600), flushes it
// to disk and moves it into place, so that after a crash the file holds the old content or the new,
// never a part. The folder must exist.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                                      AtomicWrite mode = AtomicWrite::Replace);

}  // namespace Zorvik::Engine

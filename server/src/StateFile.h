#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServerState.h"

namespace Zorvik::Server {

// What the file holds, copied on the server's thread, so that the writer turns it into text on its own.
struct StateSnapshot {
    UserStore users;
    SessionStore sessions;
    Wallet wallet;
    std::vector<CancelledRegistration> heldFees;
    std::vector<CancelledRegistration> untoldRefunds;
};

// Accounts, sign-ins, balances and the entry fees held for registrations and running matches, kept in a
// file, so a restarted server still knows its players and their tokens. A restart ends the matches and
// registrations and gives their fees back. The file is written on a thread of its own: the server's thread
// only copies the state.
class StateFile {
public:
    explicit StateFile(std::filesystem::path path);
    // Writes what was handed over and not yet written.
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    // A missing file is a fresh start. A file this server could not have written is an error, leaves the
    // state untouched and is moved aside, so that no later write replaces it. The fees it holds are refunded.
    bool Load(ServerState& state, std::string& error);
    // Hands a copy of the state to the writer when what the file holds changed since the last one; returns
    // at once.
    void Save(const ServerState& state);
    // Waits until everything handed over is on disk.
    void Flush();

private:
    void WriteLoop();

    std::filesystem::path path_;
    // What was last handed to the writer; touched on the server's thread only.
    std::uint64_t handedChanges_ = 0;
    nlohmann::json handedFees_;
    std::mutex mutex_;
    // Guarded by mutex_: set when a write failed, or before the first one.
    bool failed_ = true;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<StateSnapshot> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace Zorvik::Server

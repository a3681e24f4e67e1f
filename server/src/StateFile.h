#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ServerState.h"

namespace Zorvik::Server {

// What changed since the last hand-over, copied on the server's thread for the writer.
struct StateChanges {
    UserChanges users;
    std::map<std::string, std::optional<Session>> sessions;
    std::vector<LedgerEntry> ledger;
    // The held fees and the untold refunds, as the file holds them: they are few, so they go whole.
    nlohmann::json fees;
};

// The writer's own copy of what the file holds, kept up to date from the changes.
struct StateMirror {
    std::int64_t nextId = 0;
    std::map<std::string, User> users;
    std::map<std::string, Session> sessions;
    std::map<std::string, Balances> balances;
    std::vector<LedgerEntry> ledger;
    nlohmann::json fees;
};

// Accounts, sign-ins, balances and the entry fees held for registrations and running matches, kept in a
// file, so a restarted server still knows its players and their tokens. A restart ends the matches and
// registrations and gives their fees back. The file is written on a thread of its own, which keeps its own
// copy of the state: the server's thread hands it only what may have changed.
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
    // Hands what may have changed since the last call to the writer, which writes the file when something
    // did; returns at once.
    void Save(ServerState& state);
    // Waits until everything handed over is on disk.
    void Flush();

private:
    void WriteLoop();

    std::filesystem::path path_;
    // Touched on the server's thread only.
    std::size_t handedLedger_ = 0;
    nlohmann::json handedFees_;
    // Touched on the writer's thread only.
    StateMirror mirror_;
    std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<StateChanges> pending_;
    bool unwritten_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread writer_;
};

}  // namespace Zorvik::Server

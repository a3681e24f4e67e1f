#pragma once

#include <filesystem>
#include <string>

#include "ServerState.h"

namespace Zorvik::Server {

// Accounts, sign-ins, balances and the entry fees held for registrations and running matches, kept in a
// file, so a restarted server still knows its players and their tokens. A restart ends the matches and
// registrations and gives their fees back.
class StateFile {
public:
    explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}

    // A missing file is a fresh start; a damaged one is an error and leaves the state untouched. The fees
    // the file holds are refunded.
    bool Load(ServerState& state, std::string& error);
    // Writes only when something changed since the last load or save; atomic, readable by the owner only.
    bool Save(const ServerState& state, std::string& error);

private:
    std::filesystem::path path_;
    std::string written_;
};

}  // namespace Zorvik::Server

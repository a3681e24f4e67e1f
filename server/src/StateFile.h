#pragma once

#include <filesystem>
#include <string>

#include "ServerState.h"

namespace Zorvik::Server {

// Accounts, sign-ins and balances kept in a file, so a restarted server still knows its players and
// their tokens. Matches and registrations are not kept: a restart ends them.
class StateFile {
public:
    explicit StateFile(std::filesystem::path path) : path_(std::move(path)) {}

    // A missing file is a fresh start; a damaged one is an error and leaves the state untouched.
    bool Load(ServerState& state, std::string& error);
    // Writes only when something changed since the last load or save; atomic, readable by the owner only.
    bool Save(const ServerState& state, std::string& error);

private:
    std::filesystem::path path_;
    std::string written_;
};

}  // namespace Zorvik::Server

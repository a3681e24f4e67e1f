#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Zorvik::Server {

namespace {

std::string Text(const ServerState& state) {
    return nlohmann::json{{"users", state.users.Saved()},
                          {"sessions", state.sessions.Saved()},
                          {"wallet", state.wallet.Saved()}}
        .dump(1);
}

bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        error = "cannot write " + temporary.string();
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    const bool complete = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (complete) std::filesystem::rename(temporary, path, ec);
    if (!complete || ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool StateFile::Load(ServerState& state, std::string& error) {
    std::ifstream in(path_);
    if (!in) return true;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json saved = nlohmann::json::parse(text.str());
        UserStore users;
        SessionStore sessions;
        Wallet wallet;
        users.Restore(saved.at("users"));
        sessions.Restore(saved.at("sessions"));
        wallet.Restore(saved.at("wallet"));
        state.users = std::move(users);
        state.sessions = std::move(sessions);
        state.wallet.Restore(saved.at("wallet"));
    } catch (const nlohmann::json::exception& e) {
        error = path_.string() + " is damaged: " + e.what();
        return false;
    }
    written_ = Text(state);
    return true;
}

bool StateFile::Save(const ServerState& state, std::string& error) {
    std::string text = Text(state);
    if (text == written_) return true;
    if (!WriteAtomically(path_, text, error)) return false;
    written_ = std::move(text);
    return true;
}

}  // namespace Zorvik::Server

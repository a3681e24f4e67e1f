#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Zorvik::Server {

namespace {

nlohmann::json FeesJson(const std::vector<CancelledRegistration>& fees) {
    nlohmann::json list = nlohmann::json::array();
    for (const CancelledRegistration& fee : fees)
        list.push_back({{"tournament_id", fee.tournamentId},
                        {"room_id", fee.roomId},
                        {"user_id", fee.registration.userId},
                        {"paid", SavedBalances(fee.registration.paid)}});
    return list;
}

// Files written before fees were kept lack the list: nothing was held then.
std::vector<CancelledRegistration> ReadFees(const nlohmann::json& saved, const char* name) {
    std::vector<CancelledRegistration> fees;
    if (!saved.contains(name)) return fees;
    for (const auto& fee : saved.at(name))
        fees.push_back({fee.at("tournament_id").get<std::int64_t>(),
                        {fee.at("user_id").get<std::string>(), RestoreBalances(fee.at("paid"))},
                        fee.at("room_id").get<std::int32_t>()});
    return fees;
}

std::string Text(const ServerState& state) {
    return nlohmann::json{{"users", state.users.Saved()},
                          {"sessions", state.sessions.Saved()},
                          {"wallet", state.wallet.Saved()},
                          {"held_fees", FeesJson(state.HeldFees())},
                          {"untold_refunds", FeesJson(state.untoldRefunds)}}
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
    std::vector<CancelledRegistration> held;
    std::vector<CancelledRegistration> untold;
    try {
        const nlohmann::json saved = nlohmann::json::parse(text.str());
        UserStore users;
        SessionStore sessions;
        Wallet wallet;
        users.Restore(saved.at("users"));
        sessions.Restore(saved.at("sessions"));
        wallet.Restore(saved.at("wallet"));
        held = ReadFees(saved, "held_fees");
        untold = ReadFees(saved, "untold_refunds");
        state.users = std::move(users);
        state.sessions = std::move(sessions);
        state.wallet.Restore(saved.at("wallet"));
    } catch (const nlohmann::json::exception& e) {
        error = path_.string() + " is damaged: " + e.what();
        return false;
    }
    state.untoldRefunds = std::move(untold);
    // The matches and registrations of the previous run ended with it.
    state.RefundLost(held);
    written_ = held.empty() ? Text(state) : std::string();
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

/*
 * Loads the server's state from one JSON file and writes it back from a thread of its own. Save
 * runs on the server's thread: it collects the journals of the stores, the new ledger entries and
 * the fee lists, and queues them under the mutex. WriteLoop takes the queue, applies it to a
 * mirror only the writer touches, and replaces the file with the mirror's full text. Load has to
 * come before the first Save, since it also switches on the tracking that Save depends on.
 */
#include "StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "SavedValue.h"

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
std::vector<CancelledRegistration> ReadFees(const nlohmann::json& saved, const char* name,
                                            const UserStore& users) {
    std::vector<CancelledRegistration> fees;
    if (!saved.contains(name)) return fees;
    for (const auto& fee : saved.at(name)) {
        // The tournament id starts at 1, while room 0 is allowed because it marks a fee held for a
        // registration rather than a match.
        CancelledRegistration read{SavedInt(fee, "tournament_id", 1, INT32_MAX),
                                   {SavedText(fee, "user_id"), RestoreBalances(fee.at("paid"), 0)},
                                   static_cast<std::int32_t>(SavedInt(fee, "room_id", 0, INT32_MAX))};
        if (!users.Find(read.registration.userId))
            throw DamagedState(std::string("\"") + name + "\" names the unknown account \"" +
                               read.registration.userId + "\"");
        fees.push_back(std::move(read));
    }
    return fees;
}

// Needs mirror.fees to be the array of two that Save builds, held fees first and untold refunds
// second. ApplyChanges has set it before the first call.
std::string Text(const StateMirror& mirror) {
    nlohmann::json users = nlohmann::json::array();
    for (const auto& [id, user] : mirror.users) users.push_back(SavedUser(user));
    nlohmann::json sessions = nlohmann::json::array();
    for (const auto& [token, session] : mirror.sessions) sessions.push_back(SavedSession(session));
    nlohmann::json balances = nlohmann::json::object();
    for (const auto& [userId, held] : mirror.balances) balances[userId] = SavedBalances(held);
    nlohmann::json ledger = nlohmann::json::array();
    for (const LedgerEntry& entry : mirror.ledger) ledger.push_back(SavedLedgerEntry(entry));
    return nlohmann::json{{"users", {{"next_id", mirror.nextId}, {"users", std::move(users)}}},
                          {"sessions", std::move(sessions)},
                          {"wallet", {{"balances", std::move(balances)}, {"ledger", std::move(ledger)}}},
                          {"held_fees", mirror.fees.at(0)},
                          {"untold_refunds", mirror.fees.at(1)}}
        .dump(1);
}

// True when the mirror changed: an account handed out for change may have been only read.
bool ApplyChanges(StateMirror& mirror, StateChanges& changes) {
    // Compared before the two assignments below, which would make the old and new values equal.
    bool changed =
        mirror.nextId != changes.users.nextId || mirror.fees != changes.fees || !changes.ledger.empty();
    mirror.nextId = changes.users.nextId;
    mirror.fees = std::move(changes.fees);
    for (User& user : changes.users.users) {
        // A new account is inserted as a copy and counts as a change; a known one counts only when
        // it differs from the mirror's.
        const auto [it, added] = mirror.users.try_emplace(user.id, user);
        if (!added && it->second == user) continue;
        it->second = std::move(user);
        changed = true;
    }
    for (auto& [token, session] : changes.sessions) {
        changed = true;
        if (session) {
            mirror.sessions.insert_or_assign(token, std::move(*session));
        } else {
            mirror.sessions.erase(token);
        }
    }
    // Balances are not handed over on their own: each entry carries the balance after it, so the
    // entries must stay in ledger order. Of two entries for one player, the second decides the
    // balance.
    for (LedgerEntry& entry : changes.ledger) {
        mirror.balances[entry.userId] = entry.after;
        mirror.ledger.push_back(std::move(entry));
    }
    return changed;
}

// Reads errno, so it must be called before another system call can overwrite it.
std::string SystemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A write may take only part of the text: if 4 of 10 bytes went out, the next round starts at byte
// 4 with 6 left. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A fresh temporary name each time (never a file or link someone left there), the file synced, renamed over
// the old one, and the directory synced so that the rename itself survives a crash.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // The name lies in the same directory as the target, because rename can replace a file in one
    // step only within one file system.
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create a file beside", path);
        return false;
    }
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) error = SystemError("cannot write", temporary);
    // Some file systems report a failed write only on close, so its result counts too. An earlier
    // error message is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        error = SystemError("cannot write", temporary);
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = SystemError("cannot replace", path);
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name such as "state.json" has no parent path, and its directory is the current
    // one.
    const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place; a failure here still returns false, so the writer keeps the
    // state marked as unwritten and writes it again.
    const bool synced = dirFd >= 0 && ::fsync(dirFd) == 0;
    if (!synced) error = SystemError("cannot sync", directory);
    if (dirFd >= 0) ::close(dirFd);
    return synced;
}

// Tries the name with the time first, then the same with "-1", "-2" and so on. symlink_status does
// not follow links, so a dangling link also counts as a taken name.
std::filesystem::path FreeAsideName(const std::filesystem::path& path) {
    const std::string base = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int suffix = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++suffix)
        candidate = base + "-" + std::to_string(suffix);
    return candidate;
}

}  // namespace

// The thread starts inside the initializer list. writer_ is declared last in the class so that the
// mutex, the conditions and the queue exist before WriteLoop uses them.
StateFile::StateFile(std::filesystem::path path) : path_(std::move(path)), writer_([this] { WriteLoop(); }) {}

StateFile::~StateFile() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The writer leaves its loop only with an empty queue, so what is still pending gets its write
    // attempt before join returns.
    wake_.notify_one();
    writer_.join();
}

bool StateFile::Load(ServerState& state, std::string& error) {
    std::error_code ec;
    // A dangling link counts as present: opening it then fails with an error instead of passing
    // for a fresh start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
        state.users.TrackChanges();
        state.sessions.TrackChanges();
        return true;
    }
    std::ifstream in(path_);
    if (!in) {
        error = SystemError("cannot read", path_);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<CancelledRegistration> held;
    std::vector<CancelledRegistration> untold;
    try {
        const nlohmann::json saved = nlohmann::json::parse(text.str());
        // Everything is restored into local stores first, users before the rest because the others
        // are checked against them. An exception from any of these steps leaves the server's state
        // as it was.
        UserStore users;
        SessionStore sessions;
        Wallet wallet;
        users.Restore(saved.at("users"));
        sessions.Restore(saved.at("sessions"), users);
        wallet.Restore(saved.at("wallet"), users);
        held = ReadFees(saved, "held_fees", users);
        untold = ReadFees(saved, "untold_refunds", users);
        state.users = std::move(users);
        state.sessions = std::move(sessions);
        // The moves above replace the stores whole, tracking flags included, so tracking is
        // switched on after them.
        state.users.TrackChanges();
        state.sessions.TrackChanges();
        // The same data has already passed this restore on the local wallet; this time it is
        // checked against the accounts in their final place.
        state.wallet.Restore(saved.at("wallet"), state.users);
    } catch (const std::exception& e) {
        const std::filesystem::path aside = FreeAsideName(path_);
        std::filesystem::rename(path_, aside, ec);
        error = path_.string() + " is damaged: " + e.what() +
                (ec ? "; it could not be moved aside: " + ec.message() : "; kept as " + aside.string());
        return false;
    }
    state.untoldRefunds = std::move(untold);
    // The matches and registrations of the previous run ended with it.
    state.RefundLost(held);
    return true;
}

// Taking the changes empties the journals, so whatever is taken here must reach the queue. The fee
// lists are rebuilt in full each time and compared with the last ones handed over.
void StateFile::Save(ServerState& state) {
    StateChanges changes{state.users.TakeChanges(), state.sessions.TakeChanges(),
                         state.wallet.LedgerFrom(handedLedger_),
                         nlohmann::json{FeesJson(state.HeldFees()), FeesJson(state.untoldRefunds)}};
    // Counts the entries already handed over, so the next call starts right after them. It begins
    // at 0, which makes the first Save include the restored ledger.
    handedLedger_ += changes.ledger.size();
    {
        std::lock_guard lock(mutex_);
        // handedFees_ starts as null and never equals the array built above, so the first Save
        // goes through even on an empty server. After a failed write an empty hand-over goes
        // through as well, which wakes the writer for another try.
        const bool unchanged = changes.users.users.empty() && changes.sessions.empty() &&
                               changes.ledger.empty() && changes.fees == handedFees_ && !unwritten_;
        if (unchanged) return;
        handedFees_ = changes.fees;
        pending_.push_back(std::move(changes));
    }
    wake_.notify_one();
}

void StateFile::Flush() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: the writer empties the queue before it starts writing.
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void StateFile::WriteLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !pending_.empty() || stopping_; });
        // Reached with an empty queue only when stopping; otherwise the pending changes are
        // written first.
        if (pending_.empty()) return;
        std::vector<StateChanges> changes = std::move(pending_);
        pending_.clear();
        // Set before the lock is released, so that Flush does not take the emptied queue for
        // finished work. The slow part then runs unlocked and Save is not held up by the disk.
        writing_ = true;
        bool unwritten = unwritten_;
        lock.unlock();
        // Oldest first, so later changes win. ApplyChanges stands left of the || because the short
        // circuit would otherwise skip it once unwritten is true, and the mirror would miss that
        // change.
        for (StateChanges& change : changes) unwritten = ApplyChanges(mirror_, change) || unwritten;
        changes.clear();
        std::string error;
        if (unwritten && WriteAtomically(path_, Text(mirror_), error)) unwritten = false;
        if (!error.empty()) std::cerr << "ludo-server: " << error << std::endl;
        lock.lock();
        // A failed write is tried again with the next hand-over, changed or not.
        unwritten_ = unwritten;
        writing_ = false;
        idle_.notify_all();
    }
}

}  // namespace Zorvik::Server

/*
 * Carries out administrator actions on users, maintenance times, the announced app version and
 * wallets. Handle picks the method by action name; each one checks its parameters, changes the
 * shared ServerState and returns the new state in its answer. Bans, forced logouts, maintenance
 * and updates also reach connected clients as push events.
 */
#include "AdminApi.h"

#include <cctype>

namespace Zorvik::Server {

namespace {

bool IsVersion(std::string_view text) {
    int parts = 1;
    bool digit = false;
    for (const char c : text) {
        if (c == '.') {
            if (!digit) return false;
            ++parts;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else {
            return false;
        }
    }
    return digit && parts <= 3 && text.size() <= 20;
}

nlohmann::json BalancesJson(const Balances& b) {
    return {{"amount_added", b.amountAdded}, {"cash_bonus", b.bonus}, {"total_winnings", b.winnings}};
}

}  // namespace

// Names must match exactly, including case; an unknown one throws UnknownMethod.
ApiResult AdminApi::Handle(std::string_view action, const Params& params) {
    if (action == "ban") return Ban(params);
    if (action == "unban") return Unban(params);
    if (action == "logout") return ForceLogout(params);
    if (action == "maintenance") return Maintenance(params);
    if (action == "update-available") return UpdateAvailable(params);
    if (action == "credit") return Credit(params);
    throw ApiError(ResponseCode::UnknownMethod, "unknown admin action \"" + std::string(action) + "\"");
}

// Returns the stored record, not a copy, so changes made by the callers last. Throws BadRequest
// for an unknown id.
User& AdminApi::RequireUser(const Params& params) {
    const std::string id = params.RequireText("user_id", 64);
    User* user = state_.users.Find(id);
    if (!user) throw ApiError(ResponseCode::BadRequest, "There is no user " + id);
    return *user;
}

ApiResult AdminApi::Ban(const Params& params) {
    User& user = RequireUser(params);
    // The sign-in code reads this flag and refuses the account, so ending the sessions below
    // cannot be undone by logging in again.
    user.banned = true;
    // Withdraw returns a value only if there was an entry to cancel; only then is there something
    // to refund and a joined count to send out.
    if (const auto cancelled = state_.tournaments.Withdraw(user.id)) {
        state_.Refund(*cancelled, false);
        state_.PushJoinedCount(cancelled->tournamentId);
    }
    state_.EndAllSessions(user.id, PushEvent::PlayerBanned, CloseCode::PolicyViolation);
    return {ResponseCode::Success, "User banned", {{"user_id", user.id}}};
}

ApiResult AdminApi::Unban(const Params& params) {
    User& user = RequireUser(params);
    // Only the flag is reset: the ended sessions and the cancelled tournament entry do not come
    // back, so the user has to sign in again.
    user.banned = false;
    return {ResponseCode::Success, "User unbanned", {{"user_id", user.id}}};
}

ApiResult AdminApi::ForceLogout(const Params& params) {
    const User& user = RequireUser(params);
    state_.EndAllSessions(user.id, PushEvent::Logout, CloseCode::PolicyViolation);
    return {ResponseCode::Success, "User logged out", {{"user_id", user.id}}};
}

ApiResult AdminApi::Maintenance(const Params& params) {
    const auto at = params.OptionalInt("start_time", 0, INT64_C(4'102'444'800));
    const auto in = params.OptionalInt("in_seconds", 0, 31'536'000);
    // Equal means both or neither were given, and either case is refused.
    if (at.has_value() == in.has_value()) {
        throw ApiError(ResponseCode::BadRequest, "give either \"start_time\" (0 clears) or \"in_seconds\"");
    }
    // A relative time becomes absolute: with Now at 1000 and in_seconds 60, the start is 1060.
    state_.maintenanceStart = at ? *at : state_.Now() + *in;
    // Clearing with 0 sends no push; only the administrator's answer shows it.
    if (state_.maintenanceStart != 0) {
        state_.hub.ToAll(
            PushEvent::ServerMaintenance,
            {{"server_maintenance_start_time", state_.maintenanceStart}, {"current_time", state_.Now()}});
    }
    return {ResponseCode::Success,
            "Maintenance set",
            {{"server_maintenance_start_time", state_.maintenanceStart}, {"current_time", state_.Now()}}};
}

ApiResult AdminApi::UpdateAvailable(const Params& params) {
    // The version is optional: without it the stored one stays and the announcement is still sent.
    // A malformed one throws before anything is stored or pushed.
    if (const auto version = params.OptionalText("version", 20)) {
        if (!IsVersion(*version))
            throw ApiError(ResponseCode::BadRequest, "parameter \"version\" is not like 1.0.93");
        state_.androidBuildVersion = *version;
    }
    state_.hub.ToAll(PushEvent::UpdateAvailable, nlohmann::json::object());
    return {
        ResponseCode::Success, "Update announced", {{"android_build_version", state_.androidBuildVersion}}};
}

ApiResult AdminApi::Credit(const Params& params) {
    const User& user = RequireUser(params);
    // Whole amounts from 1 upward only, so this action cannot take money away.
    const auto amount = static_cast<double>(params.RequireInt("amount", 1, 1'000'000));
    const std::string balance = params.OptionalText("balance", 16).value_or("added");
    Balances delta;
    if (balance == "added") {
        delta.amountAdded = amount;
    } else if (balance == "bonus") {
        delta.bonus = amount;
    } else if (balance == "winnings") {
        delta.winnings = amount;
    } else {
        throw ApiError(ResponseCode::BadRequest, "parameter \"balance\" must be added, bonus or winnings");
    }
    state_.wallet.Apply(user.id, delta, "admin_credit", "", state_.Now());
    // Read again after Apply, so the answer shows the balances with the credit included.
    return {ResponseCode::Success, "Credited", BalancesJson(state_.wallet.Get(user.id))};
}

}  // namespace Zorvik::Server

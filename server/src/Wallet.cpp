/*
 * Keeps each account's three-part balance beside an append-only ledger, and converts both to and
 * from JSON. Debit splits a fee across the parts and hands the negative deltas to Apply, which
 * checks them, stores the new balance, appends the entry and then tells the listener. Restore
 * rebuilds both containers from saved data and accepts them only when they agree with each other.
 */
#include "Wallet.h"

#include <algorithm>
#include <cmath>

#include "Envelope.h"
#include "SavedValue.h"

namespace Zorvik::Server {

Balances Wallet::Get(const std::string& userId) const {
    const auto it = balances_.find(userId);
    return it == balances_.end() ? Balances{} : it->second;
}

const LedgerEntry& Wallet::Apply(const std::string& userId, const Balances& delta, const std::string& kind,
                                 const std::string& reference, std::int64_t time) {
    Balances& balances = balances_[userId];
    const Balances next{balances.amountAdded + delta.amountAdded, balances.winnings + delta.winnings,
                        balances.bonus + delta.bonus};
    // Each part is checked on its own: a delta of -10 winnings is refused for an account holding 5
    // winnings, however much added money it has. The throw comes before any amount, the ledger or
    // the listener is touched.
    if (next.amountAdded < 0 || next.winnings < 0 || next.bonus < 0) {
        throw ApiError(ResponseCode::InsufficientBalance, "Insufficient balance");
    }
    balances = next;
    // Ids are the ledger size plus one, the numbering Restore insists on. The returned reference
    // points into this vector, so a later Apply may invalidate it.
    ledger_.push_back(
        {static_cast<std::int64_t>(ledger_.size()) + 1, userId, kind, reference, delta, balances, time});
    if (listener_) listener_(userId, balances);
    return ledger_.back();
}

std::optional<Balances> Wallet::Debit(const std::string& userId, double amount, const std::string& kind,
                                      const std::string& reference, std::int64_t time) {
    const Balances current = Get(userId);
    // The tolerance lets a total that double rounding left a hair below the fee still pay it.
    if (current.Total() + 1e-9 < amount) return std::nullopt;
    Balances take;
    double left = amount;
    // With 50 added, 30 winnings and 20 bonus, a fee of 70 takes 50, then 20, then 0. Each
    // std::min caps its part at what is held, so Apply sees no part go negative.
    take.amountAdded = std::min(left, current.amountAdded);
    left -= take.amountAdded;
    take.winnings = std::min(left, current.winnings);
    left -= take.winnings;
    take.bonus = std::min(left, current.bonus);
    Apply(userId, {-take.amountAdded, -take.winnings, -take.bonus}, kind, reference, time);
    return take;
}

std::vector<LedgerEntry> Wallet::LedgerOf(const std::string& userId) const {
    std::vector<LedgerEntry> entries;
    std::copy_if(ledger_.begin(), ledger_.end(), std::back_inserter(entries),
                 [&](const LedgerEntry& entry) { return entry.userId == userId; });
    return entries;
}

nlohmann::json WalletPushJson(const std::string& userId, const Balances& balances) {
    // The push carries whole rupees; every amount this server moves is whole.
    return {{"user_id", userId},
            {"amount_added", std::llround(balances.amountAdded)},
            {"cash_bonus", std::llround(balances.bonus)},
            {"total_winnings", std::llround(balances.winnings)}};
}

nlohmann::json SavedBalances(const Balances& balances) {
    return {{"added", balances.amountAdded}, {"winnings", balances.winnings}, {"bonus", balances.bonus}};
}

Balances RestoreBalances(const nlohmann::json& json, double min) {
    return {SavedAmount(json, "added", min, kMaxSavedAmount),
            SavedAmount(json, "winnings", min, kMaxSavedAmount),
            SavedAmount(json, "bonus", min, kMaxSavedAmount)};
}

nlohmann::json SavedLedgerEntry(const LedgerEntry& entry) {
    return {{"id", entry.id},
            {"user_id", entry.userId},
            {"kind", entry.kind},
            {"reference", entry.reference},
            {"delta", SavedBalances(entry.delta)},
            {"after", SavedBalances(entry.after)},
            {"time", entry.time}};
}

std::vector<LedgerEntry> Wallet::LedgerFrom(std::size_t first) const {
    return {ledger_.begin() + static_cast<std::ptrdiff_t>(std::min(first, ledger_.size())), ledger_.end()};
}

void Wallet::Restore(const nlohmann::json& saved, const UserStore& users) {
    const auto known = [&users](const std::string& userId) {
        if (!users.Find(userId))
            throw DamagedState("the wallet names the unknown account \"" + userId + "\"");
    };
    std::map<std::string, Balances> balances;
    for (const auto& [userId, held] : saved.at("balances").items()) {
        known(userId);
        balances[userId] = RestoreBalances(held, 0);
    }
    std::vector<LedgerEntry> ledger;
    for (const auto& entry : saved.at("ledger")) {
        // Apply numbers the next entry after the last.
        const auto next = static_cast<std::int64_t>(ledger.size()) + 1;
        ledger.push_back({SavedInt(entry, "id", next, next), SavedText(entry, "user_id"),
                          SavedText(entry, "kind"), SavedText(entry, "reference"),
                          RestoreBalances(entry.at("delta"), -kMaxSavedAmount),
                          RestoreBalances(entry.at("after"), 0), SavedInt(entry, "time", 0, kMaxSavedId)});
        known(ledger.back().userId);
    }
    // Later entries overwrite earlier ones, leaving each account's final state. The maps must
    // match exactly, so a balance without a ledger entry is damage too, and the members are
    // replaced only after this check.
    std::map<std::string, Balances> left;
    for (const LedgerEntry& entry : ledger) left[entry.userId] = entry.after;
    if (left != balances) throw DamagedState("the balances are not the ones the ledger left");
    balances_ = std::move(balances);
    ledger_ = std::move(ledger);
}

}  // namespace Zorvik::Server

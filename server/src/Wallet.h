#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "UserStore.h"

namespace Zorvik::Server {

struct Balances {
    double amountAdded = 0;
    double winnings = 0;
    double bonus = 0;

    double Total() const { return amountAdded + winnings + bonus; }
    bool operator==(const Balances&) const = default;
};

// One entry per change; the deltas are signed and "after" is the state the change left.
struct LedgerEntry {
    std::int64_t id = 0;
    std::string userId;
    std::string kind;
    std::string reference;
    Balances delta;
    Balances after;
    std::int64_t time = 0;
};

// Play money. Every change goes through Apply, so the ledger and the balance push cannot drift apart.
class Wallet {
public:
    using ChangeListener = std::function<void(const std::string& userId, const Balances& balances)>;

    void SetChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    Balances Get(const std::string& userId) const;
    const LedgerEntry& Apply(const std::string& userId, const Balances& delta, const std::string& kind,
                             const std::string& reference, std::int64_t time);
    // Takes a fee from added money first, then winnings, then bonus; nullopt when the total is short.
    std::optional<Balances> Debit(const std::string& userId, double amount, const std::string& kind,
                                  const std::string& reference, std::int64_t time);
    std::vector<LedgerEntry> LedgerOf(const std::string& userId) const;

    // The ledger from entry `first` (counted from 0) on; the last entry of an account holds its balance.
    std::vector<LedgerEntry> LedgerFrom(std::size_t first) const;
    // Accounts of `users` only, the ledger numbered 1, 2, ... in order, each balance the one its account's
    // last entry left; otherwise throws and changes nothing.
    void Restore(const nlohmann::json& saved, const UserStore& users);

private:
    std::map<std::string, Balances> balances_;
    std::vector<LedgerEntry> ledger_;
    ChangeListener listener_;
};

nlohmann::json WalletPushJson(const std::string& userId, const Balances& balances);
// The form balances take in the state file; restored, each part lies from `min` to kMaxSavedAmount.
nlohmann::json SavedBalances(const Balances& balances);
nlohmann::json SavedLedgerEntry(const LedgerEntry& entry);
Balances RestoreBalances(const nlohmann::json& json, double min);

}  // namespace Zorvik::Server

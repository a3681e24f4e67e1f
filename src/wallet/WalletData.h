#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Zorvik::Wallet {
struct PayoutDetails;
struct StoreData;
struct OrderCompletedEventData;

// The three figures of the player's wallet as the server sends them.
struct WalletBalance {
    double total_winnings = 0;
    double amount_added = 0;
    double cash_bonus = 0;

    double GetAmount() const { return total_winnings + amount_added + cash_bonus; }
};

void from_json(const nlohmann::json& json, WalletBalance& balance);

// The wallet of the signed-in player for this visit: the balance, the store and payout details the
// server gave, and the add-money and withdrawal forms. Nothing here is persisted. Main thread only.
struct WalletData {
    WalletBalance balance;
    std::shared_ptr<PayoutDetails> verificationData;
    std::shared_ptr<StoreData> storeData;
    std::shared_ptr<OrderCompletedEventData> orderCompletedData;

    std::int64_t orderId = 0;
    std::string payment_link;
    std::string upi;
    std::string withdrawAmount;
    bool isUpiMode = true;
    std::string accountNumber;
    std::string ifscCode;
    std::string addressOne;
    std::string addressTwo;
    std::string city;
    std::string state;
    std::string pincode;
};

}  // namespace Zorvik::Wallet

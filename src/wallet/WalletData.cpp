/*
 * Reads the wallet's three figures from the server's JSON by field name, through the from_json
 * hook nlohmann's conversions look up.
 */
#include "wallet/WalletData.h"

#include "core/JsonFields.h"

namespace Zorvik::Wallet {

void from_json(const nlohmann::json& json, WalletBalance& balance) {
    Core::ReadField(json, "total_winnings", balance.total_winnings);
    Core::ReadField(json, "amount_added", balance.amount_added);
    Core::ReadField(json, "cash_bonus", balance.cash_bonus);
}

}  // namespace Zorvik::Wallet

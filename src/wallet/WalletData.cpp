#include "wallet/WalletData.h"

#include "core/JsonFields.h"

namespace Zorvik::Wallet {

void from_json(const nlohmann::json& json, WalletBalance& balance) {
    Common::ReadField(json, "total_winnings", balance.total_winnings);
    Common::ReadField(json, "amount_added", balance.amount_added);
    Common::ReadField(json, "cash_bonus", balance.cash_bonus);
}

}  // namespace Zorvik::Wallet

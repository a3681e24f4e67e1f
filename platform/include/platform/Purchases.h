#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Zorvik::Platform {

struct Product {
    std::string id;
    std::string title;
    std::string price;  // formatted by the store
};

enum class PurchaseState { Purchased, Pending, Cancelled, Failed };

struct Purchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    PurchaseState state = PurchaseState::Failed;
    std::string error;
};

// The store's in-app purchases of consumable products.
class Purchases {
public:
    virtual ~Purchases() = default;

    virtual void Initialize(const std::vector<std::string>& productIds,
                            std::function<void(bool ready)> done) = 0;
    virtual std::vector<Product> Products() const = 0;
    virtual void Buy(const std::string& productId, std::function<void(const Purchase&)> done) = 0;
    // Consumes a purchase once the server has credited it; until then it stays pending across restarts.
    virtual void Confirm(const std::string& transactionId) = 0;
    virtual std::vector<Purchase> PendingPurchases() const = 0;
};

}  // namespace Zorvik::Platform

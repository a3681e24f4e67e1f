#pragma once

#include <array>
#include <string_view>

namespace Zorvik::Core {

struct IAPConstants {
    // The store record carries the real product ids; this one consumable serves store tests.
    static constexpr std::array<std::string_view, 1> IAP_PACKS_ID = {"test_consumable_pack"};
};

}  // namespace Zorvik::Core

/*
 * Builds the shared record lazily; it lives until static destruction.
 */
#include "core/PlayerData.h"

namespace Zorvik::Common {

PlayerData& PlayerData::Instance() {
    if (!playerData) playerData = std::make_unique<PlayerData>();
    return *playerData;
}

}  // namespace Zorvik::Common

/*
 * Compares the socket's state with the banner each frame and calls SetActive only on a difference.
 */
#include "net/ReconnectingBanner.h"

namespace Zorvik::Networking {

void ReconnectingBanner::Update() {
    const bool shown = socket && socket->IsReconnecting();
    if (banner && banner->ActiveSelf() != shown) banner->SetActive(shown);
}

}  // namespace Zorvik::Networking

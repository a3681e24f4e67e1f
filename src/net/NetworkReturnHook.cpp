/*
 * Subscribes to the reachability service for the object's lifetime and runs the action when a
 * change reports the network reachable. Without a service it neither subscribes nor unsubscribes,
 * and the action never runs.
 */
#include "net/NetworkReturnHook.h"

#include <utility>

#include "platform/Reachability.h"

namespace Zorvik::Networking {

NetworkReturnHook::NetworkReturnHook(Platform::Reachability* reachability, std::function<void()> action)
    : reachability_(reachability) {
    if (!reachability_) return;
    token_ = reachability_->OnChanged.Add([action = std::move(action)](bool reachable) {
        if (reachable) action();
    });
}

NetworkReturnHook::~NetworkReturnHook() {
    if (reachability_) reachability_->OnChanged.Remove(token_);
}

}  // namespace Zorvik::Networking

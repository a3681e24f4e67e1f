/*
 * Stores the callbacks before sending, because Get hands the manager whatever onSuccess and onFail
 * hold at that moment.
 */
#include "net/ForceUpdateEventHandler.h"

#include <utility>

namespace Zorvik::Networking {

void ForceUpdateEventHandler::RequestForceUpdate(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void ForceUpdateEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    Get();
}

}  // namespace Zorvik::Networking

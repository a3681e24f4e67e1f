#pragma once

#include "net/BaseRestAPIHandler.h"
#include "net/ForceUpdateEventData.h"

namespace Zorvik::Networking {

// "config/get": the start-up check for the newest version and planned maintenance. No parameters of
// its own and no login needed.
class ForceUpdateEventHandler : public RestAPIHandler<ForceUpdateEventData> {
public:
    static constexpr const char* MethodPath = "config/get";

    using RestAPIHandler::RestAPIHandler;

    void RequestForceUpdate(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;
};

}  // namespace Zorvik::Networking

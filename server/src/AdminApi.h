#pragma once

#include <string_view>

#include "Envelope.h"
#include "Params.h"
#include "ServerState.h"

namespace Zorvik::Server {

// Operator actions behind the admin token: the notices the client must handle, and play money for tests.
class AdminApi {
public:
    explicit AdminApi(ServerState& state) : state_(state) {}

    // `action` is the path after "/admin/".
    ApiResult Handle(std::string_view action, const Params& params);

private:
    User& RequireUser(const Params& params);
    ApiResult Ban(const Params& params);
    ApiResult Unban(const Params& params);
    ApiResult ForceLogout(const Params& params);
    ApiResult Maintenance(const Params& params);
    ApiResult UpdateAvailable(const Params& params);
    ApiResult Credit(const Params& params);

    ServerState& state_;
};

}  // namespace Zorvik::Server

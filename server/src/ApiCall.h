#pragma once

#include "Envelope.h"
#include "Params.h"
#include "SessionStore.h"
#include "UserStore.h"

namespace Zorvik::Server {

struct ApiCall {
    const Params& params;
    // The session of the request's token when the token is valid; the only source of who is asking.
    const Session* session = nullptr;
    // Set for every route that needs a login.
    User* user = nullptr;
    std::string clientAddress;
};

}  // namespace Zorvik::Server

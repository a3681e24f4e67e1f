#pragma once

#include <cstdint>
#include <memory>

#include "core/LoginData.h"
#include "core/UserDetails.h"
#include "engine/Event.h"

namespace Zorvik::Core {

// The signed-in user: the login and what the server last described of the user, kept across scene switches.
// Nothing here is persisted: what must survive a restart goes to the secured preferences. Main thread only.
struct Session {
    // The last login answer: user id and token. Null while signed out.
    std::shared_ptr<LoginData> loginData;
    // A login was stored in this run and not signed out since.
    bool isLoggedIn = false;
    // The "user_details" of the last user data answer.
    UserDetails playerDetail;
    // Sessions ended in this run (logout, ban, the server's logout): answers to requests sent before
    // the last end carry a token the server no longer knows and are dropped.
    std::uint64_t sessionsEnded = 0;
    // Raised once a successful login is stored and its token can go with requests. Mutable: those
    // handed the session to read may still wait for it.
    mutable Engine::Event<> OnReady;
};

}  // namespace Zorvik::Core

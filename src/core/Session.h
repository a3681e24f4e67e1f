#pragma once

#include "core/UserDetails.h"

namespace Zorvik::Common {

// The signed-in user as the server last described it, kept across scene switches. Nothing here is
// persisted: what must survive a restart goes to the secured preferences. Main thread only.
struct Session {
    // A login was stored in this run and not signed out since.
    bool isLoggedIn = false;
    // The "user_details" of the last user data answer.
    Networking::Data::UserDetails playerDetail;
};

}  // namespace Zorvik::Common

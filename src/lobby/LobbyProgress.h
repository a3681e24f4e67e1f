#pragma once

namespace Zorvik::Lobby {

// What the lobby has done or learnt during this visit; kept across main-menu reloads. Main thread only.
struct LobbyProgress {
    // The server has been told that the home screen was reached.
    bool homeScreenReported = false;
    // The user data said real-money play is not allowed in the user's region: no paid joining.
    bool isStateBlocked = false;
    // The server's start-up check ("config/get") passed; it is not sent again in this run.
    bool hasCheckedForceUpdate = false;
};

}  // namespace Zorvik::Lobby

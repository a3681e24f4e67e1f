#pragma once

#include "lobby/MainMenuHandlers.h"
#include "net/ForceUpdateEventHandler.h"

namespace Zorvik::MainMenu {

// The requests of the main-menu screens: each operation forwards to one handler with the caller's
// callbacks. The handlers of the other lobby screens join here as those screens arrive.
class MainMenuRestApiManager {
public:
    using UserDataCallback = Networking::Handlers::UserDataEventHandler::Callback;
    using ForceUpdateCallback = Networking::Handlers::ForceUpdateEventHandler::Callback;
    using RejoinCallback = Networking::Handlers::RequestRejoinEventHandler::Callback;
    using HomeScreenCallback = Networking::Handlers::UserHomeScreenHandler::Callback;

    MainMenuRestApiManager();
    MainMenuRestApiManager(const MainMenuRestApiManager&) = delete;
    MainMenuRestApiManager& operator=(const MainMenuRestApiManager&) = delete;

    void GetUserData(UserDataCallback onSuccess, UserDataCallback onFail);
    void RequestForceUpdate(ForceUpdateCallback onSuccess, ForceUpdateCallback onFail);
    void RequestForRejoinInCase(RejoinCallback onSuccess, RejoinCallback onFail);
    void RequestHomeScreen(HomeScreenCallback onSuccess, HomeScreenCallback onFail);

private:
    Networking::Handlers::UserDataEventHandler userDataEventHandler_;
    Networking::Handlers::ForceUpdateEventHandler forceUpdateEventHandler_;
    Networking::Handlers::RequestRejoinEventHandler requestRejoinEventHandler_;
    Networking::Handlers::UserHomeScreenHandler userHomeScreenHandler_;
};

}  // namespace Zorvik::MainMenu

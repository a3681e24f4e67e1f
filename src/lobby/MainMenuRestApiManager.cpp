#include "lobby/MainMenuRestApiManager.h"

#include <utility>

namespace Zorvik::MainMenu {

MainMenuRestApiManager::MainMenuRestApiManager() = default;

void MainMenuRestApiManager::GetUserData(UserDataCallback onSuccess, UserDataCallback onFail) {
    userDataEventHandler_.RequestUserData(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestForceUpdate(ForceUpdateCallback onSuccess, ForceUpdateCallback onFail) {
    forceUpdateEventHandler_.RequestForceUpdate(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestForRejoinInCase(RejoinCallback onSuccess, RejoinCallback onFail) {
    requestRejoinEventHandler_.RequestRejoin(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestHomeScreen(HomeScreenCallback onSuccess, HomeScreenCallback onFail) {
    userHomeScreenHandler_.RequestHomeScreen(std::move(onSuccess), std::move(onFail));
}

}  // namespace Zorvik::MainMenu

#include "lobby/MainMenuHandlers.h"

#include <utility>

namespace Zorvik::Networking::Handlers {

void UserDataEventHandler::RequestUserData(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void UserDataEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    Get();
}

void RequestRejoinEventHandler::RequestRejoin(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void RequestRejoinEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    Get();
}

void UserHomeScreenHandler::RequestHomeScreen(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendPostRequest();
}

void UserHomeScreenHandler::SendPostRequest() {
    CreateRestAPIParams(MethodPath);
    Post();
}

}  // namespace Zorvik::Networking::Handlers

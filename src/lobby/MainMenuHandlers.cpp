/*
 * Sends the main menu's REST requests. Each Request method stores its two callbacks first and then
 * sends, so the answer finds them in place; the Send method sets up the parameters for its path,
 * adds fields where the call needs them, and issues a GET or a POST.
 */
#include "lobby/MainMenuHandlers.h"

#include <utility>

namespace Zorvik::Lobby {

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

void LogoutHandler::RequestLogout(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendPostRequest();
}

void LogoutHandler::SendPostRequest() {
    CreateRestAPIParams(MethodPath);
    // The fields go in after CreateRestAPIParams has set up the request. Without login data the
    // logout is still posted, just without user id and token.
    if (const auto& login = session_.loginData) {
        RestParams().Set("user_id", login->user_id);
        RestParams().Set("access_token", login->access_token);
    }
    Post();
}

void UserClearDeviceTokenHandler::RequestClearDeviceToken(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendPostRequest();
}

void UserClearDeviceTokenHandler::SendPostRequest() {
    CreateRestAPIParams(MethodPath);
    RestParams().Set("update_type", UpdateType);
    RestParams().Set("clear_device_id", 1);
    Post();
}

}  // namespace Zorvik::Lobby

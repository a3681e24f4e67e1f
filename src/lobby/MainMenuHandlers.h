#pragma once

#include <utility>

#include "core/Session.h"
#include "net/BaseRestAPIHandler.h"
#include "net/UserDataEventData.h"

namespace Zorvik::Lobby {

// "user/master/data": the user record, wallet and any match still running.
class UserDataEventHandler : public Networking::RestAPIHandler<Networking::UserDataEventData> {
public:
    static constexpr const char* MethodPath = "user/master/data";

    using RestAPIHandler::RestAPIHandler;

    void RequestUserData(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;
};

// "room/active": whether the user still sits in a match to rejoin.
class RequestRejoinEventHandler : public Networking::RestAPIHandler<Networking::RoomActiveEventData> {
public:
    static constexpr const char* MethodPath = "room/active";

    using RestAPIHandler::RestAPIHandler;

    void RequestRejoin(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;
};

// "user/home/screen": tells the server the user reached the lobby.
class UserHomeScreenHandler : public Networking::RestAPIHandler<Networking::EmptyEventData> {
public:
    static constexpr const char* MethodPath = "user/home/screen";

    using RestAPIHandler::RestAPIHandler;

    void RequestHomeScreen(Callback onSuccess, Callback onFail);
    void SendPostRequest() override;
};

// "user/logout": ends the session on the server; the token is revoked there.
class LogoutHandler : public Networking::RestAPIHandler<Networking::EmptyEventData> {
public:
    static constexpr const char* MethodPath = "user/logout";

    // The request names the user and token of `session`, which outlives this.
    LogoutHandler(Engine::Ref<Networking::RestApiManager> rest, const Core::Session& session)
        : RestAPIHandler(std::move(rest)), session_(session) {}

    void RequestLogout(Callback onSuccess, Callback onFail);
    void SendPostRequest() override;

private:
    const Core::Session& session_;
};

// "user/update" with "clear_device_id": the server forgets the device's push token and ends the session.
class UserClearDeviceTokenHandler : public Networking::RestAPIHandler<Networking::EmptyEventData> {
public:
    static constexpr const char* MethodPath = "user/update";
    static constexpr int UpdateType = 5;

    using RestAPIHandler::RestAPIHandler;

    void RequestClearDeviceToken(Callback onSuccess, Callback onFail);
    void SendPostRequest() override;
};

}  // namespace Zorvik::Lobby

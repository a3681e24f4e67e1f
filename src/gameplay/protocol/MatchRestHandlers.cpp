/*
 * Asks the REST API whether the user can rejoin a match and who still has a final move, and reads
 * the two JSON answers. Both handlers set the callbacks first and then send a GET with fields of
 * the login. The room query can also wait for the login through a subscription to the session's
 * OnReady, while the turn query goes out at once.
 */
#include "gameplay/protocol/MatchRestHandlers.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/JsonFields.h"
#include "core/Session.h"
#include "gameplay/MatchState.h"

namespace Zorvik::GamePlay {

std::string RejoinData::ToString() const {
    return "room_id: " + std::to_string(room_id) +
           ", rejoin_possible: " + (IsRejoinPossible() ? "True" : "False");
}

void from_json(const nlohmann::json& json, RejoinData& data) {
    using Core::ReadField;
    Core::ReadStrictField(json, "room_id", data.room_id);
    ReadField(json, "game_start_remaining_time", data.game_start_remaining_time);
    ReadField(json, "gameplay_remaining_time", data.gameplay_remaining_time);
}

void from_json(const nlohmann::json& json, RoomUserTurnEventData& data) {
    // The list is all the answer carries.
    Core::ReadStrictField(json, "remaining_turn_users", data.remaining_turn_users);
}

// The OnReady handler captures this, so it must be removed before the object is gone.
RoomActiveEventHandler::~RoomActiveEventHandler() { StopWaiting(); }

void RoomActiveEventHandler::RequestRoomActive(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    if (match_.Login()) {
        SendGetRequest();
        return;
    }
    // A second call while waiting adds no second subscription, so the login brings one request,
    // not two.
    if (IsWaitingForLogin() || !match_.session) return;
    loginToken_ = match_.session->OnReady.Add([this] {
        // Unsubscribing first keeps a later OnReady from sending the request again.
        StopWaiting();
        SendGetRequest();
    });
}

void RoomActiveEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    if (const Core::LoginData* login = match_.Login()) RestParams().Set("access_token", login->access_token);
    Get();
}

void RoomActiveEventHandler::StopWaiting() {
    // 0 stands for no subscription, so repeated calls do nothing, such as the destructor's after
    // the request has gone out.
    if (loginToken_ == 0) return;
    if (match_.session) match_.session->OnReady.Remove(loginToken_);
    loginToken_ = 0;
}

void RoomUserTurnEventHandler::RequestRoomUserTurn(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void RoomUserTurnEventHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    // Without a login the GET still goes out, just without these two fields.
    if (const Core::LoginData* login = match_.Login()) {
        RestParams().Set("user_id", login->user_id);
        RestParams().Set("access_token", login->access_token);
    }
    Get();
}

}  // namespace Zorvik::GamePlay

/*
 * Connects the listener's HTTP requests, socket messages and ticks to one shared ServerState. An
 * HTTP request goes by its path prefix to the route table or to the admin actions, and the result
 * or a thrown ApiError becomes an envelope. A socket is admitted by its token and registered with
 * the hub; later messages are checked against that registration and handed to the hall. Tick
 * advances tournaments, rooms and one-time codes and then saves. Saving does nothing until
 * LoadState has accepted a state file, since it alone creates the file object.
 */
#include "GameServer.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "Crypto.h"
#include "FormBody.h"
#include "OutsideJson.h"
#include "game/MatchRoom.h"

namespace Zorvik::Server {

namespace {

constexpr std::string_view kApiPrefix = "/api/";
constexpr std::string_view kAdminPrefix = "/admin/";
// A match request is a few hundred bytes; anything far longer is no request of the game.
constexpr std::size_t kMaxSocketMessage = 16 * 1024;

struct Target {
    std::string_view path;
    std::string_view query;
};

Target SplitTarget(std::string_view target) {
    const auto question = target.find('?');
    if (question == std::string_view::npos) return {target, {}};
    return {target.substr(0, question), target.substr(question + 1)};
}

// A missing type counts as a form. Parameters after ";" and letter case are ignored, so
// "Application/X-WWW-Form-Urlencoded ; charset=utf-8" is accepted.
bool IsFormType(std::string_view contentType) {
    if (contentType.empty()) return true;
    std::string type(contentType.substr(0, contentType.find(';')));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type == "application/x-www-form-urlencoded";
}

Params ReadForm(const HttpRequest& request) {
    if (!IsFormType(request.contentType)) {
        throw ApiError(ResponseCode::BadRequest,
                       "the body must be a form (application/x-www-form-urlencoded)");
    }
    FormParse form = ParseForm(request.body);
    if (!form.fields) throw ApiError(ResponseCode::BadRequest, form.error);
    return Params(std::move(*form.fields));
}

HttpResponse Answer(unsigned status, const ApiResult& result) {
    return {status, EnvelopeText(result), "application/json"};
}

HttpResponse Failure(unsigned status, int code, const std::string& message) {
    return Answer(status, ApiResult{code, message, nlohmann::json::object()});
}

bool IsMatchAction(std::string_view action) {
    return action == MatchAction::DiceThrow || action == MatchAction::TokenMove ||
           action == MatchAction::RoomLeave || action == MatchAction::RoomRejoin ||
           action == MatchAction::RoomChat;
}

}  // namespace

// The API objects are built from *state_, so state_ must stay declared ahead of them in the class:
// members are initialised in declaration order.
GameServer::GameServer(ServerOptions options, const IClock& clock, OtpSink otpSink)
    : state_(std::make_unique<ServerState>(std::move(options), clock, std::move(otpSink))),
      accounts_(*state_),
      lobby_(*state_),
      admin_(*state_) {
    AddRoutes();
}

// The two helpers bind a member function to this server's API object. The handlers capture this,
// so they hold only while the server stays at its address.
void GameServer::AddRoutes() {
    const auto account = [this](ApiResult (AccountApi::*method)(const ApiCall&)) {
        return [this, method](const ApiCall& call) { return (accounts_.*method)(call); };
    };
    const auto lobby = [this](ApiResult (LobbyApi::*method)(const ApiCall&)) {
        return [this, method](const ApiCall& call) { return (lobby_.*method)(call); };
    };
    // The flag is needsLogin. Where it is false, the handler gets a null user and must cope with a
    // null session as well.
    routes_ = {
        {"config/get", {false, account(&AccountApi::Config)}},
        {"user/login", {false, account(&AccountApi::Login)}},
        {"user/phone/verify", {false, account(&AccountApi::PhoneVerify)}},
        {"user/logout", {true, account(&AccountApi::Logout)}},
        {"user/master/data", {true, account(&AccountApi::MasterData)}},
        {"user/home/screen", {true, account(&AccountApi::HomeScreen)}},
        {"user/update", {true, account(&AccountApi::Update)}},
        {"user/details", {true, account(&AccountApi::Details)}},
        {"user/game/history", {true, account(&AccountApi::GameHistory)}},
        {"tournament/list", {true, lobby(&LobbyApi::TournamentList)}},
        {"tournament/join", {true, lobby(&LobbyApi::TournamentJoin)}},
        {"tournament/cancel", {true, lobby(&LobbyApi::TournamentCancel)}},
        {"room/active", {true, lobby(&LobbyApi::RoomActive)}},
        {"room/user/turn", {true, lobby(&LobbyApi::RoomUserTurn)}},
    };
}

void GameServer::SetSocketOut(ISocketOut* out) { state_->hub.SetOut(out); }

void GameServer::SetLoops(ILoops* loops) {
    loops_ = loops;
    state_->hall.SetLoops(loops);
}

const Session* GameServer::RequestSession(const HttpRequest& request, const Params& params) const {
    // The header is the client's way; the form field is accepted too, but the two must not disagree.
    const std::string fromForm = params.Find("access_token").value_or("");
    if (!request.accessToken.empty() && !fromForm.empty() && request.accessToken != fromForm) {
        throw ApiError(ResponseCode::AuthenticationInvalid,
                       "the request carries two different access tokens");
    }
    return state_->sessions.Find(request.accessToken.empty() ? fromForm : request.accessToken);
}

ApiResult GameServer::CallApi(std::string_view path, const HttpRequest& request) {
    // The route is looked up before the body is read, so an unknown path is reported as such even
    // when its body is malformed.
    const auto route = routes_.find(path);
    if (route == routes_.end()) {
        throw ApiError(ResponseCode::UnknownMethod, "unknown method path \"" + std::string(path) + "\"");
    }
    const Params params = ReadForm(request);
    const Session* session = RequestSession(request, params);
    ApiCall call{params, session, nullptr, request.clientAddress};
    if (route->second.needsLogin) {
        if (!session) throw ApiError(ResponseCode::AuthenticationInvalid, "Invalid or expired access token");
        // A live session whose user cannot be found gets the same answer as a bad token, so
        // handlers behind a login can rely on a non-null user.
        call.user = state_->users.Find(session->userId);
        if (!call.user)
            throw ApiError(ResponseCode::AuthenticationInvalid, "Invalid or expired access token");
    }
    return route->second.handler(call);
}

ApiResult GameServer::CallAdmin(std::string_view action, const HttpRequest& request) {
    // The origin and the token are both checked before the body is parsed, so a refused caller
    // learns nothing about its form.
    if (!request.fromLoopback)
        throw ApiError(ResponseCode::Forbidden, "the admin interface is loopback only");
    if (request.adminToken.empty() || !ConstantTimeEquals(request.adminToken, state_->adminToken)) {
        throw ApiError(ResponseCode::Forbidden, "wrong admin token");
    }
    return admin_.Handle(action, ReadForm(request));
}

HttpResponse GameServer::HandleHttp(const HttpRequest& request) {
    const Target target = SplitTarget(request.target);
    const bool api = target.path.starts_with(kApiPrefix);
    const bool admin = target.path.starts_with(kAdminPrefix);
    if (!api && !admin) return Failure(404, ResponseCode::UnknownMethod, "unknown path");
    const bool allowed = request.method == "POST" || (api && request.method == "GET");
    if (!allowed) {
        return Failure(405, ResponseCode::MethodNotAllowed,
                       "method " + request.method + " is not allowed here");
    }
    // Only the path is passed on. Parameters are read from the body, for GET as well, and the
    // query string is ignored.
    try {
        if (api) return Answer(200, CallApi(target.path.substr(kApiPrefix.size()), request));
        return Answer(200, CallAdmin(target.path.substr(kAdminPrefix.size()), request));
    } catch (const ApiError& error) {
        // Most API errors travel with HTTP status 200 and their code inside the envelope: a wrong
        // admin token gives status 200 with responseCode 403. An unknown method alone also changes
        // the status, to 404.
        const unsigned status = error.Code() == ResponseCode::UnknownMethod ? 404 : 200;
        return Failure(status, error.Code(), error.what());
    } catch (const std::exception& error) {
        // The exception text goes to the log only; the client gets a general message.
        std::cerr << "request " << target.path << " failed: " << error.what() << std::endl;
        return Failure(200, ResponseCode::InternalError, "The server could not complete the request");
    }
}

// Unlike HandleHttp, a refusal here carries a matching HTTP status, such as 401 for a bad token,
// since the upgrade itself must fail.
SocketAdmission GameServer::AdmitSocket(const HttpRequest& upgrade) {
    const auto refuse = [](unsigned status, int code, const std::string& message) {
        return SocketAdmission{false, 0, Failure(status, code, message)};
    };
    const Target target = SplitTarget(upgrade.target);
    if (target.path != "/ws") return refuse(404, ResponseCode::UnknownMethod, "unknown socket path");
    FormParse query = ParseForm(target.query);
    if (!query.fields) return refuse(400, ResponseCode::BadRequest, query.error);
    const auto fromQuery = query.fields->find("access_token");
    const std::string queryToken = fromQuery == query.fields->end() ? std::string() : fromQuery->second;
    if (!queryToken.empty() && !upgrade.accessToken.empty() && queryToken != upgrade.accessToken) {
        return refuse(401, ResponseCode::AuthenticationInvalid,
                      "the request carries two different access tokens");
    }
    // Past the check above, the two tokens are equal or at least one is empty, so it does not
    // matter which non-empty one is taken.
    const std::string token = queryToken.empty() ? upgrade.accessToken : queryToken;
    const Session* session = state_->sessions.Find(token);
    if (!session) return refuse(401, ResponseCode::AuthenticationInvalid, "Invalid or expired access token");
    const User* user = state_->users.Find(session->userId);
    if (!user || user->banned)
        return refuse(403, ResponseCode::Forbidden, "You have been banned from playing the game");
    // The hub keeps the user and token under this id, which is how OnSocketText later knows whom a
    // message comes from. The id also waits in joined_ until the next Tick tells the player about
    // refunds.
    const ConnectionId id = state_->hub.Add(session->userId, token);
    joined_.push_back(id);
    return {true, id, {}};
}

void GameServer::OnSocketText(ConnectionId id, std::string_view text) {
    // On the socket's loop: only the hub, which is safe from any thread, and the hall's Request are used
    // here.
    const std::optional<Connection> connection = state_->hub.Lookup(id);
    if (!connection) return;
    nlohmann::json message = ParseOutsideJson(text, kMaxSocketMessage);
    // Text that is not an object with a string action is dropped without an answer.
    // HandleMatchRequest relies on this check when it reads the action.
    if (!message.is_object() || !message.contains("action") || !message["action"].is_string()) return;
    // A token inside the message must be a live one of the socket's own user. The socket's own token is: a
    // revoked token's sockets are gone from the hub. Any other is looked up on the core's thread.
    if (const auto headers = message.find("headers"); headers != message.end() && headers->is_object()) {
        const auto token = headers->find("access_token");
        if (token != headers->end() && !(token->is_string() && *token == connection->token)) {
            // The check may run after this call has returned, so it owns the message and a copy of
            // the user id instead of referring to text or connection. It is mutable so that it can
            // move the message onward.
            auto check = [this, id, userId = connection->userId, message = std::move(message)]() mutable {
                // The token is looked up afresh because the iterators found above belong to the
                // message before it was moved.
                const auto& token = message["headers"]["access_token"];
                const Session* session =
                    token.is_string() ? state_->sessions.Find(token.get<std::string>()) : nullptr;
                if (session && session->userId == userId) HandleMatchRequest(id, userId, std::move(message));
            };
            // Until SetLoops has provided loops there is no other thread to post to, and the check
            // runs in place.
            if (loops_) {
                loops_->PostToCore(std::move(check));
            } else {
                check();
            }
            return;
        }
    }
    HandleMatchRequest(id, connection->userId, std::move(message));
}

void GameServer::HandleMatchRequest(ConnectionId id, const std::string& userId, nlohmann::json message) {
    const std::string action = message["action"].get<std::string>();
    if (!IsMatchAction(action)) return;
    const auto body = message.find("body");
    // Used in two ways: the hall receives it as a callback, and it is called directly when Request
    // returns false. It copies the id, so it does not depend on this call's locals.
    const auto noRoom = [this, id] {
        state_->hub.ToConnection(id, MatchEventType::InvalidRoom, {{"room_id", 0}});
    };
    // A message without a body is passed on as an empty object, so the hall does not have to tell
    // the two apart.
    if (!state_->hall.Request(userId, action,
                              body != message.end() ? std::move(*body) : nlohmann::json::object(), noRoom))
        noRoom();
}

void GameServer::OnSocketClosed(ConnectionId id) { state_->hub.Remove(id); }

// Carries out what the tournament tick decided: cancelled registrations are refunded, restarted
// ones get their joined count pushed, and each ready group gets a room.
bool GameServer::HandleTournamentTick() {
    TournamentTick tick = state_->tournaments.Tick();
    for (const CancelledRegistration& cancelled : tick.cancelled) state_->Refund(cancelled, true);
    for (const std::int64_t id : tick.restarted) state_->PushJoinedCount(id);
    for (const SeatingGroup& group : tick.ready) {
        // Room id 0 means that no room was opened. Fees are recorded only for a real room;
        // otherwise each player of the group is refunded.
        if (const std::int32_t roomId = state_->hall.Open(group, state_->users); roomId != 0) {
            state_->RecordMatchFees(roomId, group);
            continue;
        }
        for (const Registration& registration : group.players)
            state_->Refund({group.terms.id, registration}, true);
    }
    // A ready group counts even when its room did not open, so Tick saves its refunds at once too.
    return !tick.ready.empty();
}

void GameServer::Tick() {
    // A socket can carry pushes only once the listener has taken it, after its admission.
    for (const ConnectionId id : joined_) state_->TellRefunds(id);
    joined_.clear();
    // A match that has begun is saved at once: a restart before the next save would take it for a
    // registration, and the player would not hear which was cancelled.
    const bool matchesBegan = HandleTournamentTick();
    state_->hall.Tick();
    state_->otp.Sweep();
    // Saving comes last so that the file includes this tick's changes. Ticks that share one Now()
    // value cause a single ordinary save; matches that began bypass that limit.
    if (stateFile_ && (matchesBegan || state_->Now() != savedAt_)) {
        savedAt_ = state_->Now();
        stateFile_->Save(*state_);
    }
}

bool GameServer::LoadState(std::string& error) {
    // Running without a state file is a valid setup: stateFile_ stays empty and later saves return
    // or skip at once.
    if (state_->options.stateFile.empty()) return true;
    stateFile_.emplace(state_->options.stateFile);
    if (!stateFile_->Load(*state_, error)) {
        // Nothing may be written over a file the server refused.
        stateFile_.reset();
        return false;
    }
    // The refunds of the lost matches and registrations reach the file before anything else can happen.
    SaveState();
    return true;
}

void GameServer::SaveState() {
    if (!stateFile_) return;
    savedAt_ = state_->Now();
    stateFile_->Save(*state_);
    stateFile_->Flush();
}

}  // namespace Zorvik::Server

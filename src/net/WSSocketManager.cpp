/*
 * Keeps one WebSocket to the game server, routes received pushes to callbacks by event type and
 * holds requests back while the socket is down. Socket events pass through generation-checked
 * handlers into OnOpened, OnClosed, OnError and DispatchMessage. The first three move
 * internalState_, which the Watchdog routine reads each frame to decide on a reconnection, while
 * Update drains the queue. Socket, state, callbacks and queue are shared without locks, so
 * everything here has to run on one thread.
 */
#include "net/WSSocketManager.h"

#include <deque>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/DeploymentSettings.h"
#include "core/JsonFields.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "platform/WebSocket.h"

namespace Zorvik::Networking {

namespace {

using Engine::Log;

// The logged copy of a request: every "access_token" member left out, wherever it sits.
void StripTokens(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        // Erasing by key does nothing when the member is absent, so no lookup is needed before it.
        value.erase("access_token");
        for (auto& member : value) StripTokens(member);
    } else if (value.is_array()) {
        for (auto& element : value) StripTokens(element);
    }
}

std::string WithoutToken(const std::string& url) {
    // Everything from the marker on is cut, so "base?access_token=abc" is logged as "base";
    // ConnectSocket puts the token last in the URL, so nothing else is lost.
    const std::size_t at = url.find("?access_token=");
    return at == std::string::npos ? url : url.substr(0, at);
}

// Reads socketData.eventType while validating the whole text, without building the document. A
// repeated member counts by its last occurrence, as in a parsed document.
struct EventTypeReader : nlohmann::json_sax<nlohmann::json> {
    // Trace of {"socketData":{"eventType":4}}: the root object makes the depth 1, the key sets
    // socketDataKey, the inner object turns that into inSocketData at depth 2, the next key sets
    // eventTypeKey, and the number 4 lands in type.
    std::optional<int> type;
    std::vector<char> containers;
    bool socketDataKey = false;
    bool eventTypeKey = false;
    bool inSocketData = false;

    bool AtRootMember() const { return containers.size() == 1 && containers[0] == 'o'; }
    // Runs for each value, containers included, and uses up the key flags. A value without an
    // integer stores nullopt, so a later "eventType":"x" cancels an earlier 4. A new socketData
    // member clears the type found in a previous one, even when the new one is no object.
    bool Value(std::optional<int> value = std::nullopt) {
        if (eventTypeKey) type = value;
        if (socketDataKey) type.reset();
        socketDataKey = eventTypeKey = false;
        return true;
    }
    bool Integer(long double value) {
        // The range is tested before the cast, so 4294967300 gives no type instead of wrapping
        // round to 4.
        const bool fits =
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        return Value(fits ? std::optional<int>(static_cast<int>(value)) : std::nullopt);
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t value) override { return Integer(static_cast<long double>(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        return Integer(static_cast<long double>(value));
    }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // A text nested past the limit is no push: the scan stops there.
    bool Opens(char container) {
        containers.push_back(container);
        return containers.size() <= static_cast<std::size_t>(Core::MaxOutsideDepth);
    }
    bool start_object(std::size_t) override {
        // Value() clears socketDataKey, so the flag has to be copied before that call.
        const bool opensSocketData = socketDataKey;
        Value();
        if (opensSocketData) inSocketData = true;
        return Opens('o');
    }
    bool end_object() override {
        containers.pop_back();
        // Back at depth 1 means that socketData itself has ended; objects nested inside it close
        // at depth 2 or deeper and leave the flag alone.
        if (containers.size() == 1) inSocketData = false;
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        return Opens('a');
    }
    bool end_array() override {
        containers.pop_back();
        return true;
    }
    bool key(string_t& name) override {
        if (AtRootMember()) socketDataKey = name == "socketData";
        // Depth 2 limits the match to direct members of socketData: an "eventType" inside its
        // "data" record sits at depth 3 and is ignored.
        if (containers.size() == 2 && inSocketData) eventTypeKey = name == "eventType";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        type.reset();
        return false;
    }
};

}  // namespace

struct WSSocketManager::EventQueue {
    struct Request {
        std::string eventName;
        SocketParameters parameters;
        // The login token when it was queued: it is never sent under another session.
        std::string token;
    };
    std::deque<Request> requests;
};

// Constructor and destructor are defined here because the unique_ptr needs the complete
// EventQueue, which the header only declares.
WSSocketManager::WSSocketManager() : eventQueue_(std::make_unique<EventQueue>()) {}
WSSocketManager::~WSSocketManager() = default;

std::size_t WSSocketManager::QueuedCount() const { return eventQueue_->requests.size(); }

// Two enumerators of equal value cannot both be case labels, so one name stands for each shared
// number: 16 gives "ServerMaintenance", 18 "WalletBalanceUpdated" and 19 "RoomChat". Changing a
// returned text changes the registry key of that push.
std::string EventTypeName(int value) {
    switch (static_cast<SocketResponseGameEventType>(value)) {
        case SocketResponseGameEventType::UserRoomJoin:
            return "UserRoomJoin";
        case SocketResponseGameEventType::Logout:
            return "Logout";
        case SocketResponseGameEventType::GameStart:
            return "GameStart";
        case SocketResponseGameEventType::DiceThrowResponse:
            return "DiceThrowResponse";
        case SocketResponseGameEventType::TurnUpdate:
            return "TurnUpdate";
        case SocketResponseGameEventType::MatchComplete:
            return "MatchComplete";
        case SocketResponseGameEventType::UserRoomLeft:
            return "UserRoomLeft";
        case SocketResponseGameEventType::InvalidRoom:
            return "InvalidRoom";
        case SocketResponseGameEventType::RequestRefused:
            return "RequestRefused";
        case SocketResponseGameEventType::RoomStateResponse:
            return "RoomStateResponse";
        case SocketResponseGameEventType::TournamentCancel:
            return "TournamentCancel";
        case SocketResponseGameEventType::OrderCompleted:
            return "OrderCompleted";
        case SocketResponseGameEventType::TournamentDataUpdate:
            return "TournamentDataUpdate";
        case SocketResponseGameEventType::PlayerBanned:
            return "PlayerBanned";
        case SocketResponseGameEventType::AccountValidated:
            return "AccountValidated";
        case SocketResponseGameEventType::ServerMaintenance:
            return "ServerMaintenance";
        case SocketResponseGameEventType::UploadImageDeleted:
            return "UploadImageDeleted";
        case SocketResponseGameEventType::WalletBalanceUpdated:
            return "WalletBalanceUpdated";
        case SocketResponseGameEventType::RoomChat:
            return "RoomChat";
        case SocketResponseGameEventType::UpdateAvailable:
            return "UpdateAvailable";
        case SocketResponseGameEventType::RoomChatList:
            return "RoomChatList";
    }
    // Numbers without an enumerator stay usable as keys: 12 gives "12".
    return std::to_string(value);
}

std::unique_ptr<Platform::WebSocket> WSSocketManager::CreateSocket() const {
    if (socketFactory) return socketFactory();
    return Platform::CreateBeastWebSocket(Core::DeploymentSettings::Current().caBundlePath);
}

std::optional<int> WSSocketManager::ReadEventType(std::string_view text) {
    EventTypeReader reader;
    // A false result covers malformed text, trailing characters and a scan stopped by Opens, so a
    // type already read from a broken text is not used.
    if (!nlohmann::json::sax_parse(text, &reader)) return std::nullopt;
    return reader.type;
}

void WSSocketManager::Awake() {
    isDestroyed_ = false;
    BindEntryPoints();
    beforeUpdateToken_ = Engine::Engine::Current().OnBeforeUpdate.Add([this] { BeforeUpdate(); });
    networkReturn_ = std::make_unique<NetworkReturnHook>(reachability, [this] { RetryNow(); });
    // A push that arrives while the loop waits for the next frame is handled at once.
    wakeToken_ = Engine::Engine::Current().AddWakeSource(
        {[this] { return webSocket_ ? webSocket_->Descriptor() : -1; },
         [this] {
             if (webSocket_) webSocket_->Poll();
         }});
    StartRoutine(Watchdog());
}

void WSSocketManager::OnDestroy() {
    // Set first, so that ShouldReconnect already answers false during the rest of the teardown.
    isDestroyed_ = true;
    networkReturn_.reset();
    // The entry points are static and outlive this object, while their listeners capture this;
    // each one bound in BindEntryPoints has to be removed here.
    UnbindEntryPoints();
    Engine::Engine::Current().OnBeforeUpdate.Remove(beforeUpdateToken_);
    Engine::Engine::Current().RemoveWakeSource(wakeToken_);
    if (webSocket_) webSocket_->Close();
    webSocket_.reset();
    retired_.clear();
}

void WSSocketManager::BindEntryPoints() {
    connectToken_ = Connect.Add([this] { ConnectSocket(); });
    reconnectToken_ = ReConnect.Add([this] { ReConnectSocket(); });
    closeToken_ = Close.Add([this] { CloseSocket(); });
    emitToken_ = Emit.Add(
        [this](const std::string& name, SocketParameters& parameters) { EmitEvent(name, parameters); });
    addToken_ = AddEvent.Add(
        [this](const std::string& name, const SocketCallback& callback) { Add(name, callback); });
    removeToken_ = RemoveEvent.Add(
        [this](const std::string& name, const SocketCallback& callback) { Remove(name, callback); });
}

void WSSocketManager::UnbindEntryPoints() {
    Connect.Remove(connectToken_);
    ReConnect.Remove(reconnectToken_);
    Close.Remove(closeToken_);
    Emit.Remove(emitToken_);
    AddEvent.Remove(addToken_);
    RemoveEvent.Remove(removeToken_);
}

std::string WSSocketManager::LoginToken() const {
    return session && session->loginData ? session->loginData->access_token : std::string();
}

void WSSocketManager::ConnectSocket() {
    Log::Info("Inside Connect Method");
    const std::string token = LoginToken();
    // The token is part of the compared URL, so a new login makes url_ differ and forces a new
    // socket even while the old one is open.
    const std::string url =
        Core::DeploymentSettings::Current().server.GetSocketBaseUrl() + "?access_token=" + token;
    if (webSocket_ && url_ == url) {
        const Platform::WebSocket::State state = webSocket_->GetState();
        if (state == Platform::WebSocket::State::Open) {
            Log::Info("SOCKET IS CONNECTED");
            return;
        }
        if (state == Platform::WebSocket::State::Connecting) return;
    }
    // A spent or closing socket, or one of another session, is replaced: one live socket, this token's.
    if (!webSocket_) Log::Info("SOCKET IS NULL");
    DropSocket();
    webSocket_ = CreateSocket();
    url_ = url;
    // Raised before AttachHandlers, which stores the new number in the handlers; those of earlier
    // sockets no longer match. The handlers are in place before Open, so that none of its events
    // is missed.
    ++generation_;
    Log::Info("<color=white>Connection Emit-> ", WithoutToken(url_), "</color>");
    webSocket_->SetIdleTimeout(IdleTimeoutSeconds);
    AttachHandlers(*webSocket_, generation_);
    webSocket_->Open(url_, {{"access_token", token}});
    internalState_ = ConnectionState::Connecting;
    Log::Info("SOCKET IS CONNECTED HERE");
}

void WSSocketManager::ReConnectSocket() {
    Log::Info("Trying to reconnect socket");
    try {
        // Dropping first matters: with an open socket on the same URL, ConnectSocket would return
        // early and nothing would be renewed.
        DropSocket();
        ConnectSocket();
        // Replaces the Connecting that ConnectSocket has just set; OnOpened uses this value to
        // tell a reconnection from a first connection.
        internalState_ = ConnectionState::Reconnecting;
    } catch (const std::exception& error) {
        // ConnectSocket changes internalState_ only after Open has returned, so a throw from
        // creating or opening the socket leaves the earlier state. If that was Closed, the
        // watchdog can try again.
        Log::Error("<color=red>WS Exception -> ", error.what(), "</color>");
    }
}

void WSSocketManager::CloseSocket() {
    // Requests held back belong to the session that is ending.
    eventQueue_->requests.clear();
    if (!webSocket_) return;
    // The socket stays in webSocket_ with its handlers attached, so its close event still reaches
    // OnClosed and the registered callbacks.
    internalState_ = ConnectionState::Closing;
    webSocket_->Close();
    // Makes ShouldReconnect false, which keeps the watchdog from undoing this close.
    hasConnected_ = false;
}

// Leaves webSocket_ null and internalState_ untouched, so the caller decides the state. The socket
// gets no Close call here; it is parked until BeforeUpdate or OnDestroy clears retired_.
void WSSocketManager::DropSocket() {
    if (!webSocket_) return;
    webSocket_->onOpen = nullptr;
    webSocket_->onMessage = nullptr;
    webSocket_->onClose = nullptr;
    webSocket_->onError = nullptr;
    // Not destroyed here: this may run inside one of the socket's own events.
    retired_.push_back(std::move(webSocket_));
}

void WSSocketManager::AttachHandlers(Platform::WebSocket& socket, std::uint64_t generation) {
    // Captured by value, so each socket's handlers keep their own number. If socket 3 is replaced
    // by socket 4, a late event of socket 3 compares 3 with 4 and is ignored.
    const auto current = [this, generation] { return generation == generation_ && webSocket_; };
    socket.onOpen = [this, current] {
        if (current()) OnOpened();
    };
    socket.onMessage = [this, current](const std::string& text) {
        if (current()) DispatchMessage(text);
    };
    socket.onClose = [this, current](std::uint16_t code, const std::string& reason) {
        if (current()) OnClosed(code, reason);
    };
    socket.onError = [this, current](const Platform::WebSocketError& error) {
        if (current()) OnError(error.message, error.statusCode, error.statusMessage);
    };
}

void WSSocketManager::OnOpened() {
    // Read before it is overwritten, since the earlier state decides which events are raised.
    const ConnectionState previous = internalState_;
    internalState_ = ConnectionState::Connected;
    reconnectBackoff.Succeeded();
    if (previous == ConnectionState::Reconnecting || previous == ConnectionState::Error) {
        Log::Info("RECONNECTING Socket ");
        // Callbacks registered by name run first, then the OnReconnected listeners, then the
        // search for a room to rejoin.
        RaiseConnectionEvent(SocketEvents::Reconnection);
        OnReconnected.Invoke();
        OnRejoinRoomCheck.Invoke();
        return;
    }
    hasConnected_ = true;
    RaiseConnectionEvent(SocketEvents::Connection);
    Log::Info("Socket Connected ");
}

void WSSocketManager::OnClosed(std::uint16_t code, const std::string& reason) {
    Log::Info("connection closed ", reason);
    internalState_ = ConnectionState::Closed;
    Log::Error("Web Sockets Closed. Mesage= ", reason, "| Code= ", code);
    // Raised before DropSocket, so callbacks still receive the closed socket and not null.
    RaiseConnectionEvent(SocketEvents::SocketClosed);
    DropSocket();
    // 1001 is the WebSocket code for an endpoint going away. It is answered at once, without the
    // watchdog's pause; other codes leave the state at Closed for the watchdog to find.
    if (code == 1001) ReConnectSocket();
}

void WSSocketManager::OnError(const std::string& text, int statusCode, const std::string& statusMessage) {
    std::string detail;
    // A status of 0 means there is no server answer to quote, and the plain text is logged
    // instead.
    if (statusCode != 0) {
        detail = "Status Code from Server: " + std::to_string(statusCode) + " and Message: " + statusMessage;
    }
    Log::Error("Socket Connection Failed!! ", detail.empty() ? text : detail);
    // The socket is not closed or dropped here; the watchdog does the closing on its next pass,
    // when it turns Error into Closed.
    internalState_ = ConnectionState::Error;
    RaiseConnectionEvent(SocketEvents::Disconnection);
}

bool WSSocketManager::DispatchMessage(const std::string& text) {
    Log::Info("Socket Decrypted Received Message -> ", text);
    const std::optional<int> type = ReadEventType(text);
    if (!type) {
        Log::Warning("Socket message without an event type ignored: ", text.substr(0, 200));
        return false;
    }
    // Returns true even when nobody has registered for the type: the result tells whether the text
    // was a push, not whether it was handled.
    InvokeRegistered(EventTypeName(*type), nullptr, &text);
    return true;
}

void WSSocketManager::InvokeRegistered(const std::string& name, const std::vector<nlohmann::json>* args,
                                       const std::string* message) {
    const auto found = socketCallbacks_.find(name);
    if (found == socketCallbacks_.end()) return;
    // A callback may add or remove registrations; the ones present now are called.
    const std::vector<SocketCallback> callbacks = found->second;
    // The copied shared pointers keep a function alive even if it removes itself while running.
    // The socket is fetched anew for each call, because an earlier callback may have replaced it,
    // and each call is guarded on its own so that one failure does not silence the rest.
    for (const SocketCallback& callback : callbacks) {
        try {
            (*callback)(webSocket_.get(), args, message);
        } catch (const std::exception& error) {
            Log::Error("Socket callback of ", name, " failed: ", error.what());
        } catch (...) {
            Log::Error("Socket callback of ", name, " failed");
        }
    }
}

void WSSocketManager::RaiseConnectionEvent(const std::string& name) {
    // The array lives only for this call, so callbacks must not keep the pointer.
    const std::vector<nlohmann::json> empty;
    InvokeRegistered(name, &empty, nullptr);
}

void WSSocketManager::EmitEvent(const std::string& eventName, SocketParameters& parameters) {
    const bool open = IsConnected();
    // Null, {} and [] all count as empty. On an open socket such a request is logged and
    // discarded, not queued.
    const bool empty = parameters.is_null() || parameters.empty();
    if (!empty && open) {
        // The wire text is taken from the untouched parameters; tokens are stripped only from the
        // copy made for the log.
        const std::string text = parameters.dump();
        SocketParameters logged = parameters;
        StripTokens(logged);
        Log::Info("<color=white>", eventName, " Socket Emit -> ", logged.dump(), "</color>");
        encryptedString_ = text;
        webSocket_->Send(text);
        return;
    }
    Log::Warning("<color=red>Could not emit the socket request to server | Parameters -> ",
                 empty ? 0 : parameters.size(), ", Socket ->", open ? "True" : "False", "</color>");
    if (!webSocket_) {
        Log::Info("webSocket ");
        // The parameters are copied, so the caller may reuse its object. The present token is
        // stored beside them for Update to compare later.
        eventQueue_->requests.push_back({eventName, parameters, LoginToken()});
    } else if (!open) {
        Log::Info("webSocket is closed");
        eventQueue_->requests.push_back({eventName, parameters, LoginToken()});
    }
}

void WSSocketManager::Add(const std::string& eventName, const SocketCallback& callback) {
    // InvokeRegistered dereferences entries without a check, so a null one must not get into the
    // list.
    if (!callback) return;
    auto& list = socketCallbacks_[eventName];
    if (list.capacity() == 0) list.reserve(1);
    // Duplicates are kept: a callback added twice is called twice, and each Remove takes away one
    // entry.
    list.push_back(callback);
}

void WSSocketManager::Remove(const std::string& eventName, const SocketCallback& callback) {
    const auto found = socketCallbacks_.find(eventName);
    if (found == socketCallbacks_.end()) return;
    auto& list = found->second;
    // Compares pointers, not functions: a second MakeSocketCallback around the same lambda does
    // not match, so the caller must keep the pointer it registered. An emptied list may stay in
    // the map, where it simply calls nobody.
    const auto at = std::find(list.begin(), list.end(), callback);
    if (at != list.end()) list.erase(at);
}

void WSSocketManager::Remove(const std::string& eventName) { socketCallbacks_.erase(eventName); }

bool WSSocketManager::IsConnected() const {
    // Asks the socket itself, because internalState_ changes only when an event or a call is
    // processed here.
    return webSocket_ && webSocket_->GetState() == Platform::WebSocket::State::Open;
}

bool WSSocketManager::IsConnecting() const {
    // Having no socket also counts as connecting, so this is true before the first Connect and
    // after OnClosed has dropped the socket. It is false in the Reconnecting state once the new
    // socket exists.
    return !webSocket_ || internalState_ == ConnectionState::Connecting;
}

bool WSSocketManager::IsClosingOrClosed() const {
    return internalState_ == ConnectionState::Closing || internalState_ == ConnectionState::Closed;
}

bool WSSocketManager::IsReconnecting() const { return ShouldReconnect() && !IsConnected(); }

void WSSocketManager::BeforeUpdate() {
    // Runs outside the socket events, so parked sockets can be destroyed. One dropped during the
    // Poll below waits for the next frame.
    retired_.clear();
    if (webSocket_) webSocket_->Poll();
}

void WSSocketManager::Update() {
    // Sends at most one request per frame, oldest first: three waiting requests need three
    // updates.
    if (!IsConnected() || eventQueue_->requests.empty()) return;
    EventQueue::Request request = std::move(eventQueue_->requests.front());
    eventQueue_->requests.pop_front();
    // CloseSocket already empties the queue; this catches a login that changed without it. A
    // request queued under token A is discarded once LoginToken() gives B.
    if (request.token != LoginToken()) {
        Log::Warning("Queued socket request ", request.eventName, " dropped: its session has ended");
        return;
    }
    EmitEvent(request.eventName, request.parameters);
}

Engine::Routine WSSocketManager::Watchdog() {
    while (true) {
        if (internalState_ == ConnectionState::Error) {
            // Set to Closed so that the next block can start the pause in this same pass, and so
            // that Close runs once per error.
            internalState_ = ConnectionState::Closed;
            if (webSocket_) webSocket_->Close();
        }
        if (internalState_ == ConnectionState::Closed && ShouldReconnect()) {
            const double now = Engine::Time::realtimeSinceStartup();
            // Each failed try waits longer than the last before the next one.
            if (!reconnectBackoff.Waiting()) reconnectBackoff.Failed(now);
            if (reconnectBackoff.Due(now)) {
                Log::Info("<color=green>After closing web socket INSIDE RECONNECT</color>");
                reconnectBackoff.Started();
                // On success the state becomes Reconnecting, which keeps this block idle until the
                // new socket fails or closes.
                ReConnectSocket();
            }
        }
        // Gives control back to the engine; without it the loop would hold the frame forever.
        co_await Engine::NextFrame{};
    }
}

// Only shortens the pause. The attempt itself is made by the watchdog, and only while the state is
// Closed.
void WSSocketManager::RetryNow() { reconnectBackoff.TryNow(Engine::Time::realtimeSinceStartup()); }

// hasConnected_ is first set when a connection opens, so an initial attempt that never opened is
// not repeated by the watchdog.
bool WSSocketManager::ShouldReconnect() const { return !isDestroyed_ && hasConnected_; }

}  // namespace Zorvik::Networking

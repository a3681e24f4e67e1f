#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/NetworkReturnHook.h"
#include "net/RetryBackoff.h"
#include "platform/WebSocket.h"

namespace Zorvik::Networking {

// Numeric tags of the server's pushes. Three values carry two names; registration and dispatch both
// derive the key through EventTypeName, so either name reaches the same callbacks.
enum class SocketResponseGameEventType : int {
    UserRoomJoin = 0,
    Logout = 1,
    GameStart = 2,
    DiceThrowResponse = 3,
    TurnUpdate = 4,
    MatchComplete = 5,
    UserRoomLeft = 6,
    InvalidRoom = 7,
    RequestRefused = 8,
    RoomStateResponse = 9,
    TournamentCancel = 10,
    OrderCompleted = 11,
    TournamentDataUpdate = 13,
    PlayerBanned = 14,
    AccountValidated = 15,
    SpectatorRoomJoin = 16,
    ServerMaintenance = 16,
    UploadImageDeleted = 17,
    OnRoomJoin = 18,
    WalletBalanceUpdated = 18,
    RoomChat = 19,
    OrderComplete = 19,
    UpdateAvailable = 20,
    RoomChatList = 22,
};

// The registry key of a value: its name, or its decimal text when it has none.
std::string EventTypeName(int value);
inline std::string EventTypeName(SocketResponseGameEventType type) {
    return EventTypeName(static_cast<int>(type));
}

enum class ConnectionState : std::uint16_t {
    None = 0,
    Connecting = 1,
    Connected = 2,
    Reconnecting = 3,
    Error = 4,
    Closing = 5,
    Closed = 6,
};

// A request as the dispatchers build it: {"method","action","headers","body"}; member order is
// kept on the wire.
using SocketParameters = nlohmann::ordered_json;

// (socket, args, message): pushes pass the whole text and no args; connection events pass an empty
// args array and no text. The socket is the manager's current socket (may be null).
using SocketCallbackFunction = std::function<void(
    Platform::WebSocket* socket, const std::vector<nlohmann::json>* args, const std::string* message)>;
// Identity of a registration: RemoveEvent drops the first entry holding the same pointer.
using SocketCallback = std::shared_ptr<const SocketCallbackFunction>;

inline SocketCallback MakeSocketCallback(SocketCallbackFunction function) {
    return std::make_shared<const SocketCallbackFunction>(std::move(function));
}

// Connection events the manager raises under these names ("on_error" may be registered, never raised).
struct SocketEvents {
    static constexpr const char* Connection = "onConnection";
    static constexpr const char* Reconnection = "on_reconnection";
    static constexpr const char* SocketClosed = "on_socketClosed";
    static constexpr const char* Disconnection = "on_disconnection";
    static constexpr const char* Error = "on_error";
};

// The one WebSocket to the game server, kept for the whole run on the persistent Init scene.
// Others reach it only through the static entry points, which the live manager binds on creation.
class WSSocketManager : public Engine::Component {
public:
    using SocketFactory = std::function<std::unique_ptr<Platform::WebSocket>()>;

    WSSocketManager();
    ~WSSocketManager() override;

    static inline Engine::Event<> Connect;
    static inline Engine::Event<> ReConnect;
    static inline Engine::Event<> Close;
    static inline Engine::Event<const std::string&, SocketParameters&> Emit;
    static inline Engine::Event<const std::string&, const SocketCallback&> AddEvent;
    static inline Engine::Event<const std::string&, const SocketCallback&> RemoveEvent;
    // Raised after a reconnection.
    Engine::Event<> OnReconnected;
    // Raised on a reconnection open to look for a room to rejoin; the main menu binds it.
    Engine::Event<> OnRejoinRoomCheck;

    // Silence after which the socket is closed.
    static constexpr double IdleTimeoutSeconds = 3600;

    // The waits of the reconnection watchdog, on the engine's unscaled clock.
    RetryBackoff reconnectBackoff;
    // Sockets come from here; when empty, the desktop Beast socket. Tests may substitute their own.
    SocketFactory socketFactory;
    // Whose token opens the socket and goes with each queued request; handed on by the scene's
    // builder and outliving the manager. Without one the socket goes without a token.
    const Core::Session* session = nullptr;
    // Its report of the network coming back retries a waiting reconnection at once; handed on by the
    // scene's builder before the manager wakes, and outliving it.
    Platform::Reachability* reachability = nullptr;

    void ConnectSocket();
    void ReConnectSocket();
    void CloseSocket();
    void EmitEvent(const std::string& eventName, SocketParameters& parameters);
    void Add(const std::string& eventName, const SocketCallback& callback);
    void Remove(const std::string& eventName, const SocketCallback& callback);
    void Remove(const std::string& eventName);

    bool IsConnected() const;
    bool IsConnecting() const;
    bool IsClosingOrClosed() const;
    // Down after having been up, and not closed by the client: the watchdog is bringing it back.
    bool IsReconnecting() const;
    // Up once since the client last closed it: a drop is the watchdog's to mend.
    bool HasConnected() const { return hasConnected_; }
    // The player asked or the network came back: a reconnection waiting out its pause is tried now.
    void RetryNow();
    ConnectionState State() const { return internalState_; }
    std::size_t QueuedCount() const;
    const std::string& LastSentText() const { return encryptedString_; }

    // Routes one received text to the callbacks registered under its event type; false when the
    // text carries no readable integer at socketData.eventType (logged and ignored).
    bool DispatchMessage(const std::string& text);

    // The event type of a push, read from socketData.eventType; nullopt when absent or not an int,
    // or when the text nests deeper than Core::MaxOutsideDepth.
    static std::optional<int> ReadEventType(std::string_view text);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Requests asked for while the socket is down, sent once it is up.
    struct EventQueue;

    void AttachHandlers(Platform::WebSocket& socket, std::uint64_t generation);
    void OnOpened();
    void OnClosed(std::uint16_t code, const std::string& reason);
    void OnError(const std::string& text, int statusCode, const std::string& statusMessage);
    void RaiseConnectionEvent(const std::string& name);
    void InvokeRegistered(const std::string& name, const std::vector<nlohmann::json>* args,
                          const std::string* message);
    void BeforeUpdate();
    void BindEntryPoints();
    void UnbindEntryPoints();
    Engine::Routine Watchdog();
    bool ShouldReconnect() const;
    void DropSocket();
    std::unique_ptr<Platform::WebSocket> CreateSocket() const;
    // The session's token, empty while signed out.
    std::string LoginToken() const;

    std::map<std::string, std::vector<SocketCallback>> socketCallbacks_;
    std::string encryptedString_;
    ConnectionState internalState_ = ConnectionState::None;
    bool isDestroyed_ = false;
    bool hasConnected_ = false;
    std::string url_;
    std::unique_ptr<Platform::WebSocket> webSocket_;
    // Replaced sockets, detached and freed at the next frame; never polled again.
    std::vector<std::unique_ptr<Platform::WebSocket>> retired_;
    // Events of a socket that is no longer the current one carry an older generation.
    std::uint64_t generation_ = 0;
    std::unique_ptr<EventQueue> eventQueue_;
    Engine::EventToken connectToken_ = 0;
    Engine::EventToken reconnectToken_ = 0;
    Engine::EventToken closeToken_ = 0;
    Engine::EventToken emitToken_ = 0;
    Engine::EventToken addToken_ = 0;
    Engine::EventToken removeToken_ = 0;
    Engine::EventToken beforeUpdateToken_ = 0;
    std::unique_ptr<NetworkReturnHook> networkReturn_;
    Engine::EventToken wakeToken_ = 0;
};

}  // namespace Zorvik::Networking

/*
 * Tests the socket dispatch and receive classes without a connection, by hooking a fake registry
 * into the static events of WSSocketManager. Handlers add and remove their callbacks through those
 * events and emit requests through a third; the fake records them, and Raise plays the part of an
 * incoming message. The fixture owns the registry and an engine with two empty scenes, because
 * receivers and the connection bridge give up their registrations when a scene unloads.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/JsonFields.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "net/BaseSocketEventHandler.h"
#include "net/IInternetConnectionCallbacks.h"
#include "net/InternetHandler.h"
#include "net/SocketEventReceiver.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

struct ChatPush {
    std::string text;
};

// Sits in the namespace of ChatPush so that the JSON library finds it by argument lookup. A
// missing or non-object socketData throws, and the check must precede the find on it. A missing
// data member leaves the text as it was, while a text of the wrong type, such as 42, makes the
// record unreadable.
void from_json(const nlohmann::json& json, ChatPush& push) {
    const auto socketData = json.find("socketData");
    if (socketData == json.end() || !socketData->is_object()) throw Core::RecordError("no socketData");
    const auto data = socketData->find("data");
    // The text is all a chat line carries.
    if (data != socketData->end()) Core::ReadStrictField(*data, "text", push.text);
}

namespace {

// Stands in for the WebSocket manager's registry and emit entry points.
class FakeSocketRegistry {
public:
    // The order of the tokens matters: the first belongs to AddEvent and the second to
    // RemoveEvent, and the destructor relies on these positions.
    FakeSocketRegistry() {
        tokens_ = {
            WSSocketManager::AddEvent.Add([this](const std::string& name, const SocketCallback& callback) {
                callbacks[name].push_back(callback);
            }),
            WSSocketManager::RemoveEvent.Add([this](const std::string& name, const SocketCallback& callback) {
                // Removes the first equal callback only, so one added twice needs two removals.
                // The lookup may leave an empty list behind, which Count reports as 0.
                auto& list = callbacks[name];
                if (const auto it = std::find(list.begin(), list.end(), callback); it != list.end())
                    list.erase(it);
            })};
        // Stores a copy of the parameters, so later changes by the dispatcher do not alter what
        // was recorded.
        emitToken_ = WSSocketManager::Emit.Add([this](const std::string& name, SocketParameters& parameters) {
            emitted.emplace_back(name, parameters);
        });
    }
    // The events are static and outlast this object, while the hooks capture its address, so they
    // have to be taken off here.
    ~FakeSocketRegistry() {
        WSSocketManager::AddEvent.Remove(tokens_[0]);
        WSSocketManager::RemoveEvent.Remove(tokens_[1]);
        WSSocketManager::Emit.Remove(emitToken_);
    }

    // With a message the callbacks get its text and no argument list; without one they get an
    // empty list and no text. A name nobody registered is ignored.
    void Raise(const std::string& name, const std::string* message = nullptr) const {
        const auto it = callbacks.find(name);
        if (it == callbacks.end()) return;
        const std::vector<nlohmann::json> noArgs;
        // Walks over a copy, because a callback may add or remove registrations and so change the
        // list during the loop.
        for (const SocketCallback& callback : std::vector<SocketCallback>(it->second))
            (*callback)(nullptr, message ? nullptr : &noArgs, message);
    }
    std::size_t Count(const std::string& name) const {
        const auto it = callbacks.find(name);
        return it == callbacks.end() ? 0 : it->second.size();
    }

    std::map<std::string, std::vector<SocketCallback>> callbacks;
    std::vector<std::pair<std::string, SocketParameters>> emitted;

private:
    std::vector<Engine::EventToken> tokens_;
    Engine::EventToken emitToken_ = 0;
};

// Builds a chat push in the shape from_json reads. For "hi" it gives
// {"event_name":"chat","socketData":{"data":{"text":"hi"},"eventType":19}}, with quotes inside the
// text escaped by dump.
std::string ChatText(const std::string& text) {
    return nlohmann::json{{"event_name", "chat"},
                          {"socketData", {{"eventType", 19}, {"data", {{"text", text}}}}}}
        .dump();
}

// A dispatcher with a body of its own. The value is stored first because CreateSocketParams takes
// no arguments and reads it from the field.
class DiceThrowDispatcher : public BaseSocketEventHandler {
public:
    int diceValue = 0;

    void ThrowDice(int value) {
        diceValue = value;
        SendSocketRequest("sockets/dice/throw");
    }
    void CreateSocketParams() override {
        FillSocketRequest(SocketParams(), "sockets/dice/throw", "tok-9");
        SocketParams()["body"] = SocketParameters{{"room_id", "r-7"}, {"dice", diceValue}};
    }
    // Rebuilds the parameters before handing over to the base class, so a second throw does not
    // send the first one's dice value.
    void SendSocketRequest(const std::string& eventName) override {
        CreateSocketParams();
        BaseSocketEventHandler::SendSocketRequest(eventName);
    }
};

// The log is declared first and so outlives the other members. The registry is in place before the
// constructor body loads the first scene and before a test creates its handlers.
class SocketHandlerTest : public testing::Test {
    Engine::Log log_;

protected:
    SocketHandlerTest() {
        log_.SetWritesToStderr(false);
        // Keeps log lines as copies, since the view handed to the listener need not last beyond
        // the call.
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        for (const char* name : {"MainMenu", "Gameplay"})
            engine_.Scenes().RegisterScene(name, [](Engine::Scene&) {});
        engine_.Scenes().LoadScene("MainMenu");
    }
    ~SocketHandlerTest() override {
        engine_.Scenes().UnloadAll();
        Engine::Log::SetCurrent(nullptr);
    }

    // The new scene is loaded before the old one is unloaded, so a scene exists throughout. The
    // unload is asynchronous, and the frames let it finish.
    void SwitchTo(const std::string& from, const std::string& to) {
        engine_.Scenes().LoadScene(to);
        engine_.Scenes().UnloadSceneAsync(from);
        for (int i = 0; i < 5; ++i) engine_.Frame(1.0 / 60);
    }

    std::vector<std::string> lines_;
    Engine::Engine engine_;
    FakeSocketRegistry registry_;
};

TEST_F(SocketHandlerTest, DispatcherEmitsTheRequestWithTheLoginToken) {
    DiceThrowDispatcher dispatcher;
    dispatcher.ThrowDice(5);
    dispatcher.ThrowDice(2);
    ASSERT_EQ(registry_.emitted.size(), 2u);
    EXPECT_EQ(registry_.emitted[0].first, "sockets/dice/throw");
    // Compares the full text, which fixes the order of the members as well as their values.
    EXPECT_EQ(registry_.emitted[0].second.dump(),
              R"({"method":"POST","action":"sockets/dice/throw","headers":{"access_token":"tok-9"},)"
              R"("body":{"room_id":"r-7","dice":5}})");
    EXPECT_EQ(registry_.emitted[1].second["body"]["dice"], 2) << "each request carries only its own body";
}

TEST_F(SocketHandlerTest, ReceiverDecodesPushesAndDropsWhatItCannotRead) {
    std::vector<std::string> heard;
    SocketEventReceiver<ChatPush> receiver(SocketResponseGameEventType::RoomChat,
                                           [&](const ChatPush& push) { heard.push_back(push.text); });
    // RoomChat and OrderComplete share a number, so both names reach the same key.
    EXPECT_EQ(receiver.EventName(), EventTypeName(SocketResponseGameEventType::OrderComplete));
    // Constructing the receiver is enough to register it, and it does so once.
    ASSERT_EQ(registry_.Count(receiver.EventName()), 1u);

    // The text imitates the envelope's own key and number, quotes included, to show that it passes
    // through as plain text.
    const std::string good = ChatText("eventType 3 \"eventType\": hi");
    const std::string notJson = "{\"socketData\":";
    // Valid JSON with a number where the text belongs. Like the cut-off message, it must be
    // dropped with a log line and without calling the handler, hence the count of 2.
    const std::string wrongShape = R"({"socketData":{"eventType":19,"data":{"text":42}}})";
    for (const std::string* message : {&good, &notJson, &wrongShape})
        registry_.Raise(receiver.EventName(), message);

    EXPECT_EQ(heard, std::vector<std::string>{"eventType 3 \"eventType\": hi"});
    EXPECT_EQ(
        std::count_if(lines_.begin(), lines_.end(),
                      [](const std::string& line) { return line.find("dropped") != std::string::npos; }),
        2);
}

TEST_F(SocketHandlerTest, ReceiversLiveUntilTheNextSceneUnload) {
    std::vector<std::string> menuHeard;
    std::vector<std::string> matchHeard;
    SocketEventReceiver<ChatPush> menu(SocketResponseGameEventType::RoomChat,
                                       [&](const ChatPush& push) { menuHeard.push_back(push.text); });
    const std::string name = menu.EventName();
    const std::string before = ChatText("before");
    registry_.Raise(name, &before);

    SwitchTo("MainMenu", "Gameplay");
    // The receiver object is still in scope here; it is the scene unload that ended its
    // registration, not its destructor.
    EXPECT_FALSE(menu.IsRegistered());
    EXPECT_EQ(registry_.Count(name), 0u);

    // Created after the unload under the same event name, so the next push must reach this one and
    // not the menu's.
    SocketEventReceiver<ChatPush> match(SocketResponseGameEventType::RoomChat,
                                        [&](const ChatPush& push) { matchHeard.push_back(push.text); });
    const std::string after = ChatText("after");
    registry_.Raise(name, &after);
    EXPECT_EQ(menuHeard, std::vector<std::string>{"before"});
    EXPECT_EQ(matchHeard, std::vector<std::string>{"after"});
}

// Writes down the calls by name, so a test can check both which method ran and that it ran once.
class CountingListener : public IInternetConnectionCallbacks {
public:
    void OnInternetConnected() override { calls.push_back("connected"); }
    void OnInternetDisconnected() override { calls.push_back("disconnected"); }
    void OnError() override { calls.push_back("error"); }
    void OnClose() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// Two events, connection and reconnection, lead to the same listener call. The list is cleared
// before each raise so that a row sees its own call alone.
TEST_F(SocketHandlerTest, ConnectionBridgeForwardsEachEventUntilTheSceneUnloads) {
    const std::pair<const char*, const char*> cases[] = {
        {SocketEvents::Connection, "connected"},
        {SocketEvents::Reconnection, "connected"},
        {SocketEvents::Error, "error"},
        {SocketEvents::SocketClosed, "close"},
        {SocketEvents::Disconnection, "disconnected"},
    };
    CountingListener listener;
    {
        InternetHandler handler({}, {}, listener);
        for (const auto& [event, call] : cases) {
            listener.calls.clear();
            registry_.Raise(event);
            EXPECT_EQ(listener.calls, std::vector<std::string>{call}) << event;
        }
        SwitchTo("MainMenu", "Gameplay");
        listener.calls.clear();
        // The handler still exists, but after the scene change no event may reach the listener.
        for (const auto& [event, call] : cases) registry_.Raise(event);
        EXPECT_TRUE(listener.calls.empty());
    }
    // Runs after the handler has been destroyed, so neither the unload nor the destructor may
    // leave a callback registered.
    for (const auto& [event, call] : cases) EXPECT_EQ(registry_.Count(event), 0u) << event;
}

}  // namespace
}  // namespace Zorvik::Networking

/*
 * Provides the shared ground for lobby tests. FakeSocket handles the socket manager's class-wide
 * events in place of a connection, and LobbyTest runs an engine whose "Init" scene holds popups
 * and a REST manager that talks to a scripted HTTP server. A test class derives from LobbyTest,
 * adds its content with LoadScene, scripts the replies and then runs frames until the result it
 * waits for is there. Socket pushes reach their callbacks inside the call to Push, while REST
 * answers need both real time and frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "gameplay/MatchState.h"
#include "lobby/LobbyProgress.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"
#include "ui/PageStacker.h"
#include "ui/PopupBuilders.h"
#include "wallet/WalletData.h"

namespace Zorvik::Testing {

// Stands in for the WebSocket manager: keeps the registered push callbacks and the emitted requests.
class FakeSocket {
public:
    using Manager = Networking::WSSocketManager;

    FakeSocket() {
        // The order is AddEvent, RemoveEvent, Emit. The destructor takes the tokens by index, so
        // both places must change together. The handlers capture this, hence the deleted copy
        // operations.
        tokens_ = {Manager::AddEvent.Add(
                       [this](const std::string& name, const Networking::SocketCallback& callback) {
                           callbacks[name].push_back(callback);
                       }),
                   Manager::RemoveEvent.Add(
                       [this](const std::string& name, const Networking::SocketCallback& callback) {
                           auto& list = callbacks[name];
                           // Drops every entry equal to the callback, so one removal also undoes a
                           // double registration. For an unknown name the list is created empty
                           // and nothing is erased.
                           list.erase(std::remove(list.begin(), list.end(), callback), list.end());
                       }),
                   Manager::Emit.Add([this](const std::string& name, Networking::SocketParameters&) {
                       // Only the name is kept; the parameters of the request are not recorded.
                       emitted.push_back(name);
                   })};
    }
    // The events outlive this object, so its handlers have to be taken off them.
    ~FakeSocket() {
        Manager::AddEvent.Remove(tokens_[0]);
        Manager::RemoveEvent.Remove(tokens_[1]);
        Manager::Emit.Remove(tokens_[2]);
    }
    FakeSocket(const FakeSocket&) = delete;
    FakeSocket& operator=(const FakeSocket&) = delete;

    // Delivers a push of this event type with `data` to every callback registered under its name.
    void Push(Networking::SocketResponseGameEventType type, const nlohmann::json& data) const {
        const std::string name = Networking::EventTypeName(type);
        // The same envelope for each push: the name selects the callbacks, and the numeric type
        // and the payload sit under socketData.
        const std::string text =
            nlohmann::json{{"event_name", name},
                           {"socketData", {{"eventType", static_cast<int>(type)}, {"data", data}}}}
                .dump();
        const auto it = callbacks.find(name);
        // A push that nobody registered for is dropped without an error.
        if (it == callbacks.end()) return;
        // Walks a copy, because a callback may register or unregister others while it runs, which
        // would invalidate iterators into the stored list.
        for (const Networking::SocketCallback& callback : std::vector<Networking::SocketCallback>(it->second))
            (*callback)(nullptr, nullptr, &text);
    }

    std::map<std::string, std::vector<Networking::SocketCallback>> callbacks;
    // In the order sent, growing until a test clears it.
    std::vector<std::string> emitted;

private:
    std::vector<Engine::EventToken> tokens_;
};

// An engine with "Init" (popups and a REST manager pointed at a scripted server) and a content scene
// built by the test.
class LobbyTest : public testing::Test {
    // Declared first, so it is destroyed after the engine and everything else in the fixture.
    Engine::Log log_;

protected:
    using Reply = ScriptedHttpServer::Reply;

    // The log and the prefs become current before the scene is built, and "Init" is loaded last.
    // Its builder fills overlays_ and restManager_, so a derived constructor can use both straight
    // away.
    LobbyTest() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        match_.session = &session_;
        lobbyProgress_.hasCheckedForceUpdate = true;
        lobbyProgress_.homeScreenReported = true;
        session_.loginData = std::make_shared<Core::LoginData>("u1", "token");
        // Answers whatever a test did not script, such as the wallet reload that follows an
        // accepted join.
        server_.SetDefaultReply({200, R"({"responseCode":100001,"data":{}})"});
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            overlays_ = UI::BuildPersistentPopups(scene);
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            rest->session = &session_;
            restManager_ = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, overlays_);
            // Both settings point to the scripted server, so its log sees the requests whichever
            // of the two is used.
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
        });
        engine_.Scenes().LoadScene("Init");
    }
    // Scenes go first, while the log and the prefs are still in place for components being torn
    // down. The current pointers are cleared afterwards, since the objects behind them die with
    // the fixture.
    ~LobbyTest() override {
        engine_.Scenes().UnloadAll();
        UI::PageStacker::Refresh();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    Engine::Scene* LoadScene(const char* name, std::function<void(Engine::Scene&)> build) {
        engine_.Scenes().RegisterScene(name, std::move(build));
        Engine::Scene* scene = engine_.Scenes().LoadScene(name);
        // Two frames let the new components run before the test looks at them.
        Frames(2);
        return scene;
    }

    // Passes engine time only. Next to no real time goes by, so an HTTP answer needs one of the
    // waits below.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60);
    }
    // Frames until the condition holds, bounded by a generous deadline.
    template <class Condition>
    void PumpUntil(Condition done) {
        // Measured in real time. When the 20 seconds run out this simply returns, so the caller
        // has to check the outcome itself.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(1.0 / 60);
            std::this_thread::yield();
        }
    }
    // Frames until the server has seen that many requests, then a few more for their answers.
    void PumpUntilRequests(std::size_t count) {
        // The count is the total since the fixture was made, over all paths; to wait for a further
        // request, pass the present count plus one.
        PumpUntil([&] { return server_.RequestCount() >= count; });
        // The server has seen the request at this point, but its reply must still travel back and
        // be handled in a frame.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }
    // The requests whose first line names this method path.
    std::size_t RequestsTo(const std::string& path) const {
        // Looks no further than the first line break, so a header or a body that mentions the path
        // is not counted.
        std::size_t count = 0;
        for (const std::string& request : server_.Requests())
            if (request.substr(0, request.find("\r\n")).find(path) != std::string::npos) ++count;
        return count;
    }
    // Gives the first match with its headers and body, or an empty string when there is none.
    std::string RequestTo(const std::string& path) const {
        for (const std::string& request : server_.Requests())
            if (request.substr(0, request.find("\r\n")).find(path) != std::string::npos) return request;
        return {};
    }

    ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Core::PlayerSettings playerSettings_;
    Wallet::WalletData wallet_;
    Lobby::LobbyProgress lobbyProgress_;
    Core::Session session_;
    // The popups of "Init".
    UI::Overlays overlays_;
    // The REST manager of "Init", handed to what the test builds.
    Engine::Ref<Networking::RestApiManager> restManager_;
    Account::SignInForm signIn_;
    GamePlay::MatchState match_;
    // What the home page would own: the join pieces raise the registration's events on it.
    Lobby::TournamentJoinEvents joinEvents_;
    // Declared last and so destroyed first, while the server, the session and the match state its
    // components refer to still exist.
    Engine::Engine engine_;
};

}  // namespace Zorvik::Testing

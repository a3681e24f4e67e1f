#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/SignInForm.h"
#include "core/DeploymentSettings.h"
#include "core/LoginData.h"
#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/MatchState.h"
#include "net/RestApiManager.h"
#include "net/TournamentData.h"
#include "net/WSSocketManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/Registration.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedSocketServer.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Testing {

inline constexpr const char* MatchToken = "tok-match-5e6f";
inline constexpr const char* LocalUserId = "u1";

// A whole push as the server frames it.
inline std::string MatchPushText(int eventType, const nlohmann::json& data) {
    return nlohmann::json{{"event_name", "match"}, {"socketData", {{"eventType", eventType}, {"data", data}}}}
        .dump();
}

// A signed-in client with its socket open to a scripted server and a REST manager on a scripted HTTP
// server, both on loopback. The session record is reset around each test; the match state is the test's own.
class MatchSocketFixture : public testing::Test {
protected:
    static constexpr double Dt = 1.0 / 60;
    // Pushed after a batch: once the client has heard it, every push before it has been dispatched.
    static constexpr int MarkerType = 99;

    MatchSocketFixture() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        match_.session = &session_;
        RegisterIn(match_, RegisteredTournament);
        session_.loginData = std::make_shared<Core::LoginData>(LocalUserId, MatchToken);
    }

    ~MatchSocketFixture() override {
        engine_.Scenes().UnloadAll();
        Core::DeploymentSettings::SetCurrent(nullptr);
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    void SetUp() override {
        ASSERT_TRUE(socketServer_.Start());
        settings_.server.socketUrl = socketServer_.Url();
        Core::DeploymentSettings::SetCurrent(&settings_);
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            overlays_ = UI::BuildPersistentPopups(scene);
            socket_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
            socket_->session = &session_;
            rest_ = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            rest_->session = &session_;
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest_, overlays_);
            rest_->mobileServerSettings.apiUrl = httpServer_.BaseUrl();
        });
        engine_.Scenes().LoadScene("Init");
        marker_ =
            Networking::MakeSocketCallback([this](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                                  const std::string*) { ++markers_; });
        Networking::WSSocketManager::AddEvent.Invoke(Networking::EventTypeName(MarkerType), marker_);
        Networking::WSSocketManager::Connect.Invoke();
        ASSERT_TRUE(RunUntil([this] { return socket_->IsConnected(); })) << "the socket did not open";
    }

    // Frames on the manual clock until `done`; the real-time limit only keeps a broken exchange from
    // hanging the run. Frames of no time wait for the network without letting the game clock run on by
    // however many frames a fast build fits into the round trip.
    bool RunUntil(const std::function<bool()>& done, double frameSeconds = Dt) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_.Frame(frameSeconds);
            std::this_thread::yield();
        }
        return true;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine_.Frame(Dt);
    }

    // Pushes the texts and waits until the client has dispatched all of them.
    void Deliver(const std::vector<std::string>& pushes) {
        for (const std::string& text : pushes) socketServer_.Push(text);
        const int expected = markers_ + 1;
        socketServer_.Push(MatchPushText(MarkerType, nlohmann::json::object()));
        ASSERT_TRUE(RunUntil([&] { return markers_ >= expected; }, 0)) << "the pushes did not arrive";
    }
    void Deliver(int eventType, const nlohmann::json& data) { Deliver({MatchPushText(eventType, data)}); }

    // The requests the server received, as JSON, once `count` have come.
    std::vector<nlohmann::ordered_json> Requests(std::size_t count) {
        EXPECT_TRUE(RunUntil([&] { return socketServer_.Messages().size() >= count; }))
            << "only " << socketServer_.Messages().size() << " of " << count << " requests arrived";
        std::vector<nlohmann::ordered_json> requests;
        for (const std::string& text : socketServer_.Messages())
            requests.push_back(nlohmann::ordered_json::parse(text, nullptr, false));
        return requests;
    }

    int LinesContaining(std::string_view part) const {
        int count = 0;
        for (const std::string& line : logLines_) count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> logLines_;
    Engine::Prefs prefs_;
    Core::PlayerSettings playerSettings_;
    Account::SignInForm signIn_;
    Core::Session session_;
    // The match the listeners of a test play from; fresh for each test.
    GamePlay::MatchState match_;
    ScriptedSocketServer socketServer_;
    ScriptedHttpServer httpServer_;
    Core::DeploymentSettings settings_;
    Engine::Engine engine_;
    UI::Overlays overlays_;
    Networking::WSSocketManager* socket_ = nullptr;
    Networking::RestApiManager* rest_ = nullptr;

private:
    Engine::Log log_;
    Networking::SocketCallback marker_;
    int markers_ = 0;
};

}  // namespace Zorvik::Testing

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "account/LoginHandler.h"
#include "account/LoginScreenController.h"
#include "account/LoginServices.h"
#include "account/LogoutPanel.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "platform/GoogleSignIn.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/IdleSocket.h"
#include "support/RecordingEventLog.h"
#include "support/SceneContext.h"
#include "support/ScriptedHttpServer.h"
#include "support/ShippedAssets.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Testing {

class ScriptedGoogle : public Platform::GoogleSignIn {
public:
    Platform::SignInResult next{
        Platform::SignInStatus::Success, {"g-7", "a@b.in", "Asha", "id.token.sig"}, {}};

    void SignIn(std::function<void(const Platform::SignInResult&)> done) override { done(next); }
    void SignOut() override {}
};

// The "Init" scene (popups, REST client against a scripted server, an idle WebSocket manager) and the
// real "MainMenu" scene on the manual clock.
class SignInFixture : public testing::Test {
    Engine::Log log_;
    Testing::ShippedAssets assets_;

protected:
    static constexpr const char* TokenAnswer =
        R"({"responseCode":100001,"data":{"user_id":"42","user_name":"Guest","access_token":"tok-42","is_new_user":false}})";
    static constexpr const char* OkAnswer = R"({"responseCode":100001,"responseMessage":"done","data":{}})";

    SignInFixture() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        ResetSession();
        Account::LoginServices::SetGoogle(&google_);
        connectToken_ = Networking::WSSocketManager::Connect.Add([this] { ++connects_; });
        closeToken_ = Networking::WSSocketManager::Close.Add([this] { ++closes_; });
        server_.SetDefaultReply({200, TokenAnswer});
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            context_.overlays = UI::BuildPersistentPopups(scene);
            context_.signIn.overlays = context_.overlays;
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            rest->session = &context_.session;
            context_.rest = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, context_.overlays);
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
            socket_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
            socket_->session = &context_.session;
            socket_->socketFactory = [] { return std::make_unique<IdleSocket>(); };
        });
        engine_.Scenes().RegisterScene("MainMenu",
                                       Testing::WithContext(Scenes::BuildMainMenuScene, context_));
        engine_.Scenes().LoadScene("Init");
    }
    ~SignInFixture() override {
        engine_.Scenes().UnloadAll();
        ResetSession();
        Account::LoginServices::SetGoogle(nullptr);
        Networking::WSSocketManager::Connect.Remove(connectToken_);
        Networking::WSSocketManager::Close.Remove(closeToken_);
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    void ResetSession() {
        context_.session.loginData.reset();
        context_.signIn.currentLoginHandler.reset();
        context_.session.isLoggedIn = false;
        context_.signIn.isSilentLogin = false;
        context_.lobbyProgress.hasCheckedForceUpdate = false;
        context_.match.isRoomRejoin = false;
        context_.signIn.isSceneReload = false;
        context_.signIn.referCode.clear();
        context_.signIn.mobileNumber.clear();
        context_.signIn.otpState = Core::OTPState::None;
        context_.signIn.isDataSync = false;
        context_.signIn.linkType = 0;
    }

    // The terms were accepted and a language chosen: the main menu goes straight to the login page.
    static void AcceptFirstPages() {
        Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
        Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::LANGUAGE, 1);
    }

    // Back to a fresh install whose terms and language were already chosen, with no scene loaded.
    void FreshInstall() {
        engine_.Scenes().UnloadAll();
        Core::SecuredPlayerPrefs::DeleteAll();
        ResetSession();
        context_.lobbyProgress = {};
        AcceptFirstPages();
    }

    // From "Init" through the guest sign-in to the lobby; false when the lobby does not show.
    bool StartAsGuest() {
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        Tap("MainMenu/LoginPage/GuestLoginButton");
        return PumpUntil([this] { return Shown("MainMenu/HomeScreen"); });
    }

    // Loads the main menu and lets its start-up check and what follows run.
    void StartMainMenu() {
        const std::size_t before = server_.RequestCount();
        engine_.Scenes().LoadScene("MainMenu");
        PumpUntilRequests(before + 1);
    }

    // Frames until the condition holds; the deadline only keeps a broken exchange from hanging the run.
    template <class Condition>
    bool PumpUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(1.0 / 60);
            std::this_thread::yield();
        }
        return done();
    }
    void PumpFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(1.0 / 60);
            std::this_thread::yield();
        }
    }
    // Frames until the server has seen that many requests, then enough more for their answers.
    void PumpUntilRequests(std::size_t count) {
        PumpUntil([&] { return server_.RequestCount() >= count; });
        PumpFrames(30);
    }

    Engine::GameObject* At(const std::string& path) { return engine_.Scenes().FindByPath(path); }
    // The loaded main menu's login page and account panel, as its builder made them; null without one.
    Account::LoginScreenController* LoginPage() {
        Engine::GameObject* root = At("MainMenu/LoginPage");
        return root ? root->GetComponent<Account::LoginScreenController>() : nullptr;
    }
    Account::LogoutPanel* LogoutPanel() {
        Engine::GameObject* root = At("MainMenu/LogoutPanel");
        return root ? root->GetComponent<Account::LogoutPanel>() : nullptr;
    }
    bool Shown(const std::string& path) {
        Engine::GameObject* object = At(path);
        return object && object->ActiveInHierarchy();
    }
    // Taps the button at path the way the player would: only a shown and interactable one answers. A page
    // still on its way (an answer not yet in) gets the frames it needs first.
    void Tap(const std::string& path) {
        PumpUntil([&] {
            const Engine::Button* button = Shown(path) ? At(path)->GetComponent<Engine::Button>() : nullptr;
            return button && button->interactable;
        });
        Engine::GameObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path;
        auto* button = object->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->interactable) << path;
        button->OnClick.Invoke();
    }

    static std::string RequestLine(const std::string& request) {
        return request.substr(0, request.find("\r\n"));
    }
    // The request's own fields: the body up to the standard parameters the REST client appends.
    static std::string Fields(const std::string& request) {
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        return body.substr(0, body.find("session_id="));
    }
    // The requests to a method path, in order.
    std::vector<std::string> RequestsTo(const std::string& path) const {
        std::vector<std::string> found;
        for (const std::string& request : server_.Requests())
            if (RequestLine(request).find("/api/" + path + "?") != std::string::npos)
                found.push_back(request);
        return found;
    }

    // Before the engine: the scenes' last events still find it.
    RecordedAnalytics analytics_;
    Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Scenes::GameContext context_;
    Engine::Engine engine_;
    ScriptedGoogle google_;
    Networking::WSSocketManager* socket_ = nullptr;
    int connects_ = 0;
    int closes_ = 0;

private:
    Engine::EventToken connectToken_{}, closeToken_{};
};

}  // namespace Zorvik::Testing

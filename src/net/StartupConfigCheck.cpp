#include "net/StartupConfigCheck.h"

#include "core/LoadingScreen.h"
#include "core/PlayerData.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::Networking {

namespace {

UI::LoadingScreen::LoadingScreen* Loading() { return UI::LoadingScreen::LoadingScreen::Instance(); }

}  // namespace

StartupConfigCheck::StartupConfigCheck() = default;
StartupConfigCheck::~StartupConfigCheck() = default;

void StartupConfigCheck::Start() {
    forceUpdate_ = std::make_unique<Handlers::ForceUpdateEventHandler>();
    internet_ = std::make_unique<InternetHandler>(*this);
    retryToken_ = UI::LoadingScreen::LoadingScreen::retryRequested.Add([this] { CheckForForceUpdate(); });
    startupToken_ = Utility::ServerErrorScreen::startupCheckRequested.Add([this] { CheckForForceUpdate(); });
    CheckForForceUpdate();
}

void StartupConfigCheck::OnDestroy() {
    if (retryToken_) UI::LoadingScreen::LoadingScreen::retryRequested.Remove(*retryToken_);
    if (startupToken_) Utility::ServerErrorScreen::startupCheckRequested.Remove(*startupToken_);
    retryToken_.reset();
    startupToken_.reset();
    internet_.reset();
}

void StartupConfigCheck::CheckForForceUpdate() {
    if (inFlight_ || Common::PlayerData::Instance().hasCheckedForceUpdate || !forceUpdate_) return;
    inFlight_ = true;
    if (auto* loading = Loading()) loading->On();
    // The answer may come after this component is gone with its scene.
    const Engine::Ref<StartupConfigCheck> self(this);
    forceUpdate_->RequestForceUpdate(
        [self](const Data::ForceUpdateEventData& data) {
            if (self) self->OnPassed(data);
        },
        [self](const Data::ForceUpdateEventData& data) {
            if (self) self->OnFailed(data);
        });
}

void StartupConfigCheck::OnPassed(const Data::ForceUpdateEventData& data) {
    inFlight_ = false;
    Common::PlayerData::Instance().hasCheckedForceUpdate = true;
    // The splash stays: the page that comes next decides when it goes.
    Engine::Log::Info("Startup check passed, server version ", data.android_build_version);
    checkPassed.Invoke(data);
}

void StartupConfigCheck::OnFailed(const Data::ForceUpdateEventData& data) {
    inFlight_ = false;
    // The overlay stays: a server error has shown its popup, and a lost connection is reported by the
    // ping monitor, whose connection popup starts this check again once the server answers.
    Engine::Log::Warning("Startup check failed: ", data.infoMessage);
}

void StartupConfigCheck::OnInternetConnected() {
    if (auto* loading = Loading()) loading->Off();
}

void StartupConfigCheck::OnInternetDisconnected() {
    Engine::Log::Info("MainMenuManager, OnInternetDisconnected");
}

void StartupConfigCheck::OnError() { Engine::Log::Info("MainMenuManager, OnError"); }

void StartupConfigCheck::OnClose() { Engine::Log::Info("MainMenuManager, OnClose"); }

}  // namespace Zorvik::Networking

#pragma once

#include <functional>
#include <string>

#include "account/SignInForm.h"
#include "audio/AudioManager.h"
#include "core/BuildConfig.h"
#include "core/PlayerSettings.h"
#include "core/SceneSwitcher.h"
#include "core/Session.h"
#include "engine/Object.h"
#include "gameplay/MatchState.h"
#include "l10n/Localizer.h"
#include "lobby/LobbyProgress.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "platform/Reachability.h"
#include "ui/Overlays.h"
#include "wallet/WalletData.h"

namespace Zorvik::Scenes {

// The records and services of a running client, built once by the application and handed by the scene
// builders to the components that need them. Outlives every scene.
struct GameContext {
    GameContext() { match.session = &session; }
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    Core::PlayerSettings settings;
    Core::Session session;
    Account::SignInForm signIn;
    Wallet::WalletData wallet;
    Lobby::LobbyProgress lobbyProgress;
    GamePlay::MatchState match;
    // Announces the app's opening; made by the init scene's builder.
    Engine::Ref<Core::BuildConfig> buildConfig;
    // The platform's report of the network, handed by the application; none counts as reachable.
    Platform::Reachability* reachability = nullptr;
    // The run's one socket, made by the init scene's builder.
    Engine::Ref<Networking::WSSocketManager> socket;
    // The run's REST requests, made by the init scene's builder; handed to the handlers' owners.
    Engine::Ref<Networking::RestApiManager> rest;
    // Opens a web address in the device's browser, and the store listing; set by the application.
    std::function<void(const std::string&)> openUrl;
    std::string storeUrl;
    // Shows an interstitial through the init scene's ads manager; set by the application.
    std::function<void()> showInterstitialAd;
    // The popups and the busy overlay of "Init", made by its builder.
    UI::Overlays overlays;
    // The run's texts in the player's language, made by the init scene's builder.
    Engine::Ref<Localization::Localizer> localizer;
    // The run's music and effects, made by the init scene's builder.
    Engine::Ref<Audio::AudioManager> audio;
    // Switches the content scene, made by the init scene's builder.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    // The device's vibration, set by the application; the match's seat panels ask for it.
    std::function<void()> vibrate;
    // The app's version as the device reports it; empty, the lobby's own stands.
    std::string appVersion;
};

}  // namespace Zorvik::Scenes

#pragma once

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "gameplay/MatchState.h"
#include "lobby/LobbyProgress.h"
#include "wallet/WalletData.h"

namespace Zorvik::Scenes {

// The records of a running client, built once by the application and handed by the scene builders
// to the components that need them. Outlives every scene.
struct GameContext {
    Common::PlayerSettings settings;
    Account::SignInForm signIn;
    Wallet::WalletData wallet;
    MainMenu::LobbyProgress lobbyProgress;
    GamePlay::MatchState match;
};

}  // namespace Zorvik::Scenes

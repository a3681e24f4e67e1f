#pragma once

#include "engine/Object.h"
#include "engine/Scene.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "ui/Overlays.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {
class JoinLeagueConfirmationPopup;
class MatchStartController;
class TournamentRegistration;
struct TournamentJoinEvents;

// What the scene's builder hands on.
struct JoinPages {
    JoinLeagueConfirmationPopup* confirmation = nullptr;
    TournamentRegistration* registration = nullptr;
    MatchStartController* matchStart = nullptr;
};

// The registration and match-start pieces of "MainMenu", each a hidden popup under its own root:
//   JoinLeagueConfirmationPopup, LowWalletBalancePopup, CancelTournamentPopup, CanceledTournamentPopup,
//   TournamentCancelledPanel (each <root>/Popup/Panel/{Ribbon/Title, Text, ConfirmButton, ...}),
//   MatchMakingBanner/Banner/{Title, Status, Fee, WaitingDots}, and the controllers
//   TournamentRegistration and MatchStartController, which looks for a room to rejoin when `socket`
//   comes back; the popup and the registration raise `joinEvents`. `rest` sends their requests.
JoinPages BuildJoinPages(Engine::Scene& scene, GamePlay::MatchState& match, const UI::Overlays& overlays,
                         Engine::Ref<Audio::AudioManager> audio, TournamentJoinEvents& joinEvents,
                         const Engine::Ref<Networking::WSSocketManager>& socket,
                         const Engine::Ref<Networking::RestApiManager>& rest);

}  // namespace Zorvik::Lobby

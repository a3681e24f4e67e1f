#pragma once

#include <functional>
#include <memory>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"
#include "net/RestApiManager.h"
#include "ui/LoadingScreen.h"
#include "ui/Page.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Networking {
struct TournamentList;
}  // namespace Zorvik::Networking
namespace Zorvik::Lobby {
class MainMenuManager;
class TournamentJoinEventHandler;
struct TournamentJoinEvents;

// Asks the player to confirm the entry fee of a tournament, then registers through "tournament/join".
// The card's join button calls Open; the result reaches the card's callback (true: registered).
//   MainMenu/JoinLeagueConfirmationPopup/Popup/Panel/{Ribbon/Title, Text, EntryFee/{Caption, Amount},
//     ToPay/{Caption, Amount}, ConfirmButton, BackButton}
class JoinLeagueConfirmationPopup : public UI::Page {
public:
    using ResultCallback = std::function<void(bool joined)>;

    static constexpr const char* TitleEnglish = "JOIN TOURNAMENT";
    static constexpr const char* TitleHindi = "टूर्नामेंट में शामिल हों";
    static constexpr const char* QuestionEnglish = "The entry fee will be paid from your wallet.";
    static constexpr const char* QuestionHindi = "प्रवेश शुल्क आपके वॉलेट से दिया जाएगा।";
    static constexpr const char* EntryFeeEnglish = "Entry Fee";
    static constexpr const char* EntryFeeHindi = "प्रवेश शुल्क";
    static constexpr const char* ToPayEnglish = "To Pay";
    static constexpr const char* ToPayHindi = "भुगतान राशि";
    static constexpr const char* JoinEnglish = "JOIN";
    static constexpr const char* JoinHindi = "शामिल हों";
    static constexpr const char* BackEnglish = "BACK";
    static constexpr const char* BackHindi = "वापस";

    Engine::Ref<Engine::Button> joinButton;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Label> entryFeeText;
    Engine::Ref<Engine::Label> toPayAmountText;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> question;
    Engine::Ref<Engine::Label> entryFeeCaption;
    Engine::Ref<Engine::Label> toPayCaption;
    Engine::Ref<Engine::Label> joinLabel;
    Engine::Ref<Engine::Label> backLabel;
    // Plays the failure sound when a join is refused.
    Engine::Ref<Audio::AudioManager> audio;
    // Sends the registration; set by its builder.
    Engine::Ref<Networking::RestApiManager> rest;
    // The busy overlay shown while the join is on its way.
    Engine::Ref<UI::LoadingScreen> loading;
    std::shared_ptr<Networking::TournamentList> tournamentItemData;
    ResultCallback tournamentJoinedAction;
    std::unique_ptr<TournamentJoinEventHandler> tournamentJoinEventData;
    // Reloads the user data after a join; set by the scene's builder.
    Engine::Ref<MainMenuManager> mainMenu;

    JoinLeagueConfirmationPopup(GamePlay::MatchState& match, TournamentJoinEvents& joinEvents);
    ~JoinLeagueConfirmationPopup() override;

    // The card's entry point: opens the popup, announces that a join has begun and keeps the
    // tournament.
    void Open(const Networking::TournamentList& tournament, ResultCallback onResult);

    // Keeps the tournament and the callback and shows the fee on both labels.
    void SetData(const Networking::TournamentList& tournament, ResultCallback onResult);
    void OnClick_JoinLeagueButton();
    void OnClick_BackButton();

    void OnPageOpened() override;
    void OnPageClosed() override;

protected:
    void Awake() override;

private:
    void OnJoinSucceeded(const std::shared_ptr<Networking::TournamentList>& tournament,
                         const ResultCallback& onResult);
    void OnJoinFailed(const std::shared_ptr<Networking::TournamentList>& tournament,
                      const ResultCallback& onResult, int responseCode);

    // Set while the join itself closes the popup, which is then no withdrawal from joining.
    bool joining_ = false;
    GamePlay::MatchState& match_;
    TournamentJoinEvents& joinEvents_;
    Localization::CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::Lobby

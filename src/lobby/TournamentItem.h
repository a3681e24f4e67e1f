#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "net/TournamentData.h"
#include "net/handlers/GameSocketEventsManager.h"

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {
class JoinLeagueConfirmationPopup;
class TournamentRegistration;
struct TournamentJoinEvents;

// One tournament card of the lobby list: ribbon, prize pool and split, registered count, the
// registration countdown and the join button, kept live by the count and cancellation pushes.
class TournamentItem : public Engine::Component {
public:
    enum class ButtonState { Orange, Grey, Red };

    TournamentItem(GamePlay::MatchState& match, TournamentJoinEvents& joinEvents)
        : match_(match), joinEvents_(joinEvents) {}

    // The button object's name per state: only a card open to join offers a "JoinButton".
    static constexpr const char* JoinButtonName = "JoinButton";
    static constexpr const char* CancelButtonName = "CancelButton";
    static constexpr const char* BlockedButtonName = "BlockedButton";
    // The prize split's height with four ranks and with two.
    static constexpr float SplitHeightFour = 150;
    static constexpr float SplitHeightTwo = 85;

    // A press that opens the join confirmation, and one on the joined card that offers to cancel.
    Engine::Event<TournamentItem&> OnJoinRequested;
    Engine::Event<TournamentItem&> OnCancelRequested;

    Engine::Ref<Engine::GameObject> twoRibbon;
    Engine::Ref<Engine::GameObject> fourRibbon;
    Engine::Ref<Engine::Label> twoPlayerCountLabel;
    Engine::Ref<Engine::Label> fourPlayerCountLabel;
    Engine::Ref<Engine::Label> prizeLabel;
    Engine::Ref<Engine::Label> playersJoinedLabel;
    Engine::Ref<Engine::Label> timerLabel;
    Engine::Ref<Engine::Label> entryFeeText;
    Engine::Ref<Engine::GameObject> bgRectTransform;
    Engine::Ref<Engine::GameObject> subPanel;
    Engine::Ref<Engine::GameObject> dropArrow;
    Engine::Ref<Engine::GameObject> lastTwoPlayerPrizePot;
    Engine::Ref<Engine::Label> playerOneValue;
    Engine::Ref<Engine::Label> playerTwoValue;
    Engine::Ref<Engine::Label> playerThreeValue;
    Engine::Ref<Engine::Label> playerFourValue;
    Engine::Ref<Engine::Image> entryBtnImage;
    Engine::Ref<Engine::Button> entryButton;
    Engine::SpritePtr orangeButtonSprite;
    Engine::SpritePtr redButtonSprite;
    Engine::SpritePtr greyButtonSprite;
    Engine::Ref<Engine::Label> playingCount;
    Engine::Ref<Engine::Label> joinedText;
    Engine::Ref<Engine::GameObject> entryFee;
    // What the button opens: the join confirmation, or the joined card's withdrawal.
    Engine::Ref<JoinLeagueConfirmationPopup> joinPopup;
    Engine::Ref<TournamentRegistration> registration;

    int entryAmount = 0;
    Networking::TournamentList tournamentData;
    // The user is registered in some tournament, so this card's join is off.
    bool isTournamentJoined = false;
    // Seconds left in the window, handed over when the user joins.
    float remainingTime = 0;

    void SetData(const Networking::TournamentList& data, std::int64_t joinedId);
    int getEntryAmount() const { return entryAmount; }
    void OnClick_JoinButton();
    void OnDropDownClicked();
    // The join popup's answer for this card.
    void OnTournamentItemDataUpdated(bool joined);

    ButtonState State() const { return state_; }
    std::int64_t TournamentId() const { return tournamentData.tournament_id; }

    // "{minutes:00}:{seconds:00}".
    static std::string FormatCountdown(int seconds);
    // Rupee amounts as the cards and wallet show them: at most two decimals, no trailing zeros.
    static std::string FormatAmount(double amount);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowKind(const Networking::TournamentList& data);
    void ShowRegistered(int count);
    void SetSplitHeight(float height);
    void ShowPlaying(const Networking::TournamentList& data);
    void SetButtonState(ButtonState state);
    void StartCountdown(int seconds);
    Engine::Routine Countdown(int seconds);
    void OnDataUpdate(const nlohmann::json& data);
    void OnCancelled(const nlohmann::json& data);
    void OnTournamentJoined(std::int64_t id);

    ButtonState state_ = ButtonState::Orange;
    Engine::RoutineId timer_ = 0;
    std::unique_ptr<Networking::GameSocketEventsManager> gameSocketEventsManager_;
    std::vector<std::function<void()>> unsubscribe_;
    GamePlay::MatchState& match_;
    TournamentJoinEvents& joinEvents_;
};

// A card under parent, for the tournament joining of `match`, raising and following `joinEvents`:
//   TournamentItem/{Main/{FourRibbon/Label, TwoRibbon/Label, Timer/Label, PrizeCaption, Prize,
//   EntryFee, Joined, JoinButton/EntryFeeText, PlayersJoined, PlayingCount, PrizeSplitButton/Arrow},
//   SubPanel/{RankOne, RankTwo, LastTwo/{RankThree, RankFour}}}
TournamentItem* BuildTournamentItem(Engine::GameObject* parent, GamePlay::MatchState& match,
                                    TournamentJoinEvents& joinEvents);

}  // namespace Zorvik::Lobby

#pragma once

#include "core/SceneSwitcher.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {

class PublisherEvent;
struct MatchState;

// The match's side menu: the two guides, leave game and back; a debug dice input for testers, shown
// only where the server honours a chosen value.
class SideMenuGameplayScreenController : public UI::Page {
public:
    explicit SideMenuGameplayScreenController(MatchState& match) : match_(match) {}
    Engine::Ref<Engine::Button> boosterGuideButton;
    Engine::Ref<Engine::Button> pointsGuideButton;
    Engine::Ref<Engine::Button> leaveGameButton;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::GameObject> debugDice;
    Engine::Ref<Engine::InputField> debugDiceInput;

    // The server honours a chosen dice value in this match; the match controller sets it.
    bool debugDiceAllowed = false;
    // The typed number for the local house's magic dice; the match controller answers it.
    Engine::Event<int> OnMagicDiceValueEntered;

    void OnPageOpened() override;
    void OnPageClosed() override;
    void Close();
    void OnLeaveGameClicked();
    void OnDebugDiceSubmitted(const std::string& text);

protected:
    void Awake() override;

private:
    void Unwire();

    Engine::EventToken boosterToken_ = 0;
    Engine::EventToken pointsToken_ = 0;
    Engine::EventToken leaveToken_ = 0;
    Engine::EventToken backToken_ = 0;
    Engine::EventToken submitToken_ = 0;
    MatchState& match_;
};

// "Leave the match?" with yes and no.
class LeaveGamePopup : public UI::Page {
public:
    Engine::Ref<Engine::Button> yesButton;
    Engine::Ref<Engine::Button> noButton;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Label> pointsText;
    // The match's hub, asked to leave on yes.
    Engine::Ref<PublisherEvent> events;

    void OnPageOpened() override;
    void OnPageClosed() override;
    void Close();
    void OnYesClicked();

private:
    void Unwire();

    Engine::EventToken yesToken_ = 0;
    Engine::EventToken noToken_ = 0;
    Engine::EventToken backToken_ = 0;
};

// The local player was removed from the room: a note and a quit button back to the lobby.
class SkippedThreeChancesPanel : public UI::Page {
public:
    explicit SkippedThreeChancesPanel(MatchState& match) : match_(match) {}
    Engine::Ref<Engine::Button> quitButton;
    // Takes the player back to the lobby; none in a test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    // The local player's score, for the drop-off report; the controller keeps it current.
    int localScore = 0;

    void OnPageOpened() override;
    void OnQuitClicked();

protected:
    void Awake() override;
    void Start() override;
    // The back key quits as the quit button does: the in-match overlay is closed under this page.
    void Update() override;
    void OnDestroy() override;

private:
    MatchState& match_;
};

}  // namespace Zorvik::GamePlay

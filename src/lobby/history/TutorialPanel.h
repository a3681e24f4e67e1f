#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "l10n/CharReplacerHindi.h"
#include "ui/Overlays.h"
#include "ui/Page.h"

namespace Zorvik::Lobby {

// A paged tutorial: next, previous and finish buttons, or a horizontal swipe, move between its pages.
class TutorialPanel : public UI::Page {
public:
    static constexpr int PageCount = 3;
    // A horizontal drag longer than this turns the page.
    static constexpr float SwipeThreshold = 25;

    // Every step of a tutorial: (completed, page). Completed is false when the tutorial was dropped.
    Engine::Event<bool, int> OnTutorialStep;

    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> previousButton;
    Engine::Ref<Engine::Button> finishButton;
    std::vector<Engine::Ref<Engine::GameObject>> tutorialPanels;
    // The page indicator, one dot per page.
    std::vector<Engine::Ref<Engine::Image>> indicators;
    int currentTutorial = 1;
    Engine::SpritePtr activeSprite;
    Engine::SpritePtr disabledSprite;
    int tutorialPanelsCount = 0;
    Engine::Vec2 currentMousePos;
    Engine::Vec2 lastMousePos;
    Engine::Vec2 distancePos;
    bool connectionDropped = false;
    bool tutorialStarted = false;
    // The tutorial waits while one of these popups shows.
    UI::Overlays overlays;

    void OnPageOpened() override;
    void OnNextBtnClick();
    void OnPreviousBtnClick();
    void OnFinishBtnClick();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPage(int page);
    void Step(bool completed, int page);
    void ReadSwipe();
    bool ErrorPopupShown() const;

    bool pointerDown_ = false;
};

// The tournament tutorial new players see once.
class TournamentTutorial : public TutorialPanel {
public:
    struct PageLabels {
        Engine::Ref<Engine::Label> title;
        Engine::Ref<Engine::Label> text;
    };
    // Per page, filled in the player's language each time the tutorial opens.
    std::vector<PageLabels> pageLabels;
    Engine::Ref<Engine::Label> previousLabel;
    Engine::Ref<Engine::Label> nextLabel;
    Engine::Ref<Engine::Label> finishLabel;

    // Opens the tutorial unless it was shown before on this device; the flag is stored once it opened.
    // True when it opened.
    static bool ShowOnce();
    void OnPageOpened() override;

protected:
    void Awake() override;

private:
    Localization::CharReplacerHindi charReplacer_;
};

// MainMenu/TournamentTutorial/Panel/{Card, Pages/{Page1, Page2, Page3}, Indicator/{Dot1, Dot2, Dot3},
//   PreviousButton, NextButton, FinishButton}, hidden.
TournamentTutorial* BuildTournamentTutorial(Engine::Scene& scene);

}  // namespace Zorvik::Lobby

#include "lobby/history/TutorialPanel.h"

#include <algorithm>
#include <string>

#include "analytics/AnalyticsEventsManager.h"
#include "art/BoardArt.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Lifecycle.h"
#include "engine/SpriteFactory.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/join/JoinArt.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

void SetShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void TutorialPanel::Awake() {
    BindClick(nextButton, this, &TutorialPanel::OnNextBtnClick);
    BindClick(previousButton, this, &TutorialPanel::OnPreviousBtnClick);
    BindClick(finishButton, this, &TutorialPanel::OnFinishBtnClick);
}

void TutorialPanel::OnPageOpened() {
    currentTutorial = 1;
    SetShown(nextButton, true);
    SetShown(previousButton, false);
    SetShown(finishButton, false);
    for (std::size_t i = 0; i < tutorialPanels.size(); ++i)
        if (tutorialPanels[i]) tutorialPanels[i]->SetActive(i == 0);
    ShowPage(1);
    connectionDropped = true;
    tutorialStarted = true;
    pointerDown_ = false;
    distancePos = {};
    Page::OnPageOpened();
}

void TutorialPanel::ShowPage(int page) {
    page = std::clamp(page, 1, PageCount);
    const auto pageObject = [this](int number) -> Engine::GameObject* {
        const auto index = static_cast<std::size_t>(number - 1);
        return index < tutorialPanels.size() ? tutorialPanels[index].Get() : nullptr;
    };
    if (Engine::GameObject* shown = pageObject(currentTutorial)) shown->SetActive(false);
    currentTutorial = page;
    if (Engine::GameObject* shown = pageObject(currentTutorial)) shown->SetActive(true);
    SetShown(finishButton, currentTutorial == PageCount);
    SetShown(previousButton, currentTutorial != 1);
    SetShown(nextButton, currentTutorial != PageCount);
    for (std::size_t i = 0; i < indicators.size(); ++i)
        if (indicators[i])
            indicators[i]->sprite =
                static_cast<int>(i) + 1 == currentTutorial ? activeSprite : disabledSprite;
}

void TutorialPanel::Step(bool completed, int page) {
    Analytics::AnalyticsEventsManager::TriggerTutorialEvent(completed, page);
    OnTutorialStep.Invoke(completed, page);
}

void TutorialPanel::OnNextBtnClick() {
    if (currentTutorial >= PageCount) return;
    ShowPage(currentTutorial + 1);
    Step(true, currentTutorial - 1);
}

void TutorialPanel::OnPreviousBtnClick() {
    if (currentTutorial <= 1) return;
    ShowPage(currentTutorial - 1);
}

void TutorialPanel::OnFinishBtnClick() {
    UI::PageStacker::RemovePage(this);
    connectionDropped = false;
    tutorialStarted = false;
    Step(true, currentTutorial);
}

void TutorialPanel::OnDestroy() {
    if (tutorialStarted && connectionDropped) Step(false, currentTutorial);
}

bool TutorialPanel::ErrorPopupShown() const {
    if (overlays.popup && overlays.popup->IsShowing()) return true;
    const auto& screen = overlays.serverError;
    return screen && (screen->IsErrorShowing() || screen->IsInternetPopupShowing());
}

void TutorialPanel::Update() {
    tutorialPanelsCount = static_cast<int>(tutorialPanels.size());
    const Engine::GameObject* root = PanelRoot();
    if (!root || !root->ActiveInHierarchy() || !tutorialStarted || ErrorPopupShown()) return;
    ReadSwipe();
}

void TutorialPanel::ReadSwipe() {
    using Type = Engine::PointerEvent::Type;
    for (const Engine::PointerEvent& event : Engine::Engine::Current().GetInput().FramePointerEvents()) {
        if (event.type == Type::Down) {
            pointerDown_ = true;
            lastMousePos = event.position;
            currentMousePos = event.position;
            distancePos = {};
            continue;
        }
        if (!pointerDown_ || (event.type != Type::Move && event.type != Type::Up)) continue;
        currentMousePos = event.position;
        distancePos = lastMousePos - currentMousePos;
        if (event.type != Type::Up) continue;
        pointerDown_ = false;
        if (distancePos.x > SwipeThreshold && currentTutorial < PageCount) {
            ShowPage(currentTutorial + 1);
            Step(true, currentTutorial - 1);
        } else if (distancePos.x < -SwipeThreshold && currentTutorial > 1) {
            ShowPage(currentTutorial - 1);
            Step(true, currentTutorial - 1);
        }
        distancePos = {};
    }
}

bool TournamentTutorial::ShowOnce() {
    using Core::PlayerPrefsConstants;
    if (Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE)) return false;
    auto* tutorial = UI::UIFactory::Get<TournamentTutorial>();
    if (!tutorial) return false;
    UI::PageStacker::AddPage(tutorial);
    if (!tutorial->IsActive()) return false;
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE, 1);
    return true;
}

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ImageShape;
using Engine::Vec2;
using Localization::LocalizationConstants;

constexpr Vec2 PanelSize{640, 980};
constexpr int TutorialSortingOrder = 60;

struct PageText {
    const char* titleEnglish;
    const char* titleHindi;
    const char* bodyEnglish;
    const char* bodyHindi;
};

constexpr PageText Pages[TutorialPanel::PageCount] = {
    {"Pick a tournament", "टूर्नामेंट चुनें",
     "Every card shows the entry fee, the prize pool and how many players win.",
     "हर कार्ड पर प्रवेश शुल्क, इनाम राशि और जीतने वाले खिलाड़ियों की संख्या दिखती है।"},
    {"Join and wait", "शामिल हों और इंतज़ार करें",
     "Pay the entry fee to join. When the registration closes you are seated with your opponents.",
     "शामिल होने के लिए प्रवेश शुल्क दें। पंजीकरण बंद होते ही आपको विरोधियों के साथ बैठाया जाएगा।"},
    {"Play and win", "खेलें और जीतें", "Roll the die, race your tokens home and win your share of the prize pool.",
     "पासा फेंकें, अपनी गोटियाँ घर पहुँचाएँ और इनाम राशि में अपना हिस्सा जीतें।"},
};

struct ButtonText {
    const char* english;
    const char* hindi;
};
constexpr ButtonText PreviousText{"BACK", "पीछे"};
constexpr ButtonText NextText{"NEXT", "आगे"};
constexpr ButtonText FinishText{"LET'S PLAY", "चलो खेलें"};

Engine::Label* AddLabel(GameObject* parent, const char* name, Vec2 size, Vec2 offset, float fontSize,
                        Color color, bool bold) {
    Engine::Label* label = UI::AddText(parent, name, "", size, offset, fontSize, color, bold);
    label->autoSize = true;
    label->minFontSize = fontSize * 0.6f;
    return label;
}

// A tournament card in miniature: fee, prize and a join button.
void DrawCardArt(GameObject* art) {
    for (int i = 0; i < 2; ++i) {
        const float y = -70.f + 150.f * static_cast<float>(i);
        Engine::Image* card = UI::AddDecor(art, "Card" + std::to_string(i + 1), {460, 124}, {0, y},
                                           Color::Rgb(0xfdfbff), ImageShape::RoundedRect, 24);
        card->borderColor = i == 0 ? UI::Gold : Color::Rgb(0xd9ccff);
        card->borderWidth = i == 0 ? 5 : 2;
        Engine::Label* prize =
            UI::AddText(art, "Prize" + std::to_string(i + 1), i == 0 ? "<sprite=0> 90" : "<sprite=0> 36",
                        {200, 50}, {-110, y - 20}, 36, UI::Ink, true);
        UseRupeeSprite(*prize);
        UI::AddText(art, "Players" + std::to_string(i + 1), i == 0 ? "4 Players" : "2 Players", {200, 36},
                    {-110, y + 28}, 24, UI::Body, false);
        UI::AddDecor(art, "Join" + std::to_string(i + 1), {140, 60}, {140, y}, UI::Green,
                     ImageShape::RoundedRect, 30);
        UI::AddText(art, "JoinText" + std::to_string(i + 1), "JOIN", {120, 44}, {140, y}, 28, Color::White(),
                    true);
    }
}

// Four players around a board, one of them the player.
void DrawSeatsArt(GameObject* art) {
    Art::BuildBoardEmblem(art, "Board", 210, {0, 0});
    const Color houses[] = {Art::RedHouse, Art::GreenHouse, Art::YellowHouse, Art::BlueHouse};
    const Vec2 seats[] = {{-190, -120}, {190, -120}, {190, 120}, {-190, 120}};
    for (int i = 0; i < 4; ++i) {
        Engine::Image* ring = UI::AddDecor(art, "Seat" + std::to_string(i + 1), {104, 104}, seats[i],
                                           Color::Rgb(0xfdfbff), ImageShape::Circle);
        ring->borderColor = houses[i];
        ring->borderWidth = 6;
        Art::BuildPawn(art, ("Pawn" + std::to_string(i + 1)).c_str(), houses[i], 70, seats[i]);
    }
}

// A trophy between a pile of coins and the die.
void DrawPrizeArt(GameObject* art) {
    UI::AddDecor(art, "Glow", {320, 320}, {0, -10}, Color::Rgb(0xffe8a3, 0.6f), ImageShape::Circle);
    for (const float side : {-1.f, 1.f}) {
        Engine::Image* handle = UI::AddDecor(art, side < 0 ? "HandleLeft" : "HandleRight", {78, 78},
                                             {side * 78, -78}, Color::Clear(), ImageShape::Circle);
        handle->borderColor = UI::GoldEdge;
        handle->borderWidth = 13;
    }
    UI::AddDecor(art, "Bowl", {168, 168}, {0, -84}, UI::Gold, ImageShape::Circle);
    UI::AddDecor(art, "BowlTop", {168, 84}, {0, -126}, UI::Gold, ImageShape::Rect);
    UI::AddDecor(art, "Rim", {196, 24}, {0, -168}, Color::Rgb(0xffe08a), ImageShape::RoundedRect, 12);
    UI::AddDecor(art, "Stem", {34, 56}, {0, 26}, UI::GoldEdge, ImageShape::Rect);
    UI::AddDecor(art, "Knot", {70, 22}, {0, 6}, UI::Gold, ImageShape::RoundedRect, 11);
    UI::AddDecor(art, "Plinth", {120, 26}, {0, 64}, UI::Gold, ImageShape::RoundedRect, 8);
    UI::AddDecor(art, "Base", {170, 34}, {0, 94}, UI::GoldEdge, ImageShape::RoundedRect, 10);
    Engine::Image* star = UI::AddDecor(art, "Star", {72, 72}, {0, -100}, Color::White(), ImageShape::Rect);
    star->sprite = Engine::SpriteFactory::Star(72, Color::White());
    for (int i = 0; i < 3; ++i) {
        Engine::Image* coin =
            UI::AddDecor(art, "Coin" + std::to_string(i + 1), {72, 72},
                         {-200.f + 34.f * static_cast<float>(i), 90.f - 22.f * static_cast<float>(i)},
                         Color::White(), ImageShape::Rect);
        coin->sprite = RupeeSprite();
    }
    Art::BuildDie(art, "Die", 92, {195, 70}, 14, 6);
}

GameObject* BuildPage(TournamentTutorial& tutorial, GameObject* pages, int index,
                      void (*drawArt)(GameObject*)) {
    GameObject* page = GameObject::Create("Page" + std::to_string(index + 1), pages);
    page->Rect().Stretch();
    GameObject* art = GameObject::Create("Art", page);
    art->Rect().Center({560, 420}, {0, -190});
    drawArt(art);
    tutorial.pageLabels.push_back({AddLabel(page, "Title", {560, 64}, {0, 100}, 46, UI::Ink, true),
                                   AddLabel(page, "Text", {540, 150}, {0, 200}, 30, UI::Body, false)});
    return page;
}

}  // namespace

void TournamentTutorial::Awake() {
    TutorialPanel::Awake();
    charReplacer_.LoadAttributes();
}

void TournamentTutorial::OnPageOpened() {
    const auto put = [this](const Engine::Ref<Engine::Label>& label, const char* english, const char* hindi) {
        if (label) label->SetText(charReplacer_.UpdateHindiText(LocalizationConstants::Pick(english, hindi)));
    };
    for (std::size_t i = 0; i < pageLabels.size() && i < std::size(Pages); ++i) {
        put(pageLabels[i].title, Pages[i].titleEnglish, Pages[i].titleHindi);
        put(pageLabels[i].text, Pages[i].bodyEnglish, Pages[i].bodyHindi);
    }
    put(previousLabel, PreviousText.english, PreviousText.hindi);
    put(nextLabel, NextText.english, NextText.hindi);
    put(finishLabel, FinishText.english, FinishText.hindi);
    TutorialPanel::OnPageOpened();
}

TournamentTutorial* BuildTournamentTutorial(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    GameObject* root = scene.CreateRoot("TournamentTutorial");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = TutorialSortingOrder;
    auto* tutorial = root->AddComponent<TournamentTutorial>();

    GameObject* panel = GameObject::Create("Panel", root);
    panel->Rect().Stretch();
    panel->AddComponent<Engine::Image>()->color = Color::Rgb(0x07021a, 0.78f);
    Engine::Image* card =
        UI::AddDecor(panel, "Card", PanelSize, {}, Color::Rgb(0xfdfbff), ImageShape::RoundedRect, 40);
    card->borderColor = UI::Gold;
    card->borderWidth = 5;
    card->raycastTarget = true;

    GameObject* pages = GameObject::Create("Pages", panel);
    pages->Rect().Center(PanelSize);
    void (*const arts[])(GameObject*) = {DrawCardArt, DrawSeatsArt, DrawPrizeArt};
    for (int i = 0; i < TutorialPanel::PageCount; ++i)
        tutorial->tutorialPanels.emplace_back(BuildPage(*tutorial, pages, i, arts[i]));

    tutorial->activeSprite = Engine::SpriteFactory::Circle(24, UI::Gold, "TutorialDotActive");
    tutorial->disabledSprite = Engine::SpriteFactory::Circle(24, Color::Rgb(0xd9ccff), "TutorialDotDisabled");
    GameObject* indicator = GameObject::Create("Indicator", panel);
    indicator->Rect().Center({120, 24}, {0, 318});
    for (int i = 0; i < TutorialPanel::PageCount; ++i) {
        Engine::Image* dot =
            UI::AddDecor(indicator, "Dot" + std::to_string(i + 1), {24, 24},
                         {-40.f + 40.f * static_cast<float>(i), 0}, Color::White(), ImageShape::Rect);
        tutorial->indicators.emplace_back(dot);
    }

    constexpr float ButtonY = 396;
    constexpr Vec2 size{240, 92};
    UI::CustomButton* previous =
        UI::BuildButton(panel, "PreviousButton", "", UI::Blue, {-140, ButtonY}, size);
    UI::CustomButton* next = UI::BuildButton(panel, "NextButton", "", UI::Green, {140, ButtonY}, size);
    UI::CustomButton* finish = UI::BuildButton(panel, "FinishButton", "", UI::Green, {140, ButtonY}, size);
    tutorial->previousButton = previous;
    tutorial->nextButton = next;
    tutorial->finishButton = finish;
    tutorial->previousLabel = UI::Caption(*previous);
    tutorial->nextLabel = UI::Caption(*next);
    tutorial->finishLabel = UI::Caption(*finish);
    tutorial->panelRoot = panel;
    panel->SetActive(false);
    return tutorial;
}

}  // namespace Zorvik::Lobby

/*
 * Tells a player about the starting cash bonus in a popup page. BuildBonusPage lays the page out
 * and hands it its labels and button; ShowOnce later gets the page from the UI factory, fills in
 * the amount and puts it on the page stack. Opening sets the texts for the language in use, and
 * the back button takes the page off the stack.
 */
#include "lobby/BonusPage.h"

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/TournamentItem.h"
#include "lobby/join/JoinArt.h"
#include "ui/BindClick.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Core::PlayerPrefsConstants;
using Localization::LocalizationConstants;

// Over the lobby and the tournament tutorial, under the popups.
constexpr int BonusSortingOrder = 65;

}  // namespace

bool BonusPage::ShowOnce(double cashBonus) {
    if (Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_BONUS_SCREEN) != 0) return false;
    auto* page = UI::UIFactory::Get<BonusPage>();
    if (!page) return false;
    // The amount goes in before the page is stacked, so the page opens with it.
    page->SetBonus(cashBonus);
    UI::PageStacker::AddPage(page);
    // A page that did not become active leaves the flag unset, so a later call can try again.
    if (!page->IsActive()) return false;
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_BONUS_SCREEN, 1);
    return true;
}

void BonusPage::Awake() {
    // OnPageOpened passes its texts through this replacer, so the attributes are loaded first.
    charReplacer_.LoadAttributes();
    UI::BindClick(backButton, this, &BonusPage::OnBackClicked);
}

void BonusPage::SetBonus(double cashBonus) {
    // 85.5 gives "<sprite=0> 85.5"; the tag stands for the rupee sprite that the builder gives
    // this label.
    if (bonusText) bonusText->SetText("<sprite=0> " + TournamentItem::FormatAmount(cashBonus));
}

void BonusPage::OnPageOpened() {
    // The texts are picked at each opening, so a language switched in between shows the next time.
    const auto put = [this](const Engine::Ref<Engine::Label>& label, const char* english, const char* hindi) {
        if (label) label->SetText(charReplacer_.UpdateHindiText(LocalizationConstants::Pick(english, hindi)));
    };
    put(title, TitleEnglish, TitleHindi);
    put(text, TextEnglish, TextHindi);
    put(backLabel, LocalizationConstants::OKAY_ENGLISH, LocalizationConstants::OKAY_HINDI);
    Page::OnPageOpened();
}

void BonusPage::OnBackClicked() { UI::PageStacker::RemovePage(this); }

BonusPage* BuildBonusPage(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    Engine::GameObject* root = scene.CreateRoot("BonusPage");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = BonusSortingOrder;
    auto* page = root->AddComponent<BonusPage>();
    const UI::Frame frame = UI::BuildFrame(root, "Popup");
    frame.text->gameObject()->Rect().Center({520, 60}, {0, 40});
    Engine::GameObject* bonus = Engine::GameObject::Create("Bonus", frame.panel);
    bonus->Rect().Center({520, 90}, {0, -50});
    auto* amount = bonus->AddComponent<Engine::Label>();
    amount->fontSize = 64;
    amount->bold = true;
    amount->color = UI::GoldEdge;
    UseRupeeSprite(*amount);
    // The English caption is a start value that OnPageOpened replaces.
    UI::CustomButton* back =
        UI::BuildButton(frame.panel, "BackButton", LocalizationConstants::OKAY_ENGLISH, UI::Green, {0, 150});
    page->panelRoot = frame.root;
    page->title = frame.title;
    page->text = frame.text;
    page->bonusText = amount;
    page->backButton = Engine::Ref<Engine::Button>(back);
    page->backLabel = UI::Caption(*back);
    return page;
}

}  // namespace Zorvik::Lobby

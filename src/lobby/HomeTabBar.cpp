/*
 * Builds two pieces of the lobby's home screen in code: the bar along the bottom with its two
 * tabs, and the round help button. BuildTab makes the part both tabs share, and BuildHomeTabBar
 * then draws each icon out of small coloured shapes inside the tab's Icon holder. Taps on the
 * refer tab and on the help button go to the HomeScreen passed in.
 */
#include "lobby/HomeTabBar.h"

#include "account/AccountArt.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "lobby/HomeScreen.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ImageShape;

const Color Lilac = Color::Rgb(0xc9b8ff);

// A tab with an icon holder (Icon) and its caption (Label); the selected one sits on a gold glow.
GameObject* BuildTab(GameObject* bar, const char* name, const char* key, float x, bool selected) {
    GameObject* tab = GameObject::Create(name, bar);
    tab->Rect().Anchor({0.5f, 0.5f}, {340, 96}, {x, 0});
    auto* face = tab->AddComponent<Engine::Image>();
    face->shape = ImageShape::RoundedRect;
    face->cornerRadius = 28;
    face->color = selected ? Color::Rgb(0xffc83d, 0.18f) : Color::Clear();
    // The face of an unselected tab is fully clear, so it has to be a raycast target to catch taps
    // over the whole 340 by 96 area.
    face->raycastTarget = true;
    tab->AddComponent<UI::CustomButton>();
    // Created before the label, because BuildHomeTabBar finds the icon holder as Child(0).
    GameObject::Create("Icon", tab)->Rect().Center({44, 44}, {-90, 0});
    Engine::Label* label =
        UI::AddText(tab, "Label", "", {230, 50}, {36, 0}, 30, selected ? UI::Gold : Lilac, true);
    Account::Localize(label, key);
    return tab;
}

}  // namespace

void BuildHomeTabBar(GameObject* root, HomeScreen& page) {
    GameObject* bar = GameObject::Create("TabBar", root);
    bar->Rect().Anchor({0.5f, 1}, {720, HomeTabBarHeight});
    auto* face = bar->AddComponent<Engine::Image>();
    face->color = Color::Rgb(0x2a1466);
    face->raycastTarget = true;
    // y grows downwards: with a height of 112 the centre is at -56 + 2 = -54, so the 4 unit strip
    // covers -56 to -52, just inside the top edge.
    UI::AddDecor(bar, "Edge", {720, 4}, {0, -HomeTabBarHeight / 2 + 2}, Color::Rgb(0xffc83d, 0.5f));

    // A trophy for the tournaments.
    GameObject* homeIcon = BuildTab(bar, "HomeTab", "TAB_TOURNAMENTS", -180, true)->Child(0);
    UI::AddDecor(homeIcon, "Cup", {34, 26}, {0, -6}, UI::Gold, ImageShape::RoundedRect, 10);
    UI::AddDecor(homeIcon, "Stem", {8, 12}, {0, 12}, UI::Gold);
    UI::AddDecor(homeIcon, "Base", {26, 6}, {0, 19}, UI::Gold, ImageShape::RoundedRect, 3);

    // A gift for inviting friends.
    GameObject* refer = BuildTab(bar, "ReferTab", "TAB_REFER", 180, false);
    GameObject* referIcon = refer->Child(0);
    UI::AddDecor(referIcon, "Box", {32, 22}, {0, 8}, Lilac, ImageShape::RoundedRect, 4);
    UI::AddDecor(referIcon, "Lid", {38, 10}, {0, -8}, Lilac, ImageShape::RoundedRect, 3);
    // Painted in the bar's own colour and 34 high, so it reads as a gap through box and lid; added
    // last to lie over both.
    UI::AddDecor(referIcon, "Ribbon", {6, 34}, {0, 3}, Color::Rgb(0x2a1466));
    UI::BindClick(Engine::Ref<Engine::Button>(refer->GetComponent<UI::CustomButton>()), &page,
                  &HomeScreen::OnReferTabClicked);
}

void BuildHelpButton(GameObject* root, HomeScreen& page) {
    GameObject* button = GameObject::Create("HelpButton", root);
    button->Rect().Anchor({1, 0}, {64, 64}, {-130, 164});
    auto* face = button->AddComponent<Engine::Image>();
    face->shape = ImageShape::Circle;
    face->color = Color::Rgb(0xffffff, 0.14f);
    face->borderColor = Color::Rgb(0xffffff, 0.35f);
    face->borderWidth = 2;
    auto* press = button->AddComponent<UI::CustomButton>();
    UI::AddText(button, "Glyph", "?", {60, 60}, {}, 36, Color::White(), true);
    UI::BindClick(Engine::Ref<Engine::Button>(press), &page, &HomeScreen::OnHelpButtonClicked);
}

}  // namespace Zorvik::Lobby

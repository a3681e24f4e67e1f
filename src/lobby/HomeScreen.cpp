#include "lobby/HomeScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "ui/PopupArt.h"

namespace Zorvik::MainMenu {

namespace {

constexpr int HomeSortingOrder = 10;

Engine::Label* Text(Engine::GameObject* parent, const char* name, Engine::Vec2 size, Engine::Vec2 offset,
                    float fontSize, Engine::Color color, bool bold) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* label = object->AddComponent<Engine::Label>();
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    return label;
}

Engine::GameObject* Card(Engine::GameObject* parent, const char* name, Engine::Vec2 size, Engine::Vec2 offset,
                         Engine::Color color) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* image = object->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 28;
    image->color = color;
    return object;
}

Engine::Label* Figure(Engine::GameObject* wallet, const char* name, const char* caption, float x) {
    Engine::GameObject* tile = Card(wallet, name, {190, 150}, {x, 40}, Engine::Color::Rgb(0x2a1466));
    Text(tile, "Caption", {180, 40}, {0, -35}, 26, Engine::Color::Rgb(0xc9b8ff), false)->SetText(caption);
    return Text(tile, "Amount", {180, 50}, {0, 20}, 34, UI::PopupArt::Gold, true);
}

}  // namespace

std::string HomeScreen::Rupees(double amount) {
    const long long paise = std::llround(amount * 100);
    const long long whole = paise / 100;
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    char cents[8];
    std::snprintf(cents, sizeof cents, ".%02lld", (paise < 0 ? -paise : paise) % 100);
    return std::string(paise < 0 ? "-" : "") + "\u20b9" + digits + cents;
}

void HomeScreen::Refresh() {
    const Common::PlayerData& player = Common::PlayerData::Instance();
    const auto& wallet = player.walletPlayerData;
    if (playerName) playerName->SetText(player.playerDetail.user_name);
    if (walletTotal) walletTotal->SetText(Rupees(wallet.GetAmount()));
    if (deposit) deposit->SetText(Rupees(wallet.amount_added));
    if (winnings) winnings->SetText(Rupees(wallet.total_winnings));
    if (bonus) bonus->SetText(Rupees(wallet.cash_bonus));
}

void HomeScreen::OnPageOpened() {
    Refresh();
    Page::OnPageOpened();
}

HomeScreen* BuildHomeScreen(Engine::Scene& scene) {
    Engine::GameObject* root = scene.CreateRoot("HomeScreen");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = HomeSortingOrder;
    auto* page = root->AddComponent<HomeScreen>();

    Engine::GameObject* backdrop = Engine::GameObject::Create("Backdrop", root);
    backdrop->Rect().Stretch();
    backdrop->AddComponent<Engine::Image>()->color = Engine::Color::Rgb(0x1d0f52);

    Engine::GameObject* header = Card(root, "Header", {660, 200}, {0, -480}, Engine::Color::Rgb(0x3b1782));
    page->playerName = Engine::Ref<Engine::Label>(
        Text(header, "PlayerName", {600, 60}, {0, -40}, 44, Engine::Color::White(), true));
    Text(header, "Caption", {600, 40}, {0, 15}, 26, Engine::Color::Rgb(0xc9b8ff), false)
        ->SetText("Wallet balance");
    page->walletTotal = Engine::Ref<Engine::Label>(
        Text(header, "WalletTotal", {600, 60}, {0, 60}, 48, UI::PopupArt::Gold, true));

    Engine::GameObject* wallet = Card(root, "Wallet", {660, 240}, {0, -230}, Engine::Color::Rgb(0x160a3d));
    page->deposit = Engine::Ref<Engine::Label>(Figure(wallet, "Deposit", "Deposit", -215));
    page->winnings = Engine::Ref<Engine::Label>(Figure(wallet, "Winnings", "Winnings", 0));
    page->bonus = Engine::Ref<Engine::Label>(Figure(wallet, "Bonus", "Bonus", 215));

    Text(root, "ComingSoon", {600, 60}, {0, 120}, 32, Engine::Color::Rgb(0xc9b8ff), false)
        ->SetText("Tournaments are on their way");
    root->SetActive(false);
    return page;
}

}  // namespace Zorvik::MainMenu

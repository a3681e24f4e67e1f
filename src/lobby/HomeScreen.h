#pragma once

#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::MainMenu {

// The lobby's first page until the tournament list arrives: the player's name and wallet.
//   MainMenu/HomeScreen/{Header/{PlayerName, WalletTotal}, Wallet/{Deposit, Winnings, Bonus}}
class HomeScreen : public Utility::Page {
public:
    Engine::Ref<Engine::Label> playerName;
    Engine::Ref<Engine::Label> walletTotal;
    Engine::Ref<Engine::Label> deposit;
    Engine::Ref<Engine::Label> winnings;
    Engine::Ref<Engine::Label> bonus;

    // Copies the figures of the signed-in player.
    void Refresh();
    void OnPageOpened() override;

    // "₹1,234.50" style money text.
    static std::string Rupees(double amount);
};

HomeScreen* BuildHomeScreen(Engine::Scene& scene);

}  // namespace Zorvik::MainMenu

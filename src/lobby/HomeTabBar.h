#pragma once

#include "engine/GameObject.h"

namespace Zorvik::Lobby {

class HomeScreen;

// The lobby's bottom bar: the tournament list (this page) and the invite page.
//   HomeScreen/TabBar/{HomeTab/{Icon, Label}, ReferTab/{Icon, Label}}
// and the tutorial's help button beside the filter: HomeScreen/HelpButton.
inline constexpr float HomeTabBarHeight = 112;
void BuildHomeTabBar(Engine::GameObject* root, HomeScreen& page);
void BuildHelpButton(Engine::GameObject* root, HomeScreen& page);

}  // namespace Zorvik::Lobby

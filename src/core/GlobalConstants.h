#pragma once

#include <string_view>

namespace Zorvik::Core {

// Fixed names and values shared across the client. The deployment links (store, website, support,
// dynamic links, sign-in client id) are settings: Core::DeploymentSettings::Current().
struct GlobalConstants {
    static constexpr std::string_view INIT_SCENE_NAME = "Init";
    static constexpr std::string_view MAIN_MENU_SCENE_NAME = "MainMenu";
    static constexpr std::string_view GAMEPLAY_SCENE_NAME = "Gameplay";

    static constexpr int MAX_PANEL_CAPACITY = 20;
    static constexpr int minConnectionTimeout = 4;
    // Analytics value for a success.
    static constexpr std::string_view NoError = "No Error";
    static constexpr std::string_view Production = "production";
    static constexpr std::string_view Development = "development";
    static constexpr std::string_view isLoggedIn = "isLoggedIn";
    static constexpr std::string_view SixThreeTimesRolled = "3 times six, turn skipped.";

    // The audio source paused while the app is in the background.
    static constexpr std::string_view GENERALAUDIOSOURCENAME = "General";
};

}  // namespace Zorvik::Core

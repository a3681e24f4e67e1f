#pragma once

#include "core/Enums.h"

namespace Zorvik::Core {

// The player's choices and switches for this visit, read by audio, language and the match. What must
// survive a restart is also stored in the secured preferences by whoever changes it. Main thread only.
struct PlayerSettings {
    Language selectedLanguage = Language::None;
    bool isSfxOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;
    // As the user data gives it: 1 when the server may send notifications.
    int notificationsEnabled = 0;
    int notificationSeen = 0;
};

}  // namespace Zorvik::Core

#include "account/ResendCountdown.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Time.h"
#include "l10n/CharReplacerHindi.h"
#include "l10n/LocalizationConstants.h"
#include "l10n/Localizer.h"

namespace Zorvik::Account {

using Localization::LocalizationConstants;

std::string ResendCountdown::Text(int seconds) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", seconds < 0 ? 0 : seconds);
    if (!Localization::Localizer::IsHindi())
        return std::string(LocalizationConstants::IN_ENGLISH) + " " + digits + " " +
               LocalizationConstants::SEC_ENGLISH;
    const std::string hindi =
        std::string(digits) + " " + LocalizationConstants::SEC_HINDI + " " + LocalizationConstants::IN_HINDI;
    return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(hindi);
}

void ResendCountdown::Restart() {
    Stop();
    timer_ = StartRoutine(Run());
}

void ResendCountdown::Stop() {
    if (timer_) StopRoutine(*timer_);
    timer_.reset();
}

Engine::Routine ResendCountdown::Run() {
    if (resendButton) resendButton->interactable = false;
    if (resendTime) resendTime->gameObject()->SetActive(true);
    remaining_ = Seconds;
    while (remaining_ > 0) {
        if (resendTime) resendTime->SetText(Text(remaining_));
        const double waitStart = Engine::Time::realtimeSinceStartup();
        co_await Engine::RealSeconds{1};
        // Seconds no frame saw (the app was in the background) make the wait overrun; they passed too.
        // The clock sums frame times, so whole seconds can come out a hair short: the margin keeps them.
        const double overrun = Engine::Time::realtimeSinceStartup() - waitStart - 1;
        remaining_ -= 1 + static_cast<int>(overrun + 1e-6);
    }
    remaining_ = 0;
    if (resendTime) resendTime->gameObject()->SetActive(false);
    if (resendButton) resendButton->interactable = true;
    timer_.reset();
}

}  // namespace Zorvik::Account

#pragma once

#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Zorvik::Account {

// The wait before a new one-time code may be asked for, shared by the sign-in code popup and the
// wallet's code page: the resend button unlocks after a minute of real time, time spent in the
// background included. Lives on the page's object, so it runs while the page does.
class ResendCountdown : public Engine::Component {
public:
    static constexpr int Seconds = 60;

    Engine::Ref<Engine::Button> resendButton;
    Engine::Ref<Engine::Label> resendTime;

    // "in 05 sec", or its Hindi order.
    static std::string Text(int seconds);

    void Restart();
    void Stop();
    int Remaining() const { return remaining_; }

private:
    Engine::Routine Run();

    int remaining_ = 0;
    std::optional<Engine::RoutineId> timer_;
};

}  // namespace Zorvik::Account

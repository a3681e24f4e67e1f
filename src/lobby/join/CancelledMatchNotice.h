#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Lobby {

// Tells the player that the server lost their match unfinished and refunded its entry fee: a
// cancellation push naming a room. Lives on "Init", since the word comes when the socket reconnects,
// while the match scene is still up.
class CancelledMatchNotice : public Engine::Component {
public:
    static constexpr const char* TitleEnglish = "MATCH CANCELLED";
    static constexpr const char* TitleHindi = "मैच रद्द";
    static constexpr const char* MessageEnglish =
        "Your match could not be finished and has been cancelled. Your entry fee has been refunded.";
    static constexpr const char* MessageHindi =
        "आपका मैच पूरा नहीं हो सका और रद्द कर दिया गया है। आपका प्रवेश शुल्क वापस कर दिया गया है।";

    // Where the notice shows; none, and it is only logged.
    Engine::Ref<UI::GenericPopup> popup;

    // Whether a cancellation push is about a lost match rather than a registration.
    static bool NamesLostMatch(const nlohmann::json& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Networking::GameSocketEventsManager> socketEvents_;
};

}  // namespace Zorvik::Lobby

/*
 * Turns a cancellation push that names a room into a log line and, when a popup is set, a notice
 * in the player's language.
 */
#include "lobby/join/CancelledMatchNotice.h"

#include "core/JsonFields.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "net/TournamentData.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Lobby {

// A push that fails to decode, or whose room_id is 0, gives false, so the handler in Awake drops
// it.
bool CancelledMatchNotice::NamesLostMatch(const nlohmann::json& data) {
    const auto cancel = Core::DecodeRecord<Networking::TournamentData>(data);
    return cancel && cancel->room_id != 0;
}

void CancelledMatchNotice::Awake() {
    socketEvents_ = std::make_unique<Networking::GameSocketEventsManager>();
    socketEvents_->TournamentCancelled.Add([this](const nlohmann::json& data) {
        if (!NamesLostMatch(data)) return;
        Engine::Log::Info("MATCH CANCELLED AND REFUNDED");
        if (!popup) return;
        using Localization::LocalizationConstants;
        popup->ActivatePopup(LocalizationConstants::Pick(TitleEnglish, TitleHindi),
                             LocalizationConstants::Pick(MessageEnglish, MessageHindi));
    });
}

// The handler captures this, so its subscription goes with the component.
void CancelledMatchNotice::OnDestroy() { socketEvents_.reset(); }

}  // namespace Zorvik::Lobby

#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"

namespace Zorvik::GamePlay {
struct MatchState;
}  // namespace Zorvik::GamePlay

namespace Zorvik::Lobby {

// The waiting state of a registered player on the home page: which tournament, and the time left
// in its registration window, then that the opponents are being found.
class MatchMakingBanner : public Engine::Component {
public:
    explicit MatchMakingBanner(GamePlay::MatchState& match) : match_(match) {}

    static constexpr const char* WaitingEnglish = "Waiting for players";
    static constexpr const char* WaitingHindi = "खिलाड़ियों का इंतज़ार";
    static constexpr const char* StartsInEnglish = "Match starts in ";
    static constexpr const char* StartsInHindi = "मैच शुरू होगा ";
    static constexpr const char* FindingEnglish = "Finding your opponents…";
    static constexpr const char* FindingHindi = "आपके विरोधी ढूँढे जा रहे हैं…";

    Engine::Ref<Engine::GameObject> banner;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> status;
    Engine::Ref<Engine::Label> fee;

    // "mm:ss" of whole seconds, rounded up so that 00:00 shows only when the window has closed.
    static std::string Clock(float seconds);

protected:
    void Update() override;

private:
    bool ShouldShow() const;
    void Refresh();
    GamePlay::MatchState& match_;
};

}  // namespace Zorvik::Lobby

#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::GamePlay {
class GamePlaySocketEventDispatcherManager;
class PublisherEvent;

struct MatchState;

// The six die faces (entry k shows k+1) and the bridge from the in-match hub's roll and move requests
// to the match emitters.
class DiceManager : public Engine::Component {
public:
    explicit DiceManager(const MatchState& match);
    ~DiceManager() override;

    std::vector<Engine::SpritePtr> diceList;
    // The match's hub whose roll and move requests go to the server.
    Engine::Ref<PublisherEvent> events;

    // The face for index 0 … 5, or null.
    Engine::SpritePtr GetDiceElement(int index) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const MatchState& match_;
    std::unique_ptr<GamePlaySocketEventDispatcherManager> dispatcher_;
    Engine::EventToken diceToken_ = 0;
    Engine::EventToken moveToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Zorvik::GamePlay

#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "gameplay/board/House.h"
#include "gameplay/board/PathNode.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
class PublisherEvent;

// A token's tap target: fires when the pointer is released over it, while active and interactable.
class PawnButton : public Engine::Button {
public:
    PawnButton() { clickOnRelease = true; }
};

// The selection ring around a selectable token: turns while isRotate is set and breathes in and out.
class CircleRotate : public Engine::Component {
public:
    bool isRotate = false;
    float rotateSpeed = 120;

    void SetRotation(bool val) { isRotate = val; }

protected:
    void Update() override;
};

// One token: where it stands, whether the local player may pick it, and its walks along its path.
class Pawn : public Engine::Component {
public:
    // Plays its steps, arrivals and kills; handed on by its house.
    Engine::Ref<Audio::AudioManager> audio;

    static constexpr int MaxPositionId = 57;
    static constexpr double StepSeconds = 0.15;

    Engine::Ref<PawnButton> pawnButton;
    Engine::Ref<CircleRotate> circle;
    Engine::Ref<Engine::GameObject> pawnImage;
    Engine::Ref<House> house;
    // The match's hub, handed on by the house: taps, finished moves and board effects go there.
    Engine::Ref<PublisherEvent> events;
    Engine::Ref<PathNode> initParent;
    int localId = 0;
    int positionId = 1;
    int maxPositionId = MaxPositionId;
    Path path;
    std::vector<int> safeZone4Player;
    std::vector<int> usedPathNodeList;
    int diceTo = 0;
    bool isMovingDone = false;
    bool gotTurnUpdate = false;
    std::shared_ptr<const TurnUpdateEventData> turnUpdateGameEventData;
    TurnUpdateCallback onMovementComplete;
    Engine::Vec2 pawnSize{54, 54};
    Engine::Vec2 initScale{1, 1};

    void SetUpPawn(House* owner, Engine::GameObject* houseTransform, Engine::Vec2 initialPos, int pawnID,
                   int startPositionId, const std::vector<Engine::Ref<PathNode>>& pathNodes,
                   PathNode* initialPathNode);
    // Stands the token on the node of position p (clamped to the path, with a log line).
    void SetPositionTransform(int p);
    void SetPositionId(int p);
    void SetButtonState(bool state);
    bool IsSelectable() const;
    void PlayPawnMovementAnimation(bool status);
    void OnClickPawn();
    // The local walk to `destination`, started by the player's choice.
    void MovePawn(int destination);
    // The walk confirmed by a turn update; onComplete runs once the move is finished. A confirmation
    // that arrives while an earlier one of this token is still under way waits for it to finish.
    void Move(const TurnUpdateEventData& turnUpdate, TurnUpdateCallback onComplete);
    // Captured: walks back to the start square.
    void Killed();
    void OnRoomLeft();
    void CheckForSafeZone(int pawnTo);
    // A walk or the walk back of a capture is running.
    bool IsWalking() const { return walking_ > 0; }
    // Seconds per square of the walk back from a capture at this position.
    static double KillStepSeconds(int position);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine LocalWalk(int destination);
    Engine::Routine ConfirmedWalk(int from, int to);
    Engine::Routine Step(PathNode* node, double seconds);
    Engine::Routine WalkBack(int from);
    Engine::Routine FinishAfter(double seconds);
    void ApplyConfirmation(const std::shared_ptr<const TurnUpdateEventData>& turnUpdate,
                           TurnUpdateCallback onComplete);
    void PrepareWalk(int steps);
    void ReachHomeEffects(int position);
    void OnMoveDone();
    void FinishMove();
    void MoveToScreenPoint(Engine::Vec2 point);
    static Engine::Vec2 NodeCentre(const PathNode* node);
    int ClampPosition(int p, const char* what) const;
    bool IsMine() const;

    Engine::Vec2 imageRestPosition_{};
    Engine::TweenHandle bounce_;
    Engine::TweenHandle leaveTween_;
    Engine::EventToken clickToken_ = 0;
    Engine::RoutineId walkRoutine_ = 0;
    int walking_ = 0;
    bool finishPending_ = false;
    struct Confirmation {
        std::shared_ptr<const TurnUpdateEventData> turnUpdate;
        TurnUpdateCallback onComplete;
    };
    std::deque<Confirmation> waitingConfirmations_;
};

}  // namespace Zorvik::GamePlay

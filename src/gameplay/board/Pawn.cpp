/*
 * Moves a token along its path, first as a local walk when the player chooses and then as the turn
 * update confirms it. MovePawn and Move meet in OnMoveDone: when both name the same destination,
 * the move finishes once the walk has ended and the confirmation is in; otherwise a confirmed walk
 * takes over. Both routes end in FinishMove, which runs the callback and puts the token on its
 * square, so positionId keeps the old square during a walk. The two walks share usedPathNodeList,
 * and a capture clears it before sending the token back.
 */
#include "gameplay/board/Pawn.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "art/BoardLayout.h"
#include "audio/AudioManager.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "gameplay/board/House.h"
#include "gameplay/controller/GameSceneManager.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

using Audio::AudioClipsType;
using Audio::AudioManager;
using Engine::Log;

constexpr float StepScale = 1.25f;
constexpr float BounceHeight = 15;
constexpr float BounceSeconds = 0.2f;
constexpr double FinishDelaySeconds = 0.1;
constexpr float LeaveSeconds = 0.8f;

void PlaySound(const Engine::Ref<AudioManager>& audio, AudioClipsType type) {
    if (audio) audio->PlaySFXSound(type);
}

Engine::LayoutElement& LayoutOf(Engine::GameObject* object) {
    auto* element = object->GetComponent<Engine::LayoutElement>();
    return element ? *element : *object->AddComponent<Engine::LayoutElement>();
}

Engine::Routine WaitFor(Engine::TweenHandle tween) {
    co_await Engine::Until{[tween] { return !tween.IsActive(); }};
}

}  // namespace

void CircleRotate::Update() {
    if (!isRotate) return;
    auto& rect = gameObject()->Rect();
    rect.rotation =
        std::fmod(rect.rotation + rotateSpeed * static_cast<float>(Engine::Time::deltaTime()), 360.0f);
    // The scale swings between 0.92 and 1.08 about once a second, since sin(6t) repeats every 2 pi
    // / 6, or 1.05 s. At the default speed of 120 a full turn takes 3 s.
    const float breath = 1.0f + 0.08f * std::sin(static_cast<float>(Engine::Time::time()) * 6.0f);
    rect.localScale = {breath, breath};
}

void Pawn::Start() {
    if (pawnImage) imageRestPosition_ = pawnImage->Rect().anchoredPosition;
}

void Pawn::OnEnable() {
    if (!pawnButton) pawnButton = GetComponent<PawnButton>();
    // The event token is kept so that OnDisable can remove this handler; otherwise each
    // re-enabling would add one more and a tap would count several times.
    if (pawnButton) clickToken_ = pawnButton->OnClick.Add([this] { OnClickPawn(); });
}

void Pawn::OnDisable() {
    if (pawnButton) pawnButton->OnClick.Remove(clickToken_);
    walking_ = 0;
}

void Pawn::SetUpPawn(House* owner, Engine::GameObject* houseTransform, Engine::Vec2 /*initialPos*/,
                     int pawnID, int startPositionId, const std::vector<Engine::Ref<PathNode>>& pathNodes,
                     PathNode* initialPathNode) {
    safeZone4Player.assign(Art::SafeZone4Player.begin(), Art::SafeZone4Player.end());
    house = owner;
    initParent = initialPathNode;
    gameObject()->Rect().localScale = {1, 1};
    maxPositionId = MaxPositionId;
    gameObject()->Rect().rotation = 0;
    const Core::HouseColor colour = owner ? owner->GetHouseColor() : Core::HouseColor::Blue;
    gameObject()->SetName("Pawn" + std::string(Art::ColorName(colour)) + std::to_string(pawnID));
    localId = pawnID;
    // The path has to exist before SetPositionTransform below, which clamps to its length and
    // looks the square up in it. Without an initial node the house object's own PathNode fills
    // index 0, so houseTransform must not be null then.
    path = Path(pathNodes, initialPathNode ? initialPathNode : houseTransform->GetComponent<PathNode>());
    diceTo = -1;
    SetPositionTransform(startPositionId);
}

// The last valid position is the smaller of maxPositionId and the last path index: with 58 nodes
// 60 becomes 57, with 5 nodes it becomes 4. An empty path yields 0, for which Path::At returns
// null.
int Pawn::ClampPosition(int p, const char* what) const {
    const int last = std::min(maxPositionId, static_cast<int>(path.GetPathNodesList().size()) - 1);
    if (p >= 0 && p <= last) return p;
    const int clamped = std::clamp(p, 0, std::max(last, 0));
    Log::Warning(gameObject()->Name(), ": ", what, " position ", p, " is off the board; using ", clamped);
    return clamped;
}

void Pawn::SetPositionTransform(int p) {
    p = ClampPosition(p, "placed at");
    PathNode* node = path.At(p);
    if (!node) return;
    PathNode* previous = gameObject()->Parent() ? gameObject()->Parent()->GetComponent<PathNode>() : nullptr;
    // RebuildLayout passes over tokens that ignore the layout, so a token coming off a walk has to
    // rejoin it before its new square is rebuilt.
    LayoutOf(gameObject()).ignoreLayout = false;
    gameObject()->SetParent(node->gameObject());
    auto& rect = gameObject()->Rect();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.localScale = initScale;
    rect.rotation = 0;
    node->RebuildLayout();
    if (previous && previous != node) previous->RebuildLayout();
    SetPositionId(p);
}

void Pawn::SetPositionId(int p) {
    positionId = p;
    if (p < maxPositionId) return;
    SetButtonState(false);
    PlaySound(audio, AudioClipsType::TokenReachHome);
}

bool Pawn::IsSelectable() const { return pawnButton && pawnButton->interactable; }

void Pawn::SetButtonState(bool state) {
    // A token at its last position can't be made selectable, whatever the caller asks.
    if (positionId >= maxPositionId) state = false;
    if (pawnButton) pawnButton->interactable = state;
    if (circle) {
        circle->gameObject()->SetActive(state);
        circle->SetRotation(state);
    }
    if (!state) return;
    if (auto* node = gameObject()->Parent() ? gameObject()->Parent()->GetComponent<PathNode>() : nullptr)
        node->ScaleUpSelectedPawn(house ? house->Match().currentHouse.Get() : nullptr);
    PlayPawnMovementAnimation(true);
}

void Pawn::PlayPawnMovementAnimation(bool status) {
    if (!pawnImage) return;
    if (!status) {
        bounce_.Kill();
        pawnImage->Rect().anchoredPosition = imageRestPosition_;
        return;
    }
    // A running bounce is left alone, since a second tween would drive the same image.
    if (bounce_.IsActive()) return;
    bounce_ = Engine::Tween::Move(pawnImage.Get(), imageRestPosition_ + Engine::Vec2{0, -BounceHeight},
                                  BounceSeconds)
                  .SetLoops(-1, Engine::LoopType::Yoyo);
}

void Pawn::OnClickPawn() {
    if (events) events->OnPawnClicked.Invoke();
    if (positionId < maxPositionId && house) house->OnPawnSelected(localId);
}

bool Pawn::IsMine() const { return house && house->IsMyHouse(); }

Engine::Vec2 Pawn::NodeCentre(const PathNode* node) { return node->gameObject()->ScreenRect().Center(); }

// Converts a screen point into the parent's coordinates. Callers set both anchors to {0, 0} first,
// so that the result counts from there.
void Pawn::MoveToScreenPoint(Engine::Vec2 point) {
    Engine::GameObject* parent = gameObject()->Parent();
    gameObject()->Rect().anchoredPosition = parent ? parent->LocalToScreen().Inverse().Apply(point) : point;
}

void Pawn::PrepareWalk(int steps) {
    // The screen position is read before the parent changes and restored after it, so the token
    // doesn't jump when it moves to another parent.
    const Engine::Vec2 at = gameObject()->ScreenRect().Center();
    Engine::GameObject* slot = initParent ? initParent->gameObject() : gameObject()->Parent();
    // During the walk the token is kept under the first empty slot of its house; if none is empty,
    // its own initial slot serves, or else its present parent.
    if (house)
        for (const auto& candidate : house->pawnInitialPositions)
            if (candidate && candidate->gameObject()->ChildCount() == 0) {
                slot = candidate->gameObject();
                break;
            }
    PathNode* previous = gameObject()->Parent() ? gameObject()->Parent()->GetComponent<PathNode>() : nullptr;
    LayoutOf(gameObject()).ignoreLayout = true;
    if (slot && slot != gameObject()->Parent()) gameObject()->SetParent(slot);
    gameObject()->SetAsLastSibling();
    auto& rect = gameObject()->Rect();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = pawnSize;
    rect.localScale = initScale;
    MoveToScreenPoint(at);
    if (previous) previous->RebuildLayout();
    if (audio) audio->PlayPawnMovementSound(steps);
}

Engine::Routine Pawn::Step(PathNode* node, double seconds) {
    Engine::GameObject* parent = gameObject()->Parent();
    const Engine::Vec2 target =
        parent ? parent->LocalToScreen().Inverse().Apply(NodeCentre(node)) : NodeCentre(node);
    // The move runs for the whole step while the scale goes up in the first half and back in the
    // second, 0.075 s each for a step of 0.15 s. Waiting for the move last keeps the next step
    // from starting early.
    const auto move = Engine::Tween::Move(gameObject(), target, static_cast<float>(seconds));
    co_await WaitFor(Engine::Tween::Scale(gameObject(), StepScale, static_cast<float>(seconds / 2)));
    co_await WaitFor(Engine::Tween::Scale(gameObject(), initScale, static_cast<float>(seconds / 2)));
    co_await WaitFor(move);
}

void Pawn::ReachHomeEffects(int position) {
    if (position < maxPositionId || !events) return;
    events->OnPlayConfetti.Invoke(gameObject()->ScreenRect().Center());
    if (IsMine()) events->OnShowReachHome.Invoke();
}

void Pawn::MovePawn(int destination) {
    if (house && !house->canMovePawn) return;
    destination = ClampPosition(destination, "walking to");
    isMovingDone = false;
    gotTurnUpdate = false;
    diceTo = destination;
    if (walkRoutine_) StopRoutine(walkRoutine_);
    walkRoutine_ = StartRoutine(LocalWalk(destination));
}

Engine::Routine Pawn::LocalWalk(int destination) {
    ++walking_;
    PrepareWalk(destination - positionId);
    for (int i = positionId + 1; i <= destination; ++i) {
        if (std::find(usedPathNodeList.begin(), usedPathNodeList.end(), i) != usedPathNodeList.end())
            continue;
        // The square is marked before its step, so a walk that is stopped halfway doesn't repeat
        // it. If 11 and 12 of a walk from 10 are marked and the update says 13, the confirmed walk
        // takes only the step to 13.
        usedPathNodeList.push_back(i);
        if (PathNode* node = path.At(i)) co_await Step(node, StepSeconds);
        ReachHomeEffects(i);
    }
    --walking_;
    walkRoutine_ = 0;
    isMovingDone = true;
    OnMoveDone();
}

void Pawn::Move(const TurnUpdateEventData& turnUpdate, TurnUpdateCallback onComplete) {
    auto confirmed = std::make_shared<const TurnUpdateEventData>(turnUpdate);
    // A held turn update means that a confirmed move is unfinished, so this one has to queue. The
    // copy made above keeps the data alive after the caller's event is gone.
    if (turnUpdateGameEventData) {
        waitingConfirmations_.push_back({std::move(confirmed), std::move(onComplete)});
        return;
    }
    ApplyConfirmation(confirmed, std::move(onComplete));
}

void Pawn::ApplyConfirmation(const std::shared_ptr<const TurnUpdateEventData>& turnUpdate,
                             TurnUpdateCallback onComplete) {
    gotTurnUpdate = true;
    turnUpdateGameEventData = turnUpdate;
    onMovementComplete = std::move(onComplete);
    const int to = ClampPosition(turnUpdate->pawn_to, "confirmed at");
    // FinishMove leaves diceTo at -1 and the clamped target is never below 0, so with no local
    // walk started since, the two differ and the confirmed walk runs. On a match OnMoveDone
    // finishes now if the local walk has ended, or LocalWalk calls it later.
    if (diceTo == to) {
        OnMoveDone();
        return;
    }
    // The server's move wins over whatever the local walk was doing.
    if (walkRoutine_) StopRoutine(walkRoutine_);
    // A stopped routine never gets to its own decrement, so the count is reset here.
    walking_ = 0;
    diceTo = to;
    walkRoutine_ = StartRoutine(ConfirmedWalk(ClampPosition(turnUpdate->pawn_from, "confirmed from"), to));
}

Engine::Routine Pawn::ConfirmedWalk(int from, int to) {
    ++walking_;
    PrepareWalk(to - from);
    for (int i = from + 1; i <= to; ++i) {
        if (std::find(usedPathNodeList.begin(), usedPathNodeList.end(), i) != usedPathNodeList.end())
            continue;
        usedPathNodeList.push_back(i);
        if (PathNode* node = path.At(i)) co_await Step(node, StepSeconds);
        ReachHomeEffects(i);
    }
    co_await Engine::Seconds{FinishDelaySeconds};
    --walking_;
    // Cleared before FinishMove, which may apply a waiting confirmation that would otherwise stop
    // this very routine.
    walkRoutine_ = 0;
    // Whether or not any step was left to take, the move ends here at pawn_to.
    FinishMove();
}

void Pawn::OnMoveDone() {
    // Called from the end of the local walk and from the confirmation, in either order; only the
    // later call finds both flags set. finishPending_ keeps a further call from starting a second
    // FinishAfter.
    if (!isMovingDone || !gotTurnUpdate || finishPending_) return;
    finishPending_ = true;
    StartRoutine(FinishAfter(FinishDelaySeconds));
}

Engine::Routine Pawn::FinishAfter(double seconds) {
    co_await Engine::Seconds{seconds};
    FinishMove();
}

void Pawn::FinishMove() {
    // The state of the move is taken out and cleared before anything else runs, so that the
    // callback can start another move of this token from a clean state.
    const auto turnUpdate = std::move(turnUpdateGameEventData);
    auto onComplete = std::move(onMovementComplete);
    turnUpdateGameEventData.reset();
    onMovementComplete = nullptr;
    finishPending_ = false;
    isMovingDone = false;
    gotTurnUpdate = false;
    diceTo = -1;
    // A delayed FinishAfter can arrive when Killed has already finished its move; there may be
    // nothing left to report then.
    if (!turnUpdate) return;
    if (events) events->OnPawnMoved.Invoke();
    if (onComplete) onComplete(*turnUpdate);
    const int to = ClampPosition(turnUpdate->pawn_to, "finished at");
    SetPositionTransform(to);
    CheckForSafeZone(to);
    if (turnUpdate->last_turn_update && events) events->OnLastMoveFinished.Invoke();
    if (PathNode* node = path.At(to)) {
        Engine::Tween::DelayedCall(
            static_cast<float>(FinishDelaySeconds),
            [ref = Engine::Ref<PathNode>(node)] {
                if (ref) ref->RebuildLayout();
            },
            this);
    }
    // Only one waiting confirmation is applied here; its own FinishMove takes up the next, which
    // keeps them in order of arrival.
    if (waitingConfirmations_.empty()) return;
    Confirmation next = std::move(waitingConfirmations_.front());
    waitingConfirmations_.pop_front();
    ApplyConfirmation(next.turnUpdate, std::move(next.onComplete));
}

void Pawn::CheckForSafeZone(int pawnTo) {
    if (std::find(safeZone4Player.begin(), safeZone4Player.end(), pawnTo) != safeZone4Player.end())
        PlaySound(audio, AudioClipsType::TokenReachSafeZone);
}

void Pawn::Killed() {
    // The server moved this token before capturing it: every confirmed move still under way ends first,
    // once, so that its turn goes on and later confirmations of this token are not held back.
    while (turnUpdateGameEventData) {
        // FinishMove may apply the next waiting confirmation and start its walk, hence the loop
        // and the stop on each pass.
        if (walkRoutine_) StopRoutine(walkRoutine_);
        walkRoutine_ = 0;
        walking_ = 0;
        FinishMove();
    }
    // The token starts its route again, so squares walked before must count as new.
    usedPathNodeList.clear();
    PlaySound(audio, AudioClipsType::TokenKill);
    if (events) events->OnPlayDust.Invoke(gameObject()->ScreenRect().Center());
    if (walkRoutine_) StopRoutine(walkRoutine_);
    walkRoutine_ = 0;
    walking_ = 0;
    // Read after the loop, as FinishMove may have just changed positionId.
    const int from = positionId;
    const Engine::Vec2 at = gameObject()->ScreenRect().Center();
    PathNode* node = path.At(std::clamp(from, 0, static_cast<int>(path.GetPathNodesList().size()) - 1));
    Engine::GameObject* container =
        node && node->gameObject()->Parent() ? node->gameObject()->Parent() : nullptr;
    gameObject()->Rect().localScale = {1, 1};
    LayoutOf(gameObject()).ignoreLayout = true;
    if (container) gameObject()->SetParent(container);
    gameObject()->SetAsLastSibling();
    gameObject()->Rect().anchorMin = gameObject()->Rect().anchorMax = {0, 0};
    MoveToScreenPoint(at);
    if (node) node->RebuildLayout();
    std::ostringstream line;
    line << from << " Kill Time: " << KillStepSeconds(from);
    Log::Info(line.str());
    walkRoutine_ = StartRoutine(WalkBack(from));
}

// The further the token has come, the quicker each step: 0.065 s at position 10, 0.025 s at 50,
// and never less than 0.01 s.
double Pawn::KillStepSeconds(int position) { return std::max(0.01, 0.075 - position / 1000.0); }

Engine::Routine Pawn::WalkBack(int from) {
    ++walking_;
    const double seconds = KillStepSeconds(from);
    // From position 4 the token passes 3, 2 and 1; positionId stays at the old value until
    // SetPositionTransform runs at the end.
    for (int i = from - 1; i >= 1; --i) {
        PathNode* node = path.At(i);
        if (!node) continue;
        Engine::GameObject* parent = gameObject()->Parent();
        const Engine::Vec2 target =
            parent ? parent->LocalToScreen().Inverse().Apply(NodeCentre(node)) : NodeCentre(node);
        co_await WaitFor(Engine::Tween::Move(gameObject(), target, static_cast<float>(seconds)));
    }
    --walking_;
    walkRoutine_ = 0;
    SetPositionTransform(Art::StartPosition);
}

void Pawn::OnRoomLeft() {
    // The local player's tokens stop where they are, while those of others are hidden and taken
    // back to the base position.
    if (IsMine()) {
        Engine::Tween::KillTarget(gameObject());
        if (pawnImage) Engine::Tween::KillTarget(pawnImage.Get());
        StopAllRoutines();
        walking_ = 0;
        return;
    }
    StopAllRoutines();
    walking_ = 0;
    bounce_.Kill();
    if (PathNode* slot = initParent.Get()) {
        LayoutOf(gameObject()).ignoreLayout = false;
        gameObject()->SetParent(slot->gameObject());
    }
    gameObject()->Rect().localScale = initScale;
    gameObject()->SetActive(false);
    leaveTween_ = Engine::Tween::Value(
        static_cast<float>(positionId), 0, LeaveSeconds,
        [this](float value) {
            const int whole = static_cast<int>(value);
            // The tween's value falls smoothly, so it is cut to a whole square and the token
            // changes parent only when that square differs: 2.9 and 2.1 both mean 2.
            if (PathNode* node = path.At(whole); node && whole != positionId) {
                gameObject()->SetParent(node->gameObject());
                positionId = whole;
            }
        },
        this);
    leaveTween_.OnComplete([this] {
        if (PathNode* slot = path.At(Art::BasePosition)) gameObject()->SetParent(slot->gameObject());
        positionId = Art::BasePosition;
    });
}

}  // namespace Zorvik::GamePlay

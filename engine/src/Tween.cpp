/*
 * Runs timed animations that write interpolated values through callbacks. The Tween functions
 * build a track, which says how to read and write a value and where it ends, and give it to the
 * manager of the current engine; the caller gets a handle that finds its record by id on each
 * call. Update steps each record by scaled or unscaled time: the delay runs out, Begin fixes the
 * start value, Apply eases and writes, Finish ends it. Ended records are only marked dead, and
 * Settle removes them once no guarded operation is open.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Time.h"

namespace Zorvik::Engine {

namespace {

// Frame deltas are floats, so summing them can land a hair short of a duration they exactly fill.
constexpr double Slack = 1e-6;

// Global rather than per manager: a handle kept from an earlier engine can never match a new tween.
TweenId nextId = 1;

// Null without a current engine, which turns calls on a leftover handle into no-ops.
TweenManager* CurrentManager() { return Engine::HasCurrent() ? &Engine::Current().Tweens() : nullptr; }

// Runs a stored callback from a local copy, so the callback may replace itself or start tweens
// that move the record without pulling the callable from under its own feet.
template <class Fn, class... Args>
void Fire(Fn& slot, Args... args) {
    if (!slot) return;
    Fn callback = std::move(slot);
    slot = nullptr;
    callback(args...);
    // Put back only if the slot is still empty, so a callback installed during the call wins.
    // onUpdate needs this, as it fires again on the next step.
    if (!slot) slot = std::move(callback);
}

}  // namespace

// The settings and progress of one tween. Setting dead leaves the record in its list, so loops and
// references further up the call stack stay valid until the sweep.
struct TweenManager::Record {
    TweenId id = 0;
    TweenTrack track;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool hasFrom = false;
    bool started = false;
    bool dead = false;
    // Counts from 0; whether it is odd or even sets the direction under Yoyo.
    long long loop = 0;
    double elapsed = 0;  // within the current loop
    double waited = 0;   // of the delay
    std::function<void()> onStart;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    bool Forever() const { return loops < 0; }
    // The loop whose end is the final value: three loops give 2, a count of 0 is taken as one loop
    // and gives 0, and an endless tween uses the loop it is in.
    long long LastLoop() const { return Forever() ? loop : std::max(1, loops) - 1; }
};

// Callbacks may start and kill tweens; while any runs, records stay where they are and new ones wait
// in incoming_, and the last Busy to close sweeps out the dead and lets the new ones in.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Busy() {
        // A nested guard, such as a Kill made from an Update callback, only lowers the count.
        // Sweeping there would shift records the outer loop is still walking.
        if (--manager_.busy_ == 0) manager_.Settle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& manager_;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Only stores the record without reading or writing the target, so settings chained onto the
// handle are in place before the first step. A negative duration becomes 0.
TweenHandle TweenManager::Start(TweenTrack track, float duration) {
    static_assert(std::is_nothrow_move_constructible_v<Record>, "sweeping must move records, not copy them");
    Record record;
    record.id = nextId++;
    record.track = std::move(track);
    record.duration = std::max(0.0f, duration);
    const TweenHandle handle(record.id);
    // Growing records_ now could move records that a running loop refers to. Waiting records are
    // allocated one by one, so incoming_ can grow while a callback of one of them is still
    // running.
    if (busy_ > 0)
        incoming_.push_back(std::make_unique<Record>(std::move(record)));
    else
        records_.push_back(std::move(record));
    return handle;
}

void TweenManager::Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    const Busy busy(*this);
    // Tweens started by callbacks here get their first step next frame, a full frame's time, so a
    // chain built from completions loses none.
    for (Record& record : records_) Advance(record, record.ignoreTimeScale ? unscaledDelta : scaledDelta);
}

void TweenManager::KillAll(bool complete) {
    const Busy busy(*this);
    // The count is taken before any callback runs: tweens started by a completion survive, and one
    // that keeps starting its own successor can't keep the loop alive. Indexes are used because
    // appending may invalidate iterators.
    const std::size_t incoming = incoming_.size();
    for (Record& record : records_) Stop(record, complete);
    for (std::size_t i = 0; i < incoming; ++i) Stop(*incoming_[i], complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    // Without this check, null would match tweens whose target is gone, as their reference also
    // gives null.
    if (!target) return 0;
    const Busy busy(*this);
    int killed = 0;
    const auto kill = [&](Record& record) {
        if (record.track.hasTarget && record.track.target.Get() == target && Stop(record, complete)) ++killed;
    };
    const std::size_t incoming = incoming_.size();
    for (Record& record : records_) kill(record);
    for (std::size_t i = 0; i < incoming; ++i) kill(*incoming_[i]);
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const auto on = [&](const Record& record) {
        return !record.dead && record.track.hasTarget && record.track.target.Get() == target;
    };
    return std::any_of(records_.begin(), records_.end(), on) ||
           std::any_of(incoming_.begin(), incoming_.end(), [&](const auto& record) { return on(*record); });
}

// Judges each record rather than adding list sizes: dead ones may still await the sweep, and one
// whose target has gone isn't marked until it is next stepped or stopped.
int TweenManager::ActiveCount() const {
    const auto active = [&](const Record& record) { return !record.dead && Live(record); };
    const auto counted = std::count_if(records_.begin(), records_.end(), active) +
                         std::count_if(incoming_.begin(), incoming_.end(),
                                       [&](const auto& record) { return active(*record); });
    return static_cast<int>(counted);
}

bool TweenManager::IsActive(TweenId id) const {
    const Record* record = Find(id);
    return record && !record->dead && Live(*record);
}

void TweenManager::Kill(TweenId id, bool complete) {
    Record* record = Find(id);
    if (!record) return;
    // Needed even for a single tween: onComplete may start another, and adding that to records_
    // could move the record being stopped.
    const Busy busy(*this);
    Stop(*record, complete);
}

void TweenManager::SetEase(TweenId id, Ease ease) {
    if (Record* record = Find(id)) record->ease = ease;
}

void TweenManager::SetLoops(TweenId id, int count, LoopType type) {
    if (Record* record = Find(id)) {
        record->loops = count;
        record->loopType = type;
    }
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    // A delay that has already run out can't be changed, so this has no effect after the start.
    if (Record* record = Find(id); record && !record->started) record->delay = std::max(0.0f, seconds);
}

void TweenManager::SetIgnoreTimeScale(TweenId id, bool ignore) {
    if (Record* record = Find(id)) record->ignoreTimeScale = ignore;
}

// Writes the value at once, so the target shows it during the delay as well. hasFrom then keeps
// Begin from replacing it with whatever the target holds at that time.
void TweenManager::SetFrom(TweenId id, const TweenValue& value) {
    Record* record = Find(id);
    if (!record || record->dead) return;
    record->track.from = value;
    record->hasFrom = true;
    if (!Live(*record) || !record->track.write) return;
    // The write may run a caller's setter, which can start or kill tweens just as the callbacks
    // can.
    const Busy busy(*this);
    record->track.write(value);
}

void TweenManager::OnStart(TweenId id, std::function<void()> callback) {
    if (Record* record = Find(id)) record->onStart = std::move(callback);
}

void TweenManager::OnUpdate(TweenId id, std::function<void(float)> callback) {
    if (Record* record = Find(id)) record->onUpdate = std::move(callback);
}

void TweenManager::OnComplete(TweenId id, std::function<void()> callback) {
    if (Record* record = Find(id)) record->onComplete = std::move(callback);
}

TweenManager::Record* TweenManager::Find(TweenId id) {
    return const_cast<Record*>(std::as_const(*this).Find(id));
}

// Also finds dead records that haven't been swept yet, so callers that care have to test dead
// themselves.
const TweenManager::Record* TweenManager::Find(TweenId id) const {
    if (id == 0) return nullptr;
    // Both lists are in id order: ids only grow and sweeping keeps the order.
    const auto it = std::lower_bound(records_.begin(), records_.end(), id,
                                     [](const Record& record, TweenId wanted) { return record.id < wanted; });
    if (it != records_.end() && it->id == id) return &*it;
    const auto late =
        std::lower_bound(incoming_.begin(), incoming_.end(), id,
                         [](const auto& record, TweenId wanted) { return record->id < wanted; });
    if (late != incoming_.end() && (*late)->id == id) return late->get();
    return nullptr;
}

// hasTarget tells a tween that never had a target, which runs on its own, from one whose target
// has gone, which must stop touching it.
bool TweenManager::Live(const Record& record) const {
    return !record.track.hasTarget || record.track.target.Get() != nullptr;
}

void TweenManager::Advance(Record& record, double delta) {
    if (record.dead) return;
    if (!Live(record)) {
        record.dead = true;
        return;
    }
    if (!record.started) {
        record.waited += delta;
        // The slack ends the delay on the frame that fills it, even when the summed floats fall
        // just short.
        if (record.waited + Slack < record.delay) return;
        // Time beyond the delay goes into the animation: with a delay of 0.5 and 0.53 waited, the
        // first step is 0.03 long, so the end doesn't slip by part of a frame.
        delta = std::max(0.0, record.waited - record.delay);
        Begin(record);
        Fire(record.onStart);
        // onStart may have killed this very tween, and then nothing more may be written.
        if (record.dead) return;
    }
    record.elapsed += delta;
    // Handled apart because the code below divides by the duration. An endless tween of no length
    // stays alive and writes its end value on each step.
    if (record.duration <= 0) {
        if (!record.Forever()) return Finish(record);
        Apply(record, record.loop, 1);
        Fire(record.onUpdate, 1.0f);
        return;
    }
    // A long frame can cover several loops: 1.25 elapsed with a duration of 0.5 is two laps,
    // leaving 0.25 and a progress of 0.5. The laps skipped over get no write or callback of their
    // own.
    if (const double laps = std::floor((record.elapsed + Slack) / record.duration); laps >= 1) {
        if (!record.Forever() && static_cast<double>(record.loop) + laps >= std::max(1, record.loops))
            return Finish(record);
        record.loop += static_cast<long long>(laps);
        // The slack can count a lap a hair early, which would leave a tiny negative rest; the
        // clamp makes it 0.
        record.elapsed = std::max(0.0, record.elapsed - laps * record.duration);
    }
    // onUpdate receives this plain progress, before easing and without the Yoyo reversal.
    const auto progress = static_cast<float>(record.elapsed / record.duration);
    Apply(record, record.loop, progress);
    Fire(record.onUpdate, progress);
}

// Fixes the start value when the delay is over, not when the tween was created, so a delayed tween
// sets off from wherever its target is by then. A track without a reader keeps the start it was
// given.
void TweenManager::Begin(Record& record) {
    record.started = true;
    TweenTrack& track = record.track;
    if (!record.hasFrom && track.read) track.from = track.read();
    if (!track.relative) return;
    // Turns an offset into an absolute end: a start of 30 and an offset of 90 give 120. Running it
    // twice would add the start twice, so callers check started first.
    for (std::size_t i = 0; i < track.to.v.size(); ++i) track.to.v[i] += track.from.v[i];
}

void TweenManager::Apply(Record& record, long long loop, float progress) {
    const TweenTrack& track = record.track;
    if (!track.write) return;
    const bool backwards = record.loopType == LoopType::Yoyo && loop % 2 != 0;
    // Mirrors the input of the ease, not its result, so the way back retraces the same curve: 0.25
    // into an odd loop is evaluated at 0.75.
    const float eased = Evaluate(record.ease, backwards ? 1 - progress : progress);
    // Weighted rather than from + (to - from) * eased, so both ends come out exact.
    TweenValue value;
    for (std::size_t i = 0; i < value.v.size(); ++i)
        value.v[i] = track.from.v[i] * (1 - eased) + track.to.v[i] * eased;
    track.write(value);
}

void TweenManager::Finish(Record& record) {
    // Dead before any callback, so a callback killing this tween again changes nothing.
    record.dead = true;
    // Writes the exact end of the last loop, whatever the frame times were. With two Yoyo loops
    // that is loop 1, which runs backwards and so evaluates the ease at 0.
    Apply(record, record.LastLoop(), 1);
    Fire(record.onUpdate, 1.0f);
    Fire(record.onComplete);
}

// Returns true only if the tween was still running on a live target, which is what KillTarget
// counts. Completing needs a live target, as the final write goes to it; otherwise the record just
// dies without a callback.
bool TweenManager::Stop(Record& record, bool complete) {
    if (record.dead) return false;
    const bool live = Live(record);
    if (!complete || !live) {
        record.dead = true;
        return live;
    }
    // A tween stopped before its first step still needs its start value and, if relative, its end
    // worked out; without this the bare offset would be written as the end. onStart isn't fired
    // here.
    if (!record.started) Begin(record);
    record.dead = true;
    Apply(record, record.LastLoop(), 1);
    Fire(record.onComplete);
    return true;
}

// Waiting records were all created after those in records_, so appending them keeps the id order
// that the binary search in Find needs.
void TweenManager::Settle() {
    std::erase_if(records_, [](const Record& record) { return record.dead; });
    for (auto& record : incoming_)
        if (!record->dead) records_.push_back(std::move(*record));
    incoming_.clear();
}

bool TweenHandle::IsActive() const {
    const TweenManager* manager = CurrentManager();
    return manager && manager->IsActive(id_);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenManager* manager = CurrentManager()) manager->Kill(id_, complete);
}

// Each setter returns the handle so that calls can be chained. The manager looks the id up anew
// each time, so a setter does nothing once the record has been swept.
TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenManager* manager = CurrentManager()) manager->SetEase(id_, ease);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (TweenManager* manager = CurrentManager()) manager->SetLoops(id_, count, type);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (TweenManager* manager = CurrentManager()) manager->SetDelay(id_, seconds);
    return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) const {
    if (TweenManager* manager = CurrentManager()) manager->SetIgnoreTimeScale(id_, ignore);
    return *this;
}

TweenHandle TweenHandle::SetFrom(float value) const {
    if (TweenManager* manager = CurrentManager()) manager->SetFrom(id_, TweenValue::Of(value));
    return *this;
}

TweenHandle TweenHandle::SetFrom(Vec2 value) const {
    if (TweenManager* manager = CurrentManager()) manager->SetFrom(id_, TweenValue::Of(value));
    return *this;
}

TweenHandle TweenHandle::SetFrom(Color value) const {
    if (TweenManager* manager = CurrentManager()) manager->SetFrom(id_, TweenValue::Of(value));
    return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
    if (TweenManager* manager = CurrentManager()) manager->OnStart(id_, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void(float)> callback) const {
    if (TweenManager* manager = CurrentManager()) manager->OnUpdate(id_, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenManager* manager = CurrentManager()) manager->OnComplete(id_, std::move(callback));
    return *this;
}

namespace {

// The accessors passed in hold a plain pointer to the object. Recording the same object as the
// target is what lets Advance drop the tween, before using them, when the object has gone.
template <class Read, class Write>
TweenHandle StartOn(const Object* target, Read read, Write write, TweenValue to, float duration) {
    TweenTrack track;
    track.target = target;
    track.hasTarget = true;
    track.read = std::move(read);
    track.write = std::move(write);
    track.to = to;
    return Tween::Manager().Start(std::move(track), duration);
}

}  // namespace

// Has no check for a current engine, unlike the handle calls, so one must exist before a tween is
// started.
TweenManager& Tween::Manager() { return Engine::Current().Tweens(); }

TweenHandle Tween::Move(GameObject* object, Vec2 to, float duration) {
    if (!object) return {};
    return StartOn(
        object, [object] { return TweenValue::Of(object->Rect().anchoredPosition); },
        [object](const TweenValue& value) { object->Rect().anchoredPosition = value.AsVec2(); },
        TweenValue::Of(to), duration);
}

// Touches x alone, so it can run beside a MoveY on the same object, whereas Move writes both
// coordinates and would overwrite either.
TweenHandle Tween::MoveX(GameObject* object, float x, float duration) {
    if (!object) return {};
    return StartOn(
        object, [object] { return TweenValue::Of(object->Rect().anchoredPosition.x); },
        [object](const TweenValue& value) { object->Rect().anchoredPosition.x = value.Scalar(); },
        TweenValue::Of(x), duration);
}

TweenHandle Tween::MoveY(GameObject* object, float y, float duration) {
    if (!object) return {};
    return StartOn(
        object, [object] { return TweenValue::Of(object->Rect().anchoredPosition.y); },
        [object](const TweenValue& value) { object->Rect().anchoredPosition.y = value.Scalar(); },
        TweenValue::Of(y), duration);
}

TweenHandle Tween::Scale(GameObject* object, Vec2 to, float duration) {
    if (!object) return {};
    return StartOn(
        object, [object] { return TweenValue::Of(object->Rect().localScale); },
        [object](const TweenValue& value) { object->Rect().localScale = value.AsVec2(); }, TweenValue::Of(to),
        duration);
}

TweenHandle Tween::Scale(GameObject* object, float to, float duration) {
    return Scale(object, Vec2{to, to}, duration);
}

// Interpolates the plain number and doesn't look for the shorter way round: from 350 to 10 it
// turns back through 180.
TweenHandle Tween::Rotate(GameObject* object, float degrees, float duration) {
    if (!object) return {};
    return StartOn(
        object, [object] { return TweenValue::Of(object->Rect().rotation); },
        [object](const TweenValue& value) { object->Rect().rotation = value.Scalar(); },
        TweenValue::Of(degrees), duration);
}

// The angle is added to the rotation found when the tween begins. With Restart loops each pass
// runs again from that same angle, so the turns don't add up.
TweenHandle Tween::RotateBy(GameObject* object, float degrees, float duration) {
    if (!object) return {};
    TweenTrack track;
    track.target = object;
    track.hasTarget = true;
    track.read = [object] { return TweenValue::Of(object->Rect().rotation); };
    track.write = [object](const TweenValue& value) { object->Rect().rotation = value.Scalar(); };
    track.to = TweenValue::Of(degrees);
    track.relative = true;
    return Manager().Start(std::move(track), duration);
}

TweenHandle Tween::Colour(Graphic* graphic, Color to, float duration) {
    if (!graphic) return {};
    return StartOn(
        graphic, [graphic] { return TweenValue::Of(graphic->color); },
        [graphic](const TweenValue& value) { graphic->color = value.AsColor(); }, TweenValue::Of(to),
        duration);
}

// Changes only the alpha. Next to a running Colour tween, which writes the whole colour, the tween
// started later has the last word in each frame, as records are stepped in order of creation.
TweenHandle Tween::Fade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return {};
    return StartOn(
        graphic, [graphic] { return TweenValue::Of(graphic->color.a); },
        [graphic](const TweenValue& value) { graphic->color.a = value.Scalar(); }, TweenValue::Of(alpha),
        duration);
}

TweenHandle Tween::Fade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    return StartOn(
        group, [group] { return TweenValue::Of(group->alpha); },
        [group](const TweenValue& value) { group->alpha = value.Scalar(); }, TweenValue::Of(alpha), duration);
}

// There is nothing to read here, so the start is the one passed in. The target only limits the
// lifetime: with null, the tween runs until it finishes or is killed.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter,
                         const Object* target) {
    TweenTrack track;
    track.target = target;
    track.hasTarget = target != nullptr;
    if (setter)
        track.write = [setter = std::move(setter)](const TweenValue& value) { setter(value.Scalar()); };
    track.from = TweenValue::Of(from);
    track.to = TweenValue::Of(to);
    return Manager().Start(std::move(track), duration);
}

TweenHandle Tween::Vector(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter,
                          const Object* target) {
    TweenTrack track;
    track.target = target;
    track.hasTarget = target != nullptr;
    if (setter)
        track.write = [setter = std::move(setter)](const TweenValue& value) { setter(value.AsVec2()); };
    track.from = TweenValue::Of(from);
    track.to = TweenValue::Of(to);
    return Manager().Start(std::move(track), duration);
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn, const Object* target) {
    TweenTrack track;
    track.target = target;
    track.hasTarget = target != nullptr;
    // An empty track whose duration is the wait. Even with 0 seconds, fn can't run before a later
    // Update, so attaching it after Start isn't too late. Killing the tween with complete set
    // calls fn right away.
    const TweenHandle handle = Manager().Start(std::move(track), seconds);
    return handle.OnComplete(std::move(fn));
}

// Reaches tweens without a target too, which KillTarget can't match.
void Tween::KillAll(bool complete) { Manager().KillAll(complete); }

int Tween::KillTarget(const Object* target, bool complete) { return Manager().KillTarget(target, complete); }

bool Tween::IsTweening(const Object* target) { return Manager().IsTweening(target); }

}  // namespace Zorvik::Engine

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Easing.h"
#include "engine/Object.h"
#include "engine/Types.h"

namespace Zorvik::Engine {

class GameObject;
class Graphic;
class CanvasGroup;

using TweenId = std::uint64_t;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value again
    Yoyo,     // every second loop runs back from the end value to the start value
};

// Up to four animated floats: x,y of a vector, r,g,b,a of a colour, or a single value.
struct TweenValue {
    std::array<float, 4> v{};

    static TweenValue Of(float x) { return {{x, x, x, x}}; }
    static TweenValue Of(Vec2 p) { return {{p.x, p.y, 0, 0}}; }
    static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    float Scalar() const { return v[0]; }
    Vec2 AsVec2() const { return {v[0], v[1]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

// What a tween animates and how it reads and writes it. With a target, read and write run only
// while the target lives, and the tween ends silently once it is destroyed.
struct TweenTrack {
    Ref<const Object> target;
    bool hasTarget = false;
    // Reads the start value when the tween first runs; without it the start value is `from`.
    std::function<TweenValue()> read;
    std::function<void(const TweenValue&)> write;
    TweenValue from;
    TweenValue to;
    // `to` is an offset added to the start value once it is known.
    bool relative = false;
};

// Cheap copyable reference to a tween of the current engine. Setters return the handle so they
// chain; on a finished or killed tween they do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    // False once the tween has completed, been killed, or its target destroyed.
    bool IsActive() const;
    // Stops the tween; with complete, it first jumps to its final value and fires OnComplete.
    void Kill(bool complete = false) const;

    TweenHandle SetEase(Ease ease) const;
    // count -1 loops forever; OnComplete then fires only through Kill(true).
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Seconds before the tween starts and reads its start value; no effect once it has started.
    TweenHandle SetDelay(float seconds) const;
    // Advances by real time, so it runs while the game is paused with a time scale of 0.
    TweenHandle SetIgnoreTimeScale(bool ignore = true) const;
    // Starts from this value instead of the current one, and shows it at once (also during a delay).
    TweenHandle SetFrom(float value) const;
    TweenHandle SetFrom(Vec2 value) const;
    TweenHandle SetFrom(Color value) const;

    // Once, when the tween starts after its delay.
    TweenHandle OnStart(std::function<void()> callback) const;
    // Every frame after the value is applied, with the elapsed fraction of the current loop, 0..1.
    TweenHandle OnUpdate(std::function<void(float progress)> callback) const;
    // Once, after the final value of the last loop is applied.
    TweenHandle OnComplete(std::function<void()> callback) const;

    bool operator==(const TweenHandle&) const = default;

private:
    TweenId id_ = 0;
};

// Runs every tween of one engine. Records live in one vector ordered by id, so a frame with many
// tweens touches contiguous memory and allocates nothing once it has settled.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenHandle Start(TweenTrack track, float duration);

    // Advances every running tween by one frame; the engine calls it after the routines.
    void Update();
    // The same with the frame's deltas given, for driving the manager without a running frame.
    void Update(float scaledDelta, float unscaledDelta);

    // Tweens started by the completions this fires keep running.
    void KillAll(bool complete = false);
    // Kills the tweens on exactly this object; returns how many.
    int KillTarget(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    bool IsActive(TweenId id) const;
    void Kill(TweenId id, bool complete);
    void SetEase(TweenId id, Ease ease);
    void SetLoops(TweenId id, int count, LoopType type);
    void SetDelay(TweenId id, float seconds);
    void SetIgnoreTimeScale(TweenId id, bool ignore);
    void SetFrom(TweenId id, const TweenValue& value);
    void OnStart(TweenId id, std::function<void()> callback);
    void OnUpdate(TweenId id, std::function<void(float)> callback);
    void OnComplete(TweenId id, std::function<void()> callback);

private:
    struct Record;
    class Busy;

    Record* Find(TweenId id);
    const Record* Find(TweenId id) const;
    bool Live(const Record& record) const;
    void Advance(Record& record, double delta);
    void Begin(Record& record);
    void Apply(Record& record, long long loop, float progress);
    void Finish(Record& record);
    bool Stop(Record& record, bool complete);
    void Settle();

    std::vector<Record> records_;
    // Tweens started while callbacks run; they join records_ once the manager is idle again. Boxed
    // so that starting more of them never moves one whose callback is running.
    std::vector<std::unique_ptr<Record>> incoming_;
    int busy_ = 0;
};

// Shorthands that start tweens on the current engine. A null target gives an inactive handle.
namespace Tween {

// RectTransform::anchoredPosition.
TweenHandle Move(GameObject* object, Vec2 to, float duration);
TweenHandle MoveX(GameObject* object, float x, float duration);
TweenHandle MoveY(GameObject* object, float y, float duration);
// RectTransform::localScale.
TweenHandle Scale(GameObject* object, Vec2 to, float duration);
TweenHandle Scale(GameObject* object, float to, float duration);
// RectTransform::rotation, in degrees: to an angle, or by an angle from wherever it starts.
TweenHandle Rotate(GameObject* object, float degrees, float duration);
TweenHandle RotateBy(GameObject* object, float degrees, float duration);
TweenHandle Colour(Graphic* graphic, Color to, float duration);
// Alpha alone, leaving the colour's other channels to whoever else changes them.
TweenHandle Fade(Graphic* graphic, float alpha, float duration);
TweenHandle Fade(CanvasGroup* group, float alpha, float duration);
// Any engine object with a float fillAmount, such as an Image.
template <class T>
TweenHandle Fill(T* image, float to, float duration);
// A float or a vector from one value to another, handed to the setter every frame; with a target,
// the tween ends with it and can be killed through it.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                  const Object* target = nullptr);
TweenHandle Vector(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter,
                   const Object* target = nullptr);
// Calls fn after the given seconds; kill it like any tween.
TweenHandle DelayedCall(float seconds, std::function<void()> fn, const Object* target = nullptr);

void KillAll(bool complete = false);
int KillTarget(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

// The current engine's manager.
TweenManager& Manager();

}  // namespace Tween

template <class T>
TweenHandle Tween::Fill(T* image, float to, float duration) {
    static_assert(std::is_base_of_v<Object, T>);
    if (!image) return {};
    TweenTrack track;
    track.target = image;
    track.hasTarget = true;
    track.read = [image] { return TweenValue::Of(image->fillAmount); };
    track.write = [image](const TweenValue& value) { image->fillAmount = value.Scalar(); };
    track.to = TweenValue::Of(to);
    return Manager().Start(std::move(track), duration);
}

}  // namespace Zorvik::Engine

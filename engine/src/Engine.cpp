#include "engine/Engine.h"

#include <poll.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/DrawList.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "engine/RoutineRunner.h"
#include "engine/Tween.h"

namespace Zorvik::Engine {

namespace {

Engine* current = nullptr;

bool Readable(int descriptor) {
    pollfd entry{descriptor, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

// Until a backend supplies real fonts: every code point half as wide as the font is high.
class EstimatedTextMetrics final : public ITextMetrics {
public:
    float Width(std::string_view utf8, float size, bool /*bold*/) const override {
        const auto codePoints = std::count_if(
            utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return static_cast<float>(codePoints) * size * 0.5f;
    }
    float LineHeight(float size, bool /*bold*/) const override { return size * 1.2f; }
};

void DrawTree(GameObject& object, IRenderer& renderer, float alpha, const Affine2D& parentToScreen,
              Vec2 parentSize) {
    if (!object.ActiveSelf()) return;
    bool masks = false;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (component->GetDrawRole() == Component::DrawRole::CanvasGroup)
            alpha *= static_cast<const CanvasGroup&>(*component).alpha;
        else if (component->GetDrawRole() == Component::DrawRole::RectMask)
            masks = true;
    }
    DrawContext context{renderer, alpha, parentToScreen * object.Rect().ToParent(parentSize),
                        object.Rect().LocalRect(parentSize).Size()};
    for (const auto& component : object.Components())
        if (component->GetDrawRole() == Component::DrawRole::Graphic && component->Enabled())
            static_cast<Graphic&>(*component).Draw(context);
    if (masks) renderer.PushClip(object.ScreenRect());
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        DrawTree(*object.Child(i), renderer, alpha, context.toScreen, context.size);
    if (masks) renderer.PopClip();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : screenSize_(options.screenSize),
      scenes_(std::make_unique<SceneManager>()),
      lifecycle_(std::make_unique<Lifecycle>()),
      routines_(std::make_unique<RoutineRunner>()),
      tweens_(std::make_unique<TweenManager>()),
      events_(std::make_unique<EventSystem>()),
      frame_(std::make_unique<DrawList>(TextMetrics())),
      shownFrame_(std::make_unique<DrawList>(TextMetrics())) {
    assert(!current && "one engine at a time");
    current = this;
}

Engine::~Engine() {
    scenes_->UnloadAll();
    lifecycle_->FlushDestroyed();
    events_.reset();
    tweens_.reset();
    routines_.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

const ITextMetrics& Engine::TextMetrics() const {
    static const EstimatedTextMetrics estimate;
    return metrics_ ? *metrics_ : estimate;
}

void Engine::Frame(double realDeltaSeconds, IRenderer* renderer) {
    time_.Advance(realDeltaSeconds);
    OnBeforeUpdate.Invoke();
    input_.BeginFrame();
    events_->Process(input_);
    // Before Start: a scene that arrives runs its first Start and Update in this very frame.
    scenes_->StepAsync();
    lifecycle_->RunStarts();
    lifecycle_->RunUpdates();
    routines_->Resume(false);
    tweens_->Update();
    lifecycle_->RunLateUpdates();
    if (renderer) Draw(*renderer, false);
    routines_->Resume(true);
    lifecycle_->FlushDestroyed();
}

std::vector<GameObject*> Engine::RootsInDrawOrder() const {
    struct Entry {
        int order;
        GameObject* root;
    };
    std::vector<Entry> entries;
    for (const auto& scene : scenes_->Scenes())
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            GameObject* root = scene->Root(i);
            const Canvas* canvas = root->GetComponent<Canvas>();
            entries.push_back({canvas ? canvas->sortingOrder : 0, root});
        }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<GameObject*> roots;
    roots.reserve(entries.size());
    for (const Entry& e : entries) roots.push_back(e.root);
    return roots;
}

void Engine::Render(IRenderer& renderer) { Draw(renderer, true); }

// The calls a frame shares with the one before it are mostly the still background; the picture they
// leave is kept, and later frames that start with the same calls put it back and draw only the rest.
bool Engine::Draw(IRenderer& renderer, bool always) {
    frame_->Clear();
    frame_->SetMetrics(renderer);
    frame_->BeginFrame(Color::Black());
    for (GameObject* root : RootsInDrawOrder()) DrawTree(*root, *frame_, 1, {}, screenSize_);
    frame_->EndFrame();
    const bool sameRenderer = &renderer == shownOn_;
    if (!always && sameRenderer && *frame_ == *shownFrame_) return false;
    const std::size_t common = sameRenderer ? frame_->CommonPrefix(*shownFrame_) : 0;
    const std::size_t shared = frame_->UnclippedBoundary(common);
    // A picture kept up to the first change is the cheaper start; one that must stop short of it,
    // at the clip the change lies in, leaves more to draw again than the area around the changes.
    if (!always && sameRenderer && shared < common && DrawChangesOnly(renderer)) {
        std::swap(frame_, shownFrame_);
        return true;
    }
    if (!sameRenderer || keptCalls_ > shared) keptCalls_ = 0;
    frame_->Replay(renderer, 0, 1);
    if (keptCalls_ > 0 && renderer.RestorePicture()) {
        frame_->Replay(renderer, keptCalls_, frame_->Size());
    } else {
        // Drawing on demand keeps nothing: it comes once, between frames.
        const bool keep = !always && shared > 1;
        frame_->Replay(renderer, 1, keep ? shared : frame_->Size());
        keptCalls_ = 0;
        if (keep) {
            if (renderer.KeepPicture()) keptCalls_ = shared;
            frame_->Replay(renderer, shared, frame_->Size());
        }
    }
    std::swap(frame_, shownFrame_);
    shownOn_ = &renderer;
    return true;
}

bool Engine::DrawChangesOnly(IRenderer& renderer) {
    const std::optional<Rect> damage = frame_->Damage(*shownFrame_);
    if (!damage) return false;
    // Whole pixels, so that the clips inside it round as they do in a whole frame.
    const float left = std::max(0.0f, std::floor(damage->x));
    const float top = std::max(0.0f, std::floor(damage->y));
    const float right = std::min(screenSize_.x, std::ceil(damage->x + damage->width));
    const float bottom = std::min(screenSize_.y, std::ceil(damage->y + damage->height));
    // Beyond half the screen, the kept picture and a whole redraw cost no more.
    if ((right - left) * (bottom - top) > screenSize_.x * screenSize_.y / 2) return false;
    if (!renderer.ResumeLastFrame()) return false;
    frame_->ReplayOver(renderer, {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)});
    return true;
}

EventToken Engine::AddWakeSource(WakeSource source) {
    wakeSources_.emplace_back(++lastWakeToken_, std::move(source));
    return lastWakeToken_;
}

void Engine::RemoveWakeSource(EventToken token) {
    std::erase_if(wakeSources_, [token](const auto& entry) { return entry.first == token; });
}

void Engine::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    // A source still readable right after it ran has nothing it can take now: it waits for the frame.
    std::vector<EventToken> spent;
    while (true) {
        const auto now = Clock::now();
        if (now >= deadline) return;
        std::vector<pollfd> watched;
        std::vector<EventToken> owners;
        for (const auto& [token, source] : wakeSources_) {
            const int descriptor = source.descriptor ? source.descriptor() : -1;
            if (descriptor < 0 || std::find(spent.begin(), spent.end(), token) != spent.end()) continue;
            watched.push_back({descriptor, POLLIN, 0});
            owners.push_back(token);
        }
        if (watched.empty()) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
        const timespec timeout{static_cast<std::time_t>(left / 1'000'000'000),
                               static_cast<long>(left % 1'000'000'000)};
        const int ready = ::ppoll(watched.data(), watched.size(), &timeout, nullptr);
        if (ready < 0) {
            // A signal (the player stopping the game) ends the wait at once.
            if (errno != EINTR) std::this_thread::sleep_until(deadline);
            return;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            const auto it = std::find_if(wakeSources_.begin(), wakeSources_.end(),
                                         [&](const auto& entry) { return entry.first == owners[i]; });
            // Removed by a source that ran before it.
            if (it == wakeSources_.end()) continue;
            // A copy: the handler may remove its own source.
            const WakeSource source = it->second;
            if (source.ready) source.ready();
            const int descriptor = source.descriptor ? source.descriptor() : -1;
            if (descriptor >= 0 && Readable(descriptor)) spent.push_back(owners[i]);
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    lifecycle_->SendApplicationPause(paused);
    OnApplicationPaused.Invoke(paused);
}

}  // namespace Zorvik::Engine

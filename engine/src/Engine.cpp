#include "engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "engine/RoutineRunner.h"
#include "engine/Tween.h"

namespace Zorvik::Engine {

namespace {

Engine* current = nullptr;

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

void DrawTree(GameObject& object, IRenderer& renderer, float alpha) {
    if (!object.ActiveSelf()) return;
    bool masks = false;
    for (const auto& component : object.Components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(component.get()); group && group->Enabled())
            alpha *= group->alpha;
        if (auto* mask = dynamic_cast<RectMask*>(component.get()); mask && mask->Enabled()) masks = true;
    }
    DrawContext context{renderer, alpha};
    for (const auto& component : object.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled())
            graphic->Draw(context);
    if (masks) renderer.PushClip(object.ScreenRect());
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawTree(*object.Child(i), renderer, alpha);
    if (masks) renderer.PopClip();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : screenSize_(options.screenSize),
      scenes_(std::make_unique<SceneManager>()),
      lifecycle_(std::make_unique<Lifecycle>()),
      routines_(std::make_unique<RoutineRunner>()),
      tweens_(std::make_unique<TweenManager>()),
      events_(std::make_unique<EventSystem>()) {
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
    beforeUpdate.Invoke();
    input_.BeginFrame();
    events_->Process(input_);
    // Before Start: a scene that arrives runs its first Start and Update in this very frame.
    scenes_->StepAsync();
    lifecycle_->RunStarts();
    lifecycle_->RunUpdates();
    routines_->Resume(false);
    tweens_->Update();
    lifecycle_->RunLateUpdates();
    if (renderer) Render(*renderer);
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

void Engine::Render(IRenderer& renderer) {
    renderer.BeginFrame(Color::Black());
    for (GameObject* root : RootsInDrawOrder()) DrawTree(*root, renderer, 1);
    renderer.EndFrame();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    lifecycle_->SendApplicationPause(paused);
    applicationPaused.Invoke(paused);
}

}  // namespace Zorvik::Engine

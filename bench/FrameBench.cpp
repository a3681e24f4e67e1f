/*
 * Times frames of a synthetic screen of 500 objects, once with drawing and once without, so the
 * difference between the two shows what drawing costs. BusyScreen builds a tree of panels, rows
 * and cells through a registered scene, then animates a spread of the cells and runs warm-up
 * frames before timing starts.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/Backend.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Tween.h"

namespace {

using namespace Zorvik;
using Engine::GameObject;

constexpr int ObjectCount = 500;
constexpr int TweenCount = 100;

// A busy screen: nested panels of images and labels, a fifth of them animated for ever.
class BusyScreen {
public:
    BusyScreen() : backend_(Backends::CreateHeadlessBackend({})) {
        engine_.SetTextMetrics(&backend_->Renderer());
        engine_.Scenes().RegisterScene("Bench", [this](Engine::Scene& scene) { Build(scene); });
        engine_.Scenes().LoadScene("Bench");
        // Spreads the tweens evenly over the cells. The build makes 440 of them, so i = 1, 2, 3
        // picks cells 4, 8, 13. Multiplying before dividing keeps the fraction from being lost at
        // each step.
        for (int i = 0; i < TweenCount; ++i)
            Animate(leaves_[static_cast<std::size_t>(i) * leaves_.size() / TweenCount], i);
        // Past the first frames that lay out text and fill the caches.
        for (int i = 0; i < 10; ++i) engine_.Frame(1.0 / 60, &backend_->Renderer());
    }

    // A null renderer advances tweens and logic without drawing.
    void Frame(bool render) { engine_.Frame(1.0 / 60, render ? &backend_->Renderer() : nullptr); }
    int Objects() const { return objects_; }
    int Tweens() { return engine_.Tweens().ActiveCount(); }

private:
    GameObject* Add(const std::string& name, GameObject* parent) {
        ++objects_;
        return GameObject::Create(name, parent);
    }

    void Build(Engine::Scene& scene) {
        GameObject* root = scene.CreateRoot("Root");
        ++objects_;
        root->Rect().Stretch();
        root->AddComponent<Engine::Canvas>();
        // The object count alone ends the build, and the inner loops check it too, so it stops at
        // exactly 500 even in the middle of a row. A full panel takes 51 objects: itself, 5 rows
        // and 45 cells.
        for (int p = 0; objects_ < ObjectCount; ++p) {
            GameObject* panel = Add("Panel" + std::to_string(p), root);
            // Nine positions from -580 to 460; the tenth panel wraps round and lies over the
            // first.
            panel->Rect().Center({700, 130}, {0, -580.0f + 130.0f * static_cast<float>(p % 9)});
            panel->AddComponent<Engine::Image>()->color = Engine::Color::Rgb(0x1d5c45);
            for (int r = 0; r < 5 && objects_ < ObjectCount; ++r) {
                GameObject* row = Add("Row" + std::to_string(r), panel);
                row->Rect().Center({680, 24}, {0, -52.0f + 26.0f * static_cast<float>(r)});
                row->AddComponent<Engine::Image>()->shape = Engine::ImageShape::RoundedRect;
                for (int c = 0; c < 9 && objects_ < ObjectCount; ++c) AddLeaf(row, c);
            }
        }
    }

    void AddLeaf(GameObject* row, int column) {
        GameObject* leaf = Add("Cell" + std::to_string(column), row);
        leaf->Rect().Center({70, 22}, {-300.0f + 75.0f * static_cast<float>(column), 0});
        if (column % 2 == 0) {
            auto* image = leaf->AddComponent<Engine::Image>();
            image->shape = Engine::ImageShape::Circle;
            image->color = Engine::Color::Rgb(0xf2c230);
        } else {
            auto* label = leaf->AddComponent<Engine::Label>();
            // The running object count makes each label's text different, so one label's laid-out
            // text cannot serve for another. The first label is object 5 and reads ₹50.
            label->SetText("<b>₹" + std::to_string(objects_ * 10) + "</b>");
            label->fontSize = 16;
        }
        leaves_.push_back(leaf);
    }

    static void Animate(GameObject* leaf, int index) {
        if (index % 2 == 0)
            Engine::Tween::Scale(leaf, 1.3f, 0.7f)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetEase(Engine::Ease::InOutSine);
        else
            Engine::Tween::Move(leaf, leaf->Rect().anchoredPosition + Engine::Vec2{0, 8}, 0.5f)
                .SetLoops(-1, Engine::LoopType::Yoyo);
    }

    // Declared before the engine so that it outlives it, as the engine holds its renderer for text
    // metrics.
    std::unique_ptr<Backends::Backend> backend_;
    Engine::Engine engine_;
    std::vector<GameObject*> leaves_;
    int objects_ = 0;
};

void BM_BusyFrameRendered(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) screen.Frame(true);
    state.counters["objects"] = screen.Objects();
    state.counters["tweens"] = screen.Tweens();
}
BENCHMARK(BM_BusyFrameRendered);

// The same frame without drawing: what the game logic, tweens and lifecycle cost on their own.
void BM_BusyFrameNotRendered(benchmark::State& state) {
    BusyScreen screen;
    for (auto _ : state) screen.Frame(false);
    state.counters["objects"] = screen.Objects();
    state.counters["tweens"] = screen.Tweens();
}
BENCHMARK(BM_BusyFrameNotRendered);

}  // namespace

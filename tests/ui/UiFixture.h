#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "ui/Page.h"
#include "ui/PageStacker.h"

namespace Zorvik::UI::Testing {

// A page that counts how often it was opened and closed.
class CountingPage : public Page {
public:
    int opened = 0;
    int closed = 0;

    void OnPageOpened() override {
        ++opened;
        Page::OnPageOpened();
    }
    void OnPageClosed() override {
        ++closed;
        Page::OnPageClosed();
    }
};

// An engine with a memory-only preference store under the secured facade, a "Test" scene, captured log
// lines, and the page stack and session flags emptied before and after.
class UiFixture : public testing::Test {
    // First in, last out: the engine's teardown may still log.
    Engine::Log log_;

protected:
    static constexpr double Dt = 1.0 / 60;

    UiFixture() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        PageStacker::Refresh();
        engine_.Scenes().RegisterScene("Test", [](Engine::Scene&) {});
        scene_ = engine_.Scenes().LoadScene("Test");
    }

    ~UiFixture() override {
        PageStacker::Refresh();
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // A page on a root of the test scene, its panel root a hidden child "<name>/Panel".
    template <class T = CountingPage>
    T* MakePage(const std::string& name, bool hidesPrevious = true, bool stackable = true) {
        const Engine::BuildScope scope;
        Engine::GameObject* root = scene_->CreateRoot(name);
        auto* page = root->AddComponent<T>();
        Engine::GameObject* panel = Engine::GameObject::Create("Panel", root);
        panel->SetActive(false);
        page->panelRoot = panel;
        page->shouldHidePreviousPanel = hidesPrevious;
        page->isStackable = stackable;
        return page;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine_.Frame(Dt);
    }
    void RunFor(double seconds) { Frame(static_cast<int>(std::lround(seconds / Dt))); }

    // Pointer down and up on the centre of the object, one frame each.
    void Tap(const Engine::GameObject* object) {
        const Engine::Vec2 centre = object->ScreenRect().Center();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
        Frame();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
        Frame();
    }
    void Tap(const std::string& path) {
        const Engine::GameObject* object = engine_.Scenes().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path;
        Tap(object);
    }
    void PressBack() {
        engine_.GetInput().QueueKey(Engine::Key::Back);
        Frame();
    }

    bool Logged(std::string_view part) const {
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines_;
    Engine::Prefs prefs_;
    Core::PlayerSettings settings_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
};

}  // namespace Zorvik::UI::Testing

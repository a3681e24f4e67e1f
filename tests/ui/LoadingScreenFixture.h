#pragma once

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Testing {

// The loading screen on a root of `scene` with just the parts it drives, all hidden:
// LoadingScreen/{Overlay/Message, Splash/Bar, Retry, Slow}.
inline UI::LoadingScreen* BuildLoadingScreen(Engine::Scene& scene) {
    using Engine::GameObject;
    GameObject* root = scene.CreateRoot("LoadingScreen");
    auto* screen = root->AddComponent<UI::LoadingScreen>();
    GameObject* overlay = GameObject::Create("Overlay", root);
    screen->loadingScreen = overlay;
    screen->message = GameObject::Create("Message", overlay)->AddComponent<Engine::Label>();
    GameObject* splash = GameObject::Create("Splash", root);
    screen->splashScreen = splash;
    auto* bar = GameObject::Create("Bar", splash)->AddComponent<Engine::Image>();
    bar->fillMethod = Engine::FillMethod::Horizontal;
    bar->fillAmount = 0;
    screen->loadingProgress = bar;
    screen->internetRetryScreen = GameObject::Create("Retry", root);
    screen->slowInternetScreen = GameObject::Create("Slow", root);
    for (GameObject* part :
         {overlay, splash, screen->internetRetryScreen.Get(), screen->slowInternetScreen.Get()})
        part->SetActive(false);
    return screen;
}

// Runs frames of 1/60 s on the manual clock until `seconds` more have passed.
inline void RunFor(Engine::Engine& engine, double seconds) {
    const long long frames = std::llround(seconds * 60);
    for (long long i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
}

}  // namespace Zorvik::Testing

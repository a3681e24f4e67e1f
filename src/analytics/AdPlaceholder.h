#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/StandinAds.h"

namespace Zorvik::Analytics {

// Draws the sandbox network's ads: a banner strip at the bottom and a full-screen card with a close
// button, both marked as test ads.
class AdPlaceholder : public Engine::Component {
public:
    static constexpr int SortingOrder = 90;

    // The app sets it before "Init" loads; null: nothing is drawn.
    static void UseSandbox(Platform::SandboxAdNetwork* sandbox);

    Engine::Ref<Engine::GameObject> banner;
    Engine::Ref<Engine::GameObject> fullScreen;

    void OnCloseClicked();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Root "AdPlaceholder" with BannerAd and InterstitialAd/Card/CloseAdButton, both hidden.
AdPlaceholder* BuildAdPlaceholder(Engine::GameObject* root);

}  // namespace Zorvik::Analytics

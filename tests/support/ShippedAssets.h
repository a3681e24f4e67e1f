#pragma once

#include "app/CommandLine.h"
#include "engine/Resources.h"

namespace Zorvik::Testing {

// The shipped assets, found as the app finds them, as the current resources while this lives.
class ShippedAssets {
public:
    ShippedAssets() { Engine::Resources::SetCurrent(&resources_); }
    ~ShippedAssets() { Engine::Resources::SetCurrent(nullptr); }
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;

private:
    Engine::Resources resources_{App::AssetsFolder(App::ProcessEnvironment)};
};

}  // namespace Zorvik::Testing

#pragma once

#include <string>

#include "engine/Component.h"

namespace Zorvik::Analytics {

// Starts screen recording and gives it the player's analytics identity.
class SmartlookManager : public Engine::Component {
public:
    std::string smartlookProjectKey;

protected:
    void Start() override;
};

}  // namespace Zorvik::Analytics

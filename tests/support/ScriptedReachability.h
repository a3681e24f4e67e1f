#pragma once

#include "platform/Reachability.h"

namespace Zorvik::Testing {

// A network the test takes away and gives back; a flip is reported as the platform reports it.
class ScriptedReachability final : public Platform::Reachability {
public:
    bool IsReachable() const override { return reachable; }

    void SetReachable(bool value) {
        if (value == reachable) return;
        reachable = value;
        OnChanged.Invoke(value);
    }

    bool reachable = true;
};

}  // namespace Zorvik::Testing

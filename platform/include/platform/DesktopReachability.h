#pragma once

#include "platform/Reachability.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {

// The desktop is taken as always online unless forced offline by a setting or the script
// {"service":"reachability","offline":true}.
class DesktopReachability final : public Reachability {
public:
    DesktopReachability(PlatformRecorder& recorder, bool forcedOffline);
    ~DesktopReachability() override;
    DesktopReachability(const DesktopReachability&) = delete;
    DesktopReachability& operator=(const DesktopReachability&) = delete;

    bool IsReachable() const override { return !forcedOffline_; }
    void SetForcedOffline(bool offline);

private:
    PlatformRecorder& recorder_;
    bool forcedOffline_;
};

}  // namespace Zorvik::Platform

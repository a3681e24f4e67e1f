#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Zorvik::Engine {

class RoutineRunner {
public:
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    std::size_t RunningCount() const;

    // Resumes every routine whose wait is over; endOfFrame selects the EndOfFrame waits.
    void Resume(bool endOfFrame);
    ~RoutineRunner();

private:
    struct Running {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        bool stepping = false;
        bool stopRequested = false;
    };
    // Advances the routine; true once it has finished.
    bool Step(Routine::Handle handle, bool endOfFrame);
    static bool Ready(Routine::promise_type& p, bool endOfFrame);
    static void Destroy(Running& r);
    void Compact();
    template <class Match>
    void StopWhere(Match&& match);

    std::vector<Running> routines_;
    RoutineId lastId_ = 0;
    bool resuming_ = false;
};

}  // namespace Zorvik::Engine

/*
 * Connects a component to the engine's services: changes of the enabled flag go to the lifecycle,
 * and routines are started with the component as owner, so its destructor can stop them all.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/RoutineRunner.h"

namespace Zorvik::Engine {

Component::~Component() {
    if (Engine::HasCurrent()) Engine::Current().Routines().StopAll(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Under an inactive object only the flag changes, and the lifecycle is not told.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy()) return;
    if (enabled)
        Engine::Current().Lifecycles().Activated(this);
    else
        Engine::Current().Lifecycles().Deactivated(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !destroyPending_;
}

RoutineId Component::StartRoutine(Routine routine) {
    // An id of 0 means that nothing was started.
    if (!IsActiveAndEnabled() || !routine.Valid()) return 0;
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Engine::Current().Routines().Stop(id); }

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(this); }

}  // namespace Zorvik::Engine

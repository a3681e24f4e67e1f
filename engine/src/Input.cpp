/*
 * Moves queued input into per-frame lists, so that queries during a frame see one fixed batch.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace Zorvik::Engine {

bool Input::GetKeyDown(Key key) { return Engine::Current().GetInput().KeyDownThisFrame(key); }

Vec2 Input::PointerPosition() { return Engine::Current().GetInput().LastPointerPosition(); }

void Input::BeginFrame() {
    framePointer_ = std::move(queuedPointer_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    queuedPointer_.clear();
    frameKeys_ = std::move(queuedKeys_);
    queuedKeys_.clear();
    frameText_ = std::move(queuedText_);
    queuedText_.clear();
    // The last non-wheel event wins; without one the old position stays.
    for (const PointerEvent& e : framePointer_)
        if (e.type != PointerEvent::Type::Wheel) pointer_ = e.position;
}

bool Input::KeyDownThisFrame(Key key) const {
    return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

}  // namespace Zorvik::Engine

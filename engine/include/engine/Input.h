#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace Zorvik::Engine {

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

struct PointerEvent {
    enum class Type { Down, Move, Up, Wheel };
    Type type = Type::Down;
    Vec2 position;  // screen units
    Vec2 wheel;     // scroll amount for Wheel
};

// Input queued by a backend or the automation driver and handed to the frame that follows.
class Input {
public:
    void QueuePointer(PointerEvent event) { queuedPointer_.push_back(event); }
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    void QueueText(const std::string& utf8) { queuedText_ += utf8; }

    // True during the frame in which the key was pressed.
    static bool GetKeyDown(Key key);
    static Vec2 PointerPosition();

    // Moves queued input into the current frame; called at the start of each frame.
    void BeginFrame();
    const std::vector<PointerEvent>& FramePointerEvents() const { return framePointer_; }
    const std::vector<Key>& FrameKeys() const { return frameKeys_; }
    const std::string& FrameText() const { return frameText_; }
    bool KeyDownThisFrame(Key key) const;
    Vec2 LastPointerPosition() const { return pointer_; }

private:
    std::vector<PointerEvent> queuedPointer_, framePointer_;
    std::vector<Key> queuedKeys_, frameKeys_;
    std::string queuedText_, frameText_;
    Vec2 pointer_;
};

}  // namespace Zorvik::Engine

#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/RecordText.h"
#include "engine/Log.h"
#include "net/BaseSocketEventHandler.h"
#include "net/SceneUnloadHook.h"

namespace Zorvik::Networking {

// Receives one kind of push, decodes the whole message as Record and hands it to the listener.
// Registered from construction until the next scene unload (or its destruction, if sooner).
template <class Record>
class SocketEventReceiver : public BaseSocketEventHandler {
public:
    using Listener = std::function<void(const Record&)>;

    SocketEventReceiver(SocketResponseGameEventType type, Listener listener)
        : name_(EventTypeName(type)),
          listener_(std::move(listener)),
          callback_(MakeSocketCallback([this](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                              const std::string* message) { OnMessage(message); })),
          unloadHook_([this] { UnRegisterSocketEventCallback(); }) {
        SocketEventReceiver::RegisterSocketEventCallback();
    }
    ~SocketEventReceiver() override { SocketEventReceiver::UnRegisterSocketEventCallback(); }

    void RegisterSocketEventCallback() override {
        if (registered_) return;
        registered_ = true;
        AddEvent(name_, callback_);
    }
    void UnRegisterSocketEventCallback() override {
        if (!registered_) return;
        registered_ = false;
        RemoveEvent(name_, callback_);
    }

    const std::string& EventName() const { return name_; }
    bool IsRegistered() const { return registered_; }

protected:
    // A receiver may drop records its listener must not see yet.
    virtual bool Accepts(const Record&) const { return true; }

private:
    void OnMessage(const std::string* message) {
        if (!message) return;
        std::string error;
        Record record{};
        if (!Core::ParseRecordWith(*message, &error,
                                   [&record](const nlohmann::json& value) { from_json(value, record); })) {
            Engine::Log::Warning("Socket push ", name_, " dropped: ", error);
            return;
        }
        if (listener_ && Accepts(record)) listener_(record);
    }

    std::string name_;
    Listener listener_;
    SocketCallback callback_;
    bool registered_ = false;
    SceneUnloadHook unloadHook_;
};

}  // namespace Zorvik::Networking

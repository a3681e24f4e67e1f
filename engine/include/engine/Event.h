#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zorvik::Engine {

using EventToken = std::uint64_t;

// Multicast callback. Handlers added or removed while it is being invoked take effect for the next
// invocation; invoking an event nobody subscribed to does nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        const EventToken token = ++lastToken_;
        handlers_->push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Remove(EventToken token) {
        std::erase_if(*handlers_, [token](const Entry& e) { return e.token == token; });
    }

    // Adds the handler and returns what removes it again: for owners that keep a list of their
    // subscriptions and undo them all when they go. The event must outlive the returned call.
    std::function<void()> Subscribe(Handler handler) {
        const EventToken token = Add(std::move(handler));
        return [this, token] { Remove(token); };
    }

    void Clear() { handlers_->clear(); }
    bool Empty() const { return handlers_->empty(); }
    std::size_t Count() const { return handlers_->size(); }

    void Invoke(Args... args) const {
        const auto snapshot = *handlers_;
        const auto live = handlers_;
        for (const Entry& entry : snapshot) {
            const bool stillSubscribed = std::any_of(live->begin(), live->end(),
                                                     [&](const Entry& e) { return e.token == entry.token; });
            if (stillSubscribed) (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
    };
    std::shared_ptr<std::vector<Entry>> handlers_ = std::make_shared<std::vector<Entry>>();
    EventToken lastToken_ = 0;
};

}  // namespace Zorvik::Engine

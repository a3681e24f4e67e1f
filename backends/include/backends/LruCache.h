#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace Zorvik::Backends {

// Keeps the most recently used values within an entry and a cost budget; values are destroyed when
// evicted, so they can own textures or fonts. The entry just inserted is never evicted.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    LruCache(std::size_t maxEntries, std::size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, found->second);
        return &found->second->value;
    }

    Value& Insert(Key key, Value value, std::size_t cost) {
        Erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(std::move(key), order_.begin());
        cost_ += cost;
        while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) EraseLast();
        return order_.front().value;
    }

    void Erase(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return;
        cost_ -= found->second->cost;
        order_.erase(found->second);
        index_.erase(found);
    }

    // Erases, least recently used first, the values that stale holds for, up to the first it does not.
    template <class Predicate>
    void EraseStale(Predicate stale) {
        while (!order_.empty() && stale(order_.back().value)) EraseLast();
    }

    void Clear() {
        index_.clear();
        order_.clear();
        cost_ = 0;
    }

    std::size_t Size() const { return order_.size(); }
    std::size_t Cost() const { return cost_; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };

    void EraseLast() {
        cost_ -= order_.back().cost;
        index_.erase(order_.back().key);
        order_.pop_back();
    }

    std::size_t maxEntries_;
    std::size_t maxCost_;
    std::size_t cost_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace Zorvik::Backends

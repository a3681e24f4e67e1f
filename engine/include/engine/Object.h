#pragma once

#include <memory>

namespace Zorvik::Engine {

// Base of everything the engine can destroy. A Ref taken from it reads as null once it is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const bool> Lifeline() const { return lifeline_; }

private:
    std::shared_ptr<const bool> lifeline_ = std::make_shared<const bool>(true);
};

// Non-owning reference to an engine object; null after the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) life_ = object->Lifeline();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : object_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace Zorvik::Engine

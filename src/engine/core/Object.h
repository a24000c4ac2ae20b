// Base of everything in a World that other code may hold on to beyond a frame: scene objects,
// components and data assets. Each carries a life token; an Engine::Ref<T> watches that token so a
// holder learns that its target is gone instead of touching freed memory.
#pragma once

#include <memory>

namespace Engine {

template <class T> class Ref;

class Object {
public:
    Object() : lifeToken_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

protected:
    // Every Ref to this object reads null from now on, though its memory may live a little longer.
    void ExpireRefs() { lifeToken_.reset(); }

private:
    template <class T> friend class Ref;
    std::shared_ptr<char> lifeToken_;
};

// A weak handle to an Object: Get() is null once the target has been destroyed. Comparisons look at
// the target's address, so a Ref to a destroyed object still compares equal to another Ref to it.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) {
            token_ = static_cast<const Object*>(target)->lifeToken_;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.Get()), token_(other.Token()) {}

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return target_ != nullptr; }
    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

    const std::weak_ptr<char>& Token() const { return token_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.target_ == b.target_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace Engine

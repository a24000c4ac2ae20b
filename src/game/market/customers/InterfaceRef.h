// InterfaceRef<T>: a pointer to an interface (a cash desk client, an interaction point, an
// interaction controller, a market section) that knows when the engine object behind it is gone.
// When the target is an Engine::Object (a component), the reference watches its life token, as an
// Engine::Ref does, and Get() turns null once the object is destroyed; a target that is not an
// engine object (a test double) is taken as alive for as long as it is referenced.
//
// Design decisions: the object is found by a dynamic_cast once, when the reference is made; Get()
// is a token check, so per-frame reads cost nothing and never allocate. Address() keeps the
// original pointer for comparisons and removals after the target is gone; it must never be
// dereferenced.
#pragma once

#include "engine/core/Object.h"

#include <memory>

namespace Larkspur::Market::Customers {

template <class T> class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(T* target) : target_(target) {
        if (const auto* object = dynamic_cast<const Engine::Object*>(target)) {
            token_ = Engine::Ref<const Engine::Object>(object).Token();
            watchesToken_ = true;
        }
    }

    // The target, or null when none was set or its object has been destroyed.
    T* Get() const { return watchesToken_ && token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Whether a target was set (it may be gone since).
    bool IsSet() const { return target_ != nullptr; }
    // The pointer as set, alive or not: for comparisons only.
    T* Address() const { return target_; }
    void Reset() {
        target_ = nullptr;
        token_.reset();
        watchesToken_ = false;
    }

    friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) { return a.target_ == b.target_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
    bool watchesToken_ = false;
};

} // namespace Larkspur::Market::Customers

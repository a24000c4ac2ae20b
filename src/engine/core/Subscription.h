// A handle on a subscription to an event or a reactive stream. The subscription ends when the
// handle is disposed or destroyed, so a subscriber that keeps its handles in fields cannot be called
// after it is gone. Handles are movable, not copyable.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto dispose = std::exchange(dispose_, nullptr)) {
            dispose();
        }
    }
    bool Active() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

// Several subscriptions ended together, e.g. everything a presenter subscribed to while shown.
class CompositeSubscription {
public:
    void Add(Subscription subscription) { items_.push_back(std::move(subscription)); }
    CompositeSubscription& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Dispose() {
        for (auto& item : items_) {
            item.Dispose();
        }
        items_.clear();
    }
    std::size_t Count() const { return items_.size(); }
    ~CompositeSubscription() { Dispose(); }

private:
    std::vector<Subscription> items_;
};

} // namespace Engine

// Event<Args...>: a list of callbacks raised in subscription order.
//
// Design decisions:
// - Raising never allocates. Callbacks live in a deque, so a callback that subscribes another one
//   during a raise does not move the callback being run; the new one is first called by the next
//   raise.
// - A callback that unsubscribes itself (or another) during a raise is only marked; the list is
//   compacted once the outermost raise has finished.
// - The subscription handle holds the event's state weakly, so an event may die before its
//   subscribers and a subscriber may die before its event.
#pragma once

#include "engine/core/Subscription.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace Engine {

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Subscription Subscribe(Callback callback) {
        const std::uint64_t id = state_->nextId++;
        state_->slots.push_back(Slot{id, std::move(callback), true});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
    }

    void Raise(Args... args) const {
        // Keep the state alive even if a callback destroys the owner of this event.
        std::shared_ptr<State> state = state_;
        ++state->raising;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = state->slots[i];
            if (slot.alive) {
                slot.callback(args...);
            }
        }
        if (--state->raising == 0 && state->dirty) {
            state->Compact();
        }
    }

    std::size_t SubscriberCount() const {
        std::size_t count = 0;
        for (const Slot& slot : state_->slots) {
            count += slot.alive ? 1 : 0;
        }
        return count;
    }

    void Clear() {
        for (Slot& slot : state_->slots) {
            slot.alive = false;
        }
        state_->dirty = true;
        if (state_->raising == 0) {
            state_->Compact();
        }
    }

private:
    struct Slot {
        std::uint64_t id;
        Callback callback;
        bool alive;
    };
    struct State {
        std::deque<Slot> slots;
        int raising = 0;
        bool dirty = false;
        std::uint64_t nextId = 1;

        void Remove(std::uint64_t id) {
            for (Slot& slot : slots) {
                if (slot.id == id && slot.alive) {
                    slot.alive = false;
                    dirty = true;
                    break;
                }
            }
            if (raising == 0 && dirty) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& slot) { return !slot.alive; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Engine

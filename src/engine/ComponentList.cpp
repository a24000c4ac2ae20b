/*
 * Stores each component's index in its slot member, negative while it is not listed, so a repeated
 * Add or Remove does nothing.
 */
#include "engine/ComponentList.h"

#include "engine/scene/Component.h"

namespace Engine {

void ComponentList::Add(Component& component) {
    if (component.*slot_ >= 0) {
        return;
    }
    component.*slot_ = static_cast<int>(items_.size());
    items_.push_back(&component);
}

void ComponentList::Remove(Component& component) {
    const int slot = component.*slot_;
    if (slot < 0) {
        return;
    }
    component.*slot_ = -1;
    // Popping is kept for outside a loop, because ForEach indexes up to a count taken at its
    // start.
    if (iterating_ == 0 && static_cast<std::size_t>(slot) + 1 == items_.size()) {
        items_.pop_back();
        return;
    }
    items_[static_cast<std::size_t>(slot)] = nullptr;
    ++holes_;
    if (iterating_ == 0) {
        Compact();
    }
}

void ComponentList::Compact() {
    std::size_t write = 0;
    for (std::size_t read = 0; read < items_.size(); ++read) {
        if (Component* c = items_[read]) {
            // For [A, null, C], C moves to index 1 and its slot changes from 2 to 1.
            c->*slot_ = static_cast<int>(write);
            items_[write++] = c;
        }
    }
    items_.resize(write);
    holes_ = 0;
}

} // namespace Engine

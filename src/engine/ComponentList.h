// An ordered list of components with O(1) removal during iteration (slots are cleared, then
// compacted after the loop). Each list keeps a component's index in a slot member of Component.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

class Component;

class ComponentList {
public:
    explicit ComponentList(int Component::*slot) : slot_(slot) {}
    void Add(Component& component);
    void Remove(Component& component);
    template <class F> void ForEach(F&& f) {
        ++iterating_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* c = items_[i]) {
                f(*c);
            }
        }
        if (--iterating_ == 0 && holes_ > 0) {
            Compact();
        }
    }
    std::size_t Size() const { return items_.size() - holes_; }

private:
    void Compact();
    std::vector<Component*> items_;
    int Component::*slot_;
    std::size_t holes_ = 0;
    int iterating_ = 0;
};

} // namespace Engine

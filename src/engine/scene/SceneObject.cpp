/*
 * Keeps the object tree, the activity derived from it and the component hooks in step. A change of
 * SetActive or SetParent ends in UpdateActiveInHierarchy, which first marks the affected subtree
 * and then runs Activate or Deactivate on each marked object. Those go through EnableComponent and
 * DisableComponent, where awoken_ and enabledCalled_ keep Awake single and OnEnable and OnDisable
 * paired. Hooks may call back into these methods, so flags are set before a hook runs and tested
 * again after it.
 */
#include "engine/scene/SceneObject.h"

#include "engine/World.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {

// The transform receives *this before parent_ and children_ are constructed, which works because
// its constructor only stores the reference.
SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

// Defined here, where Component is a complete type, because destroying components_ deletes through
// unique_ptr<Component>.
SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    // Runs while tag_ still holds the old tag, since the World is given both the old and the new
    // one.
    world_.Retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

std::string SceneObject::HierarchyPath() const {
    if (!parent_) {
        return name_;
    }
    return parent_->HierarchyPath() + "/" + name_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent the result stays
    // inactive, so only activeSelf_ is remembered and no hook runs.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool active = parentActive && activeSelf_ && !destroyed_;
    if (active == activeInHierarchy_) {
        return;
    }
    // First the flags of the whole subtree, then the hooks: a hook that looks for another object of
    // the same subtree finds it active, whether or not that object's own hooks have run yet.
    std::vector<SceneObject*> changed;
    MarkActiveInHierarchy(active, changed);
    for (SceneObject* object : changed) {
        if (object->activeInHierarchy_ != active) {
            continue; // a hook of an earlier object changed it again
        }
        if (active) {
            object->Activate();
        } else {
            object->Deactivate();
        }
    }
}

void SceneObject::MarkActiveInHierarchy(bool active, std::vector<SceneObject*>& changed) {
    const bool mine = active && activeSelf_ && !destroyed_;
    // Stops at a node whose state does not change. When a parent turns active, a child with
    // activeSelf_ false stays inactive, and its whole branch is left out of the list.
    if (mine == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = mine;
    changed.push_back(this);
    for (SceneObject* child : children_) {
        child->MarkActiveInHierarchy(mine, changed);
    }
}

void SceneObject::Activate() {
    // Components may be added by the hooks run here, so the index is re-read.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        // The reference stays valid when a hook adds components, because the vector moves the
        // owning pointers and not the components themselves.
        Component& component = *components_[i];
        // Awake does not depend on enabled_: a disabled component still gets it here, and its
        // OnEnable waits for SetEnabled(true).
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        if (component.enabled_ && !component.enabledCalled_ && activeInHierarchy_) {
            EnableComponent(component);
        }
    }
}

void SceneObject::Deactivate() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.enabledCalled_) {
            DisableComponent(component);
        }
        // Done for disabled components as well, since their routines go on running until the
        // object is deactivated. It comes after OnDisable, so routines started by that hook are
        // stopped too.
        world_.Routines().StopAll(component);
    }
}

void SceneObject::EnableComponent(Component& component) {
    // Reached when a hook enables a component that Activate has not come to yet: the object is
    // already marked active, but this component has had no Awake. Activate later finds both flags
    // set and skips it.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
        if (!activeInHierarchy_ || !component.enabled_) {
            return;
        }
    }
    // Awake may have enabled the component already. If it calls SetEnabled(false) and then
    // SetEnabled(true), the second call runs OnEnable from within, and the outer call must not run
    // it again.
    if (component.enabledCalled_) {
        return;
    }
    // Set before the hook, so that an OnEnable that disables its own component finds the flag true
    // and gets its matching OnDisable.
    component.enabledCalled_ = true;
    world_.OnComponentEnabled(component);
    component.OnEnable();
}

void SceneObject::DisableComponent(Component& component) {
    // Cleared before the hook, so that a nested deactivation does not run OnDisable twice and a
    // nested enable is not ignored.
    component.enabledCalled_ = false;
    world_.OnComponentDisabled(component);
    component.OnDisable();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    // On an inactive object the component is only stored; Activate runs its Awake later. The owner
    // is set and the component listed before Awake, so the hook can already use and find it.
    if (activeInHierarchy_) {
        ref.awoken_ = true;
        ref.Awake();
        if (ref.enabled_ && activeInHierarchy_ && !ref.enabledCalled_) {
            EnableComponent(ref);
        }
    }
}

void SceneObject::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        world_.RemoveRoot(*this);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // A null parent is let through even for a root, which moves it to the end of the root list.
    if (parent == parent_ && parent != nullptr) {
        return;
    }
    // Walks up from the new parent; meeting this object means the link would close a loop, and the
    // recursive walks over the tree would not end.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            LogError("Cannot make an object a child of itself or of its own descendant: " + HierarchyPath(),
                     this);
            return;
        }
    }
    if (parent && &parent->world_ != &world_) {
        LogError("Cannot parent an object to an object of another World: " + HierarchyPath(), this);
        return;
    }
    // Read before the links change, because these world values are derived through the old parent.
    const glm::vec3 position = transform_.Position();
    const glm::quat rotation = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();

    // An object without a parent may not be in the root list yet, in which case there is nothing
    // to detach.
    if (parent_ || std::find(world_.roots_.begin(), world_.roots_.end(), this) != world_.roots_.end()) {
        DetachFromParent();
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        world_.roots_.push_back(this);
    }
    // Clearing one flag keeps MarkDirty from returning early, so the change of parent is passed on
    // to the children.
    transform_.dirty_ = false;
    transform_.MarkDirty();
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local scale
        // of 3. An axis where the parent scale is 0 keeps the world value, which avoids a division
        // by zero.
        transform_.SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    }
    // Comes last, so that hooks run by the move see the new parent and the final placement.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : world_.roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<std::size_t>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : world_.roots_;
    // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C leaves
    // B, C and then gives B, A, C.
    std::erase(siblings, this);
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first child with the name is taken, active or not, and the search does not go back:
        // with two children "A", "A/B" looks only below the first. An empty path returns this
        // object.
        for (const SceneObject* child : current->children_) {
            if (child->name_ == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

void SetActiveAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        // Each reference is resolved at its turn, because the hooks run for an earlier entry may
        // destroy a later one.
        if (SceneObject* target = object.Get()) {
            target->SetActive(active);
        }
    }
}

} // namespace Engine

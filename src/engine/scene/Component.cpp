/*
 * Forwards a component's queries to its owning object and that object's World, and turns changes
 * of the enabled flag into the owner's enable and disable steps while that object is active.
 */
#include "engine/scene/Component.h"

#include "engine/World.h"

namespace Engine {

Component::~Component() = default;

bool IsLive(const Component& component) {
    return !component.destroying_;
}

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}
const std::string& Component::Name() const {
    return owner_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // On an inactive object only the flag changes; SceneObject::Activate reads it when the object
    // becomes active.
    if (!owner_->ActiveInHierarchy() || destroying_) {
        return;
    }
    if (enabled) {
        owner_->EnableComponent(*this);
    } else if (enabledCalled_) {
        owner_->DisableComponent(*this);
    }
}

// An override that does not call this body leaves the flag false, which tells the two cases apart.
void Component::Update() {
    defaultUpdateRan_ = true;
}
void Component::LateUpdate() {
    defaultLateUpdateRan_ = true;
}

// Only the object's activity is tested, so a disabled component can start routines too.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->ActiveInHierarchy()) {
        LogWarning("A routine cannot be started on an inactive object: " + owner_->HierarchyPath(), this);
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetWorld().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

} // namespace Engine

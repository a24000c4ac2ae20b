// Component: behaviour attached to a scene object. The World calls its hooks in a fixed order.
//
// Lifecycle contract (what exists when each hook runs):
// - Awake: once, when the object is first active in the hierarchy (at creation when it is active
//   then). The object and the components added before this one exist; other components of a
//   template being instantiated exist too, but may not have had their own Awake yet. Services may
//   be asked for here.
// - OnEnable: after Awake, and again at every re-enable (component enabled and object active).
// - Start: once, just before the first Update, at the beginning of the next frame. Every component
//   created in the same step has had Awake and OnEnable by then.
// - Update / LateUpdate: every frame while enabled and active. A component that does not override
//   them costs nothing per frame: the first call of the default body takes it off the World's list.
// - OnDisable: at every deactivation, and before destruction when it was enabled.
// - OnDestroy: at destruction, only if Awake ran.
// - OnApplicationPause(bool) / OnApplicationFocus(bool) / OnApplicationQuit(): platform events,
//   delivered at the start of a frame to every active and enabled component.
//
// Routines started on a component stop when its object is deactivated or destroyed, or by
// StopAllRoutines; disabling only the component does not stop them.
#pragma once

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

#include <string>

namespace Engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait, then resumes it from the World's frame loop.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentList;
    friend class RoutineScheduler;
    friend bool IsLive(const Component& component);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not since
    bool destroying_ = false;
    bool defaultUpdateRan_ = false;
    bool defaultLateUpdateRan_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int startSlot_ = -1;
    int routineCount_ = 0;
};

} // namespace Engine

#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

} // namespace Engine

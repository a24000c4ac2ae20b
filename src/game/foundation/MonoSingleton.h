// MonoSingleton<T>: base of the game's service singletons. Exactly one registered instance of T
// exists per World, reached through T::GetInstance(), found in the scene or created on demand.
//
// Set-up contract for services:
// - OnInitialize() runs once, when the instance is registered. That may be before the service's own
//   creation step, when another service asks for it first; put there only what others may need at
//   once (e.g. the save store's cipher key).
// - OnAwake() runs in the service's own creation step, after OnInitialize(); what it prepares is
//   available to other services from the first frame on.
// - A second instance in the scene logs a warning and destroys its own scene object.
#pragma once

#include "engine/World.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"

#include <typeindex>

namespace Larkspur {

template <class T> class MonoSingleton : public Engine::Component {
public:
    // The registered instance; while the game runs, one found in the scene or created on a new
    // object named "[TypeName]". Null outside a running game when none is registered.
    static T* GetInstance() {
        Engine::World* world = Engine::World::Current();
        if (!world) {
            return nullptr;
        }
        if (T* instance = Registered(*world)) {
            return instance;
        }
        if (!world->IsPlaying() || world->TearingDown()) {
            return nullptr;
        }
        if (T* found = world->FindObjectOfType<T>()) {
            found->AssignInstanceIfNull(found);
            return Registered(*world);
        }
        Engine::SceneObject& object = world->CreateObject("[" + Engine::UnqualifiedTypeName<T>() + "]");
        object.AddComponent<T>();
        return Registered(*world);
    }

    static bool Exists() {
        Engine::World* world = Engine::World::Current();
        return world && Registered(*world) != nullptr;
    }

    void AssignInstanceIfNull(T* candidate) {
        Engine::World& world = GetWorld();
        if (Registered(world) != nullptr || candidate == nullptr) {
            return;
        }
        world.RegisterService(std::type_index(typeid(T)), *candidate);
        candidate->InitializeMonoSingleton();
    }

    void InitializeMonoSingleton() {
        if (HideAndDontSave()) {
            GetSceneObject().SetHideFlags(Engine::HideFlags::HideAndDontSave);
        }
        if (!DestroyOnLoad()) {
            GetSceneObject().SetParent(nullptr);
            GetSceneObject().SetKeepAcrossSceneChanges(true);
        }
        OnInitialize();
    }

protected:
    virtual bool HideAndDontSave() const { return false; }
    virtual bool DestroyOnLoad() const { return true; }
    virtual void OnInitialize() {}
    virtual void OnAwake() {}

    // The creation step of every service component.
    void Awake() final {
        AssignInstanceIfNull(static_cast<T*>(this));
        if (Registered(GetWorld()) == this) {
            OnAwake();
            return;
        }
        Engine::LogWarning("Detected another valid instance of " +
                               Engine::UnqualifiedTypeName(typeid(*this)) + " - the additional one (" +
                               GetSceneObject().Name() +
                               ") will be destroyed. There can only be once instance of a MonoSingleton.",
                           this);
        GetWorld().Destroy(GetSceneObject());
    }

private:
    static T* Registered(const Engine::World& world) {
        return static_cast<T*>(world.FindService(std::type_index(typeid(T))));
    }
};

} // namespace Larkspur

// World: one running game. It owns the scene (objects, components), the frame time, the random
// source, the routines, the log, the registered services, the engine systems (tweens, navigation,
// rendering, ...) and the platform interfaces given to it. Nothing of a game lives in process-wide
// statics, so every test makes a fresh World.
//
// One Step(unscaledDt) is one frame, in this order:
//   1. platform events (pause, focus, quit) delivered to components, then the systems of the Input
//      phase (the frame's raw input is taken in)
//   2. Start of components that have not started
//   3. Update
//   4. routines waiting for the next frame, a time or a condition
//   5. systems of the Tweens phase
//   6. systems of the Navigation phase
//   7. LateUpdate
//   8. systems of the Render phase
//   9. routines waiting for the end of the frame
//  10. deferred destruction
//
// The World constructed most recently (and not yet destroyed) on a thread is that thread's current
// World; service singletons and the free logging functions use it.
#pragma once

#include "engine/ComponentList.h"
#include "engine/IWorldSystem.h"
#include "engine/Platform.h"
#include "engine/SystemPhase.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class World {
public:
    explicit World(Platform platform = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& source, SceneObject* parent, const glm::vec3& position,
                             const glm::quat& rotation);
    SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
    // Takes effect at the end of the current frame (or of the next Step when called between frames).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }

    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (SceneObject* root : roots_) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (SceneObject* root : roots_) {
            root->GetComponentsInChildren<T>(found, includeInactive);
        }
        return found;
    }
    // The first active object with the tag, first in the order the objects were tagged. Tagged
    // objects are indexed by tag: no walk of the scene.
    SceneObject* FindWithTag(std::string_view tag) const;
    // An object by its hierarchy path from a root, e.g. "Market/Bakery/Desk 1".
    SceneObject* FindObject(std::string_view path) const;

    // Frame loop.
    void Step(float unscaledDeltaTime);
    // Time that passed without frames (the application was suspended); only real time moves.
    void AdvanceRealtime(double seconds) { time_.realtime_ += seconds; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }

    // Platform events, delivered at the start of the next Step (or at once by DeliverPlatformEvents).
    void PostApplicationPause(bool paused);
    void PostApplicationFocus(bool focused);
    void PostApplicationQuit();
    void DeliverPlatformEvents();
    bool QuitRequested() const { return quitRequested_; }

    // Services registered by type (the game's service singletons).
    Component* FindService(std::type_index type) const;
    void RegisterService(std::type_index type, Component& service);

    // Engine systems, created on first use.
    template <class S> S& GetSystem() {
        const std::type_index key(typeid(S));
        for (auto& [type, system] : systems_) {
            if (type == key) {
                return static_cast<S&>(*system);
            }
        }
        auto system = std::make_unique<S>(*this);
        S& ref = *system;
        systems_.emplace_back(key, std::move(system));
        return ref;
    }
    template <class S> S* FindSystem() const {
        for (auto& [type, system] : systems_) {
            if (type == std::type_index(typeid(S))) {
                return static_cast<S*>(system.get());
            }
        }
        return nullptr;
    }

    Random& GetRandom() { return random_; }
    Log& GetLog() { return log_; }
    RoutineScheduler& Routines() { return routines_; }
    const Platform& GetPlatform() const { return platform_; }
    IBootClock& BootClock() const;
    IWallClock& WallClock() const;
    IPreferenceStore& Preferences() const;
    IFileStorage& Storage() const;
    bool IsPlaying() const { return platform_.playing; }
    bool AuthoringMode() const { return platform_.authoringMode; }
    bool TearingDown() const { return tearingDown_; }

private:
    friend class SceneObject;
    friend class Component;

    void OnComponentEnabled(Component& component);
    void OnComponentDisabled(Component& component);
    void RunStarts();
    void StepSystems(SystemPhase phase);
    void ProcessDestroyQueue();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyHierarchy(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    void Retag(SceneObject& object, std::string_view from, std::string_view to);
    // Frees the objects DestroyNow released, when there are enough of them for a pass over objects_.
    void CompactObjects();

    Platform platform_;
    Time time_;
    Random random_;
    Log log_;
    RoutineScheduler routines_{*this};
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    // Objects with a tag other than the default, by tag.
    std::vector<std::pair<std::string, std::vector<SceneObject*>>> tagged_;
    // Released objects still in objects_.
    std::size_t released_ = 0;
    ComponentList starting_{&Component::startSlot_};
    ComponentList updating_{&Component::updateSlot_};
    ComponentList lateUpdating_{&Component::lateUpdateSlot_};
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct PlatformEvent {
        enum class Kind { Pause, Focus, Quit } kind;
        bool value;
    };
    std::vector<PlatformEvent> platformEvents_;
    bool quitRequested_ = false;
    std::unordered_map<std::type_index, Ref<Component>> services_;
    std::vector<std::pair<std::type_index, std::unique_ptr<IWorldSystem>>> systems_;
    bool tearingDown_ = false;
};

} // namespace Engine

/*
 * Creates scene objects, drives them through each frame and takes them apart again. Enabling a
 * component that has not started puts it in the starting list; RunStarts then moves it to the
 * update lists, which Step walks between the system phases. Destroy only queues, and Step empties
 * the queues last, while DestroyImmediate and the destructor call DestroyNow directly. Hooks may
 * call back into the World during these passes, so work lists are swapped out, walked by index or
 * held as Refs. Released objects stay in objects_ until CompactObjects sweeps them.
 */
#include "engine/World.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

thread_local World* currentWorld = nullptr;
// The live Worlds of this thread in order of construction; the last one is current once the
// current one is destroyed, whatever order they go in.
thread_local std::vector<World*> liveWorlds;

std::string NameForLog(const Object& object) {
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(&object)) {
        return sceneObject->HierarchyPath();
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        return component->GetSceneObject().HierarchyPath();
    }
    return {};
}

} // namespace

World::World(Platform platform) : platform_(std::move(platform)), random_(platform_.randomSeed) {
    liveWorlds.push_back(this);
    currentWorld = this;
    Log::SetContextNamer(&NameForLog);
}

World::~World() {
    tearingDown_ = true;
    // Roots in reverse order of creation, so services created first go last.
    while (!roots_.empty()) {
        // The loop ends only because DestroyNow detaches the root; a hook that creates a new root
        // here gets it destroyed in a later round.
        DestroyNow(*roots_.back());
    }
    objects_.clear();
    systems_.clear();
    std::erase(liveWorlds, this);
    if (currentWorld == this) {
        currentWorld = liveWorlds.empty() ? nullptr : liveWorlds.back();
    }
}

World* World::Current() {
    return currentWorld;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    objects_.push_back(std::move(object));
    ref.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&ref);
    } else {
        roots_.push_back(&ref);
    }
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return ref;
}

SceneObject& World::Instantiate(const Template& source, SceneObject* parent) {
    bool active = true;
    SceneObject& root = source.Build(*this, parent, active);
    // Build leaves the root inactive, so activation happens once, after the whole hierarchy
    // exists.
    root.SetActive(active);
    return root;
}

SceneObject& World::Instantiate(const Template& source, SceneObject* parent, const glm::vec3& position,
                                const glm::quat& rotation) {
    bool active = true;
    SceneObject& root = source.Build(*this, parent, active);
    // Placed before activation, so hooks that run on activation see the final position and
    // rotation.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    root.SetActive(active);
    return root;
}

void World::Destroy(SceneObject& object) {
    if (!object.destroyed_) {
        // Held as a Ref, so an object queued twice, or destroyed before the queue runs, is
        // destroyed once and the stale entry is skipped.
        destroyQueue_.emplace_back(&object);
    }
}

void World::Destroy(Component& component) {
    componentDestroyQueue_.emplace_back(&component);
}

void World::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}

void World::RemoveRoot(SceneObject& object) {
    std::erase(roots_, &object);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& [name, objects] : tagged_) {
        if (name == tag) {
            for (SceneObject* object : objects) {
                if (object->ActiveInHierarchy()) {
                    return object;
                }
            }
            // Retag keeps one entry per tag, so no later entry can match.
            return nullptr;
        }
    }
    return nullptr;
}

// Moves the object from one tag's list to the end of another's. The default tag has no list, so
// retagging to it just removes the object, which is how DestroyNow drops it from the index. An
// emptied list stays for reuse.
void World::Retag(SceneObject& object, std::string_view from, std::string_view to) {
    if (from != SceneObject::Untagged) {
        for (auto& [name, objects] : tagged_) {
            if (name == from) {
                std::erase(objects, &object);
            }
        }
    }
    if (to == SceneObject::Untagged) {
        return;
    }
    for (auto& [name, objects] : tagged_) {
        if (name == to) {
            objects.push_back(&object);
            return;
        }
    }
    tagged_.emplace_back(std::string(to), std::vector<SceneObject*>{&object});
}

SceneObject* World::FindObject(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "Market/Bakery/Desk 1" the root name is "Market" and FindChild gets "Bakery/Desk 1".
    // Without a slash, the whole path is the root name. Roots may share a name, so a failed child
    // search goes on to the next root.
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->Name() == rootName) {
            if (slash == std::string_view::npos) {
                return root;
            }
            if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

// Files a component under the lists it belongs in now. One that has not started goes to starting_
// alone and comes back here from RunStarts. The two default flags keep out components whose Update
// or LateUpdate need not be called again.
void World::OnComponentEnabled(Component& component) {
    if (!component.started_) {
        starting_.Add(component);
        return;
    }
    if (!component.defaultUpdateRan_) {
        updating_.Add(component);
    }
    if (!component.defaultLateUpdateRan_) {
        lateUpdating_.Add(component);
    }
}

void World::OnComponentDisabled(Component& component) {
    starting_.Remove(component);
    updating_.Remove(component);
    lateUpdating_.Remove(component);
}

void World::RunStarts() {
    starting_.ForEach([this](Component& component) {
        // Removal and the started_ flag come before Start, so a component that is disabled and
        // enabled again inside its own Start goes to the update lists and is not started twice.
        // Components added to starting_ during this loop lie beyond ForEach's count and wait for
        // the next frame.
        starting_.Remove(component);
        component.started_ = true;
        component.Start();
        // Start may have disabled the component. If it is still enabled it joins updating_ in time
        // for this frame's Update; adding it again is ignored.
        if (component.enabledCalled_) {
            OnComponentEnabled(component);
        }
    });
}

void World::StepSystems(SystemPhase phase) {
    // By index: a system's step (a tween's callback, say) may create another system.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        // The reference stays valid if systems_ grows, since the vector holds pointers. The size
        // is read again each round, so a new system of this phase is stepped in the same pass.
        IWorldSystem& system = *systems_[i].second;
        if (system.Phase() == phase) {
            system.Step(*this);
        }
    }
}

void World::Step(float unscaledDeltaTime) {
    if (unscaledDeltaTime < 0.0f) {
        unscaledDeltaTime = 0.0f;
    }
    // Restored at the end, so stepping one World from within another, or stepping an older one,
    // leaves the thread's current World as it was.
    World* previous = currentWorld;
    currentWorld = this;

    time_.frameCount_ += 1;
    time_.unscaledDeltaTime_ = unscaledDeltaTime;
    // With a step of 0.02 and a scale of 0.5, deltaTime_ is 0.01 while the unscaled and real
    // clocks advance by 0.02.
    time_.deltaTime_ = unscaledDeltaTime * time_.timeScale_;
    time_.unscaledTime_ += unscaledDeltaTime;
    time_.time_ += time_.deltaTime_;
    time_.realtime_ += unscaledDeltaTime;

    DeliverPlatformEvents();
    StepSystems(SystemPhase::Input);
    RunStarts();
    updating_.ForEach([this](Component& component) {
        component.Update();
        // Checked after the call: once the flag is set, the component leaves the list and costs
        // nothing in later frames. Removal inside the loop only clears its slot.
        if (component.defaultUpdateRan_) {
            updating_.Remove(component);
        }
    });
    routines_.ResumeFrameWaits();
    StepSystems(SystemPhase::Tweens);
    StepSystems(SystemPhase::Navigation);
    lateUpdating_.ForEach([this](Component& component) {
        component.LateUpdate();
        if (component.defaultLateUpdateRan_) {
            lateUpdating_.Remove(component);
        }
    });
    StepSystems(SystemPhase::Render);
    routines_.ResumeEndOfFrame();
    ProcessDestroyQueue();

    currentWorld = previous;
}

void World::PostApplicationPause(bool paused) {
    platformEvents_.push_back({PlatformEvent::Kind::Pause, paused});
}
void World::PostApplicationFocus(bool focused) {
    platformEvents_.push_back({PlatformEvent::Kind::Focus, focused});
}
void World::PostApplicationQuit() {
    platformEvents_.push_back({PlatformEvent::Kind::Quit, true});
}

void World::DeliverPlatformEvents() {
    if (platformEvents_.empty()) {
        return;
    }
    std::vector<PlatformEvent> events;
    // Taking the events out first means that those posted by a handler wait for the next delivery,
    // and a nested call does not deliver these again.
    events.swap(platformEvents_);
    // Collect the receivers first: handlers may create or destroy objects.
    std::vector<Ref<Component>> receivers;
    for (const auto& object : objects_) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            receivers.emplace_back(component.get());
        }
    }
    for (const PlatformEvent& event : events) {
        if (event.kind == PlatformEvent::Kind::Quit) {
            // Set before the handlers run, so they already see QuitRequested() as true, and set
            // even when there are no receivers.
            quitRequested_ = true;
        }
        for (const auto& receiver : receivers) {
            Component* component = receiver.Get();
            // Checked for each event, because an earlier handler may have destroyed or disabled
            // this receiver.
            if (!component || !component->IsActiveAndEnabled()) {
                continue;
            }
            switch (event.kind) {
            case PlatformEvent::Kind::Pause:
                component->OnApplicationPause(event.value);
                break;
            case PlatformEvent::Kind::Focus:
                component->OnApplicationFocus(event.value);
                break;
            case PlatformEvent::Kind::Quit:
                component->OnApplicationQuit();
                break;
            }
        }
    }
}

void World::ProcessDestroyQueue() {
    // Hooks may queue more destruction, so the queues are drained until both are empty, within the
    // same frame. Each batch is swapped out because the hooks append to the member vectors.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const auto& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyComponentNow(*component);
            }
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (const auto& ref : objects) {
            if (SceneObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroying_) {
        return;
    }
    // Set before any hook runs, so a hook that destroys the same component again returns at the
    // check above.
    component.destroying_ = true;
    if (component.enabledCalled_) {
        component.GetSceneObject().DisableComponent(component);
    }
    routines_.StopAll(component);
    if (component.awoken_) {
        component.OnDestroy();
    }
    // Stopped a second time because OnDestroy may have started new routines, which would outlive
    // the component.
    routines_.StopAll(component);
    auto& list = component.GetSceneObject().components_;
    // Erasing the owning pointer frees the component, so the reference must not be used after
    // this.
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::DestroyHierarchy(SceneObject& object) {
    for (auto& component : object.components_) {
        component->destroying_ = true;
        routines_.StopAll(*component);
        if (component->awoken_) {
            component->OnDestroy();
        }
        routines_.StopAll(*component);
    }
    // Children may have been re-parented by the hooks above; destroy what is still below.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        // Marked before its hooks run, so Destroy on this child from one of them queues nothing.
        object.children_[i]->destroyed_ = true;
        DestroyHierarchy(*object.children_[i]);
    }
}

void World::DestroyNow(SceneObject& object) {
    // During teardown a root already marked destroyed is still taken apart; returning here would
    // leave it at the back of roots_ and the destructor's loop would never end.
    if (object.destroyed_ && !tearingDown_) {
        return;
    }
    // OnDisable for everything that was enabled, then OnDestroy, then free the memory.
    object.destroyed_ = true;
    // Must come before DestroyHierarchy, so that components are disabled while the whole hierarchy
    // is still intact.
    object.UpdateActiveInHierarchy(false);
    DestroyHierarchy(object);
    object.DetachFromParent();

    std::vector<SceneObject*> doomed;
    struct Collector {
        static void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
            out.push_back(&o);
            for (SceneObject* child : o.children_) {
                Collect(*child, out);
            }
        }
    };
    // Collected after the hooks have run, so children they moved elsewhere are not released with
    // this object.
    Collector::Collect(object, doomed);
    for (SceneObject* o : doomed) {
        o->components_.clear();
        // Without this, FindWithTag would walk a pointer to an object that is about to be freed.
        Retag(*o, o->tag_, SceneObject::Untagged);
        o->released_ = true;
        o->ExpireRefs();
    }
    released_ += doomed.size();
    CompactObjects();
}

void World::CompactObjects() {
    // Released objects are inert (no components, inactive, their Refs expired); they are freed once
    // they are an eighth of all, so that a destruction costs a constant amount of the pass.
    if (released_ == 0 || released_ * 8 < objects_.size()) {
        return;
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->released_; });
    released_ = 0;
}

Component* World::FindService(std::type_index type) const {
    const auto it = services_.find(type);
    // The Ref may yield null for a registered service that has been destroyed, so callers see the
    // same result as for one never registered.
    return it == services_.end() ? nullptr : it->second.Get();
}

void World::RegisterService(std::type_index type, Component& service) {
    // Registering a type again replaces the earlier service.
    services_[type] = Ref<Component>(&service);
}

IBootClock& World::BootClock() const {
    // A host may leave out devices its run does not need; a missing one is reported on use, not at
    // construction. The three accessors below follow the same rule.
    if (!platform_.bootClock) {
        throw std::logic_error("the World was given no boot clock");
    }
    return *platform_.bootClock;
}

IWallClock& World::WallClock() const {
    if (!platform_.wallClock) {
        throw std::logic_error("the World was given no wall clock");
    }
    return *platform_.wallClock;
}

IPreferenceStore& World::Preferences() const {
    if (!platform_.preferences) {
        throw std::logic_error("the World was given no preference store");
    }
    return *platform_.preferences;
}

IFileStorage& World::Storage() const {
    if (!platform_.storage) {
        throw std::logic_error("the World was given no file storage");
    }
    return *platform_.storage;
}

} // namespace Engine

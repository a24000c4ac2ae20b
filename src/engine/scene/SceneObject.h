// SceneObject: a named node of the scene with a transform, an ordered list of components and an
// ordered list of children. Objects are created and owned by the World; parents refer to their
// children and children to their parent by plain pointers that the World keeps consistent.
//
// Activity: an object is active in the hierarchy when it and all its parents are active. Becoming
// active runs Awake (the first time) and OnEnable of its components, parents before children;
// becoming inactive runs OnDisable.
#pragma once

#include "engine/core/MemoCast.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;
class World;

// False once the component's destruction has begun; lookups skip such components.
bool IsLive(const Component& component);

enum class HideFlags : std::uint8_t { None = 0, HideAndDontSave = 1 };

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return world_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The names from the root down to this object, joined by "/".
    std::string HierarchyPath() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // The tag of an object nobody tagged.
    static constexpr std::string_view Untagged = "Untagged";
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    HideFlags GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
    bool KeepAcrossSceneChanges() const { return keepAcrossSceneChanges_; }
    void SetKeepAcrossSceneChanges(bool keep) { keepAcrossSceneChanges_ = keep; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    std::size_t SiblingIndex() const;
    // Moves this object among its siblings; an index past the end makes it the last.
    void SetSiblingIndex(std::size_t index);
    SceneObject* FindChild(std::string_view path) const;
    bool IsDestroyed() const { return destroyed_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... A> T& AddComponent(A&&... args) {
        auto component = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    void AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = MemoCast<T>(component.get()); typed && IsLive(*component)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (auto* typed = MemoCast<T>(component.get()); typed && IsLive(*component)) {
                out.push_back(typed);
            }
        }
    }
    // This object first, then its parents, nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* object = this; object; object = object->parent_) {
            if (!includeInactive && !object->activeInHierarchy_) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const SceneObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        GetComponents<T>(out);
        for (const SceneObject* child : children_) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

private:
    friend class World;
    friend class Component;

    void UpdateActiveInHierarchy(bool parentActive);
    void MarkActiveInHierarchy(bool active, std::vector<SceneObject*>& changed);
    void Activate();
    void Deactivate();
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DetachFromParent();

    World& world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::string tag_{Untagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    // Destroyed and emptied; the world frees it when it next compacts its objects.
    bool released_ = false;
    HideFlags hideFlags_ = HideFlags::None;
    bool keepAcrossSceneChanges_ = false;
};

// Sets every object of the list that still exists active or inactive (lists of objects shown in
// one state of something and hidden in the other).
void SetActiveAll(const std::vector<Ref<SceneObject>>& objects, bool active);

} // namespace Engine

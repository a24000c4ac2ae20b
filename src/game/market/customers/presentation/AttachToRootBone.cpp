/*
 * Reparents an object under a bone found by name, once, when the component starts. FindBone begins
 * the recursive search at the parent, and Start applies the result.
 */
#include "game/market/customers/presentation/AttachToRootBone.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"

namespace Larkspur::Market::Customers::Presentation {
namespace {

Engine::Transform* FindNamed(Engine::Transform& root, const std::string& name,
                             const Engine::Transform& skip) {
    // Skipping the object's own branch keeps it from becoming a child of itself or of its own
    // descendant.
    if (&root == &skip) {
        return nullptr;
    }
    if (root.GetSceneObject().Name() == name) {
        return &root;
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        Engine::Transform& child = root.GetChild(i);
        // An inactive child hides its whole branch, while the parent where the search begins is
        // not tested for activity.
        if (!child.GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        // Depth first means a match deep below the first child wins over a second child that bears
        // the name itself.
        if (Engine::Transform* found = FindNamed(child, name, skip)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void AttachToRootBone::Describe(Engine::Content::TypeDescription<AttachToRootBone>& d) {
    d.Field("childName", &AttachToRootBone::childName);
}

Engine::Transform* AttachToRootBone::FindBone() const {
    Engine::Transform* parent = GetTransform().Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    return FindNamed(*parent, childName, GetTransform());
}

void AttachToRootBone::Start() {
    if (Engine::Transform* bone = FindBone()) {
        GetTransform().SetParent(bone, true);
    }
}

} // namespace Larkspur::Market::Customers::Presentation

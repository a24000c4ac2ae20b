// Shared set-up of the physics tests: a World with quiet log and helpers that place colliders.
#pragma once

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>

namespace PhysicsTests {

// GoogleTest creates a new fixture object for each test, so every test starts with its own world
// and no colliders from another.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { world.GetLog().SetEcho(false); }

    // The parent is set before the position, so position is in world space even under a moved
    // parent. The size is written once the collider exists. The returned reference belongs to the
    // world's object and ends with it.
    Engine::BoxCollider& AddBox(const std::string& name, const glm::vec3& position,
                                const glm::vec3& size = glm::vec3(1.0f), int layer = 0,
                                Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.size = size;
        return box;
    }

    // As AddBox, but without a parent.
    Engine::SphereCollider& AddSphere(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                                      int layer = 0) {
        Engine::SceneObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<Engine::SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }

    Engine::PhysicsSystem& Physics() { return world.GetSystem<Engine::PhysicsSystem>(); }

    Engine::World world;
};

// Gives a hit without a collider a printable name, so a failed comparison shows it instead of
// dereferencing null.
inline std::string NameOf(const Engine::RaycastHit& hit) {
    return hit.collider ? hit.collider->GetSceneObject().Name() : std::string("<none>");
}

} // namespace PhysicsTests

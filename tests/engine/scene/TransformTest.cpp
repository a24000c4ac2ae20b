// World placement read through a chain of parents: the world rotation and the inverse of the world
// matrix are kept between reads and must follow every change of the transform or of any parent.
#include "engine/scene/Transform.h"

#include "engine/World.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::Transform;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

void ExpectSameTurn(const glm::quat& actual, const glm::quat& expected, const char* what) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << what;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST(TransformTest, WorldPlacementFollowsEveryChangeOfAParent) {
    Engine::World world;
    world.GetLog().SetEcho(false);
    Transform& root = world.CreateObject("Root").GetTransform();
    Transform& middle = world.CreateObject("Middle", &root.GetSceneObject()).GetTransform();
    Transform& leaf = world.CreateObject("Leaf", &middle.GetSceneObject()).GetTransform();
    root.SetLocalPositionAndRotation({10, 0, 0}, Yaw(90));
    middle.SetLocalPosition({0, 0, 2});
    leaf.SetLocalPositionAndRotation({1, 0, 0}, Yaw(30));

    // Read once, so everything is kept, then each parent changes in turn.
    ExpectNear(leaf.Position(), {12, 0, -1}, "placed under a turned root");
    ExpectSameTurn(leaf.Rotation(), Yaw(120), "turns add up");
    ExpectNear(leaf.InverseTransformPoint({12, 0, -1}), {0, 0, 0}, "its own origin");

    root.SetLocalRotation(Yaw(0));
    ExpectSameTurn(leaf.Rotation(), Yaw(30), "after the root turned back");
    ExpectNear(leaf.Position(), {11, 0, 2}, "after the root turned back");
    ExpectNear(leaf.InverseTransformPoint({11, 0, 2}), {0, 0, 0}, "inverse after the root turned back");

    middle.SetLocalPosition({0, 0, 5});
    ExpectNear(leaf.Position(), {11, 0, 5}, "after the middle moved");
    ExpectNear(glm::vec3(leaf.WorldToLocalMatrix() * glm::vec4(11, 0, 6, 1)), glm::vec3(0, 0, 1) * Yaw(30),
               "inverse after the middle moved");

    // Setting world placement under turned parents lands where asked.
    root.SetLocalRotation(Yaw(-45));
    leaf.SetPosition({3, 0, 4});
    leaf.SetRotation(Yaw(10));
    ExpectNear(leaf.Position(), {3, 0, 4}, "world position set");
    ExpectSameTurn(leaf.Rotation(), Yaw(10), "world rotation set");
    ExpectSameTurn(leaf.LocalRotation(), Yaw(55), "local rotation under the turned root");
}

// A read right after a change (the matrices not yet rebuilt) gives the very same numbers as the
// matrices give once rebuilt: code that reads a walking customer's position before and after the
// matrices are rebuilt must not see it move.
TEST(TransformTest, ReadsBeforeAndAfterTheMatricesAreRebuiltAgreeExactly) {
    Engine::World world;
    world.GetLog().SetEcho(false);
    Transform& root = world.CreateObject("Root").GetTransform();
    Transform& middle = world.CreateObject("Middle", &root.GetSceneObject()).GetTransform();
    Transform& leaf = world.CreateObject("Leaf", &middle.GetSceneObject()).GetTransform();
    root.SetLocalPositionAndRotation({10.3f, 0.7f, -4.1f}, Yaw(37.3f));
    root.SetLocalScale({1.5f, 1.0f, 0.75f});
    middle.SetLocalPositionAndRotation({0.13f, 0.0f, 2.9f}, Yaw(-71.9f));
    for (int step = 0; step < 20; ++step) {
        leaf.SetLocalPositionAndRotation({0.37f * static_cast<float>(step), 0.01f, -1.7f},
                                         Yaw(13.1f * static_cast<float>(step)));
        if (step % 5 == 0) {
            middle.SetLocalRotation(Yaw(3.3f * static_cast<float>(step)));
        }
        const glm::vec3 position = leaf.Position();
        const glm::quat rotation = leaf.Rotation();
        const glm::mat4& matrix = leaf.LocalToWorldMatrix();
        EXPECT_EQ(position, glm::vec3(matrix[3])) << "step " << step;
        EXPECT_EQ(rotation, leaf.Rotation()) << "step " << step;
        EXPECT_EQ(position, leaf.Position()) << "step " << step;
    }
}

} // namespace

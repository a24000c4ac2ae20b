/*
 * Checks mesh generation, camera projection and draw list building without a window, by running a
 * real world against a headless device and reading back the frame it received. The fixture hands
 * that device to the render system and sets up a tagged orthographic camera looking down at the
 * world origin. Tests then add renderers, step the world once through Frame(), and inspect
 * batches, instances and shadows. Object changes such as deactivation or destruction reach the
 * draw list through that step, so a test must run a frame before it looks. The mesh test and the
 * two tests that build their own world do without the fixture.
 */
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Engine;

// Every primitive is closed where it should be (its faces sum to a zero area vector), flat (each
// triangle's vertices share the face normal), faces outwards and fits the unit box.
TEST(MeshPrimitivesTest, FlatOutwardFacesWithinTheUnitBox) {
    // The closed flag switches on two checks that hold just for solids: area vectors cancelling
    // out, and faces pointing away from the origin. Plane and Star are open surfaces, so they skip
    // both.
    struct Case {
        PrimitiveType primitive;
        bool closed;
    };
    const Case cases[] = {{PrimitiveType::Box, true},      {PrimitiveType::RoundedBox, true},
                          {PrimitiveType::Cylinder, true}, {PrimitiveType::Capsule, true},
                          {PrimitiveType::Sphere, true},   {PrimitiveType::Cone, true},
                          {PrimitiveType::Plane, false},   {PrimitiveType::Star, false}};
    for (const Case& c : cases) {
        const Mesh mesh(c.primitive, 12, 0.2f);
        const auto& v = mesh.Vertices();
        // Asserts rather than expectations: the loop below reads vertices i, i + 1 and i + 2, so a
        // count that is not a multiple of three would run past the end.
        ASSERT_GT(v.size(), 0u) << static_cast<int>(c.primitive);
        ASSERT_EQ(v.size() % 3, 0u);
        glm::vec3 areaSum(0.0f);
        for (std::size_t i = 0; i < v.size(); i += 3) {
            // Left unnormalised on purpose: its length is twice the triangle's area, which is what
            // makes the sum over a closed surface cancel to zero.
            const glm::vec3 cross =
                glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            areaSum += cross;
            EXPECT_GT(glm::dot(cross, v[i].normal), 0.0f) << "winding agrees with the normal";
            // The winding check used the first vertex's normal alone; these exact comparisons
            // extend it to the other two.
            EXPECT_EQ(v[i].normal, v[i + 1].normal);
            EXPECT_EQ(v[i].normal, v[i + 2].normal);
            const glm::vec3 center = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            if (c.closed) {
                // The solids are centred on the origin, so a face centre and its outward normal
                // point to the same side. The small negative margin absorbs rounding.
                EXPECT_GE(glm::dot(center, v[i].normal), -1e-4f) << "faces outwards";
            }
        }
        if (c.closed) {
            EXPECT_LT(glm::length(areaSum), 1e-3f) << static_cast<int>(c.primitive);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(mesh.BoundsMin()[axis], -0.5f - 1e-5f);
            EXPECT_LE(mesh.BoundsMax()[axis], 0.5f + 1e-5f);
        }
    }
    // A box has 6 faces of 2 triangles each, hence 12.
    EXPECT_EQ(Mesh(PrimitiveType::Box).TriangleCount(), 12u);
    EXPECT_EQ(Mesh(PrimitiveType::Plane).TriangleCount(), 2u);
}

// Shared scene for the drawing tests. Members are built in declaration order and destroyed in
// reverse, so the device, declared before the world, outlives the render system that holds a
// pointer to it.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        world.GetSystem<RenderSystem>().SetDevice(&device);
        SceneObject& cameraObject = world.CreateObject("Camera");
        cameraObject.SetTag(Camera::MainCameraTag);
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 10.0f;
        cameraObject.GetTransform().SetPosition({0, 20, -20});
        // A pitch of 45 degrees from (0, 20, -20) gives the forward axis (0, -0.707, 0.707), which
        // passes straight through the world origin. The depth and screen centre checks rely on
        // this placement.
        cameraObject.GetTransform().SetEulerAngles({45, 0, 0});
    }
    // Returns the renderer so a test can still change its mesh or shadow settings before the first
    // frame. Passing the same mesh and material pointers again is what lets renderers share a
    // batch.
    MeshRenderer& Add(const std::string& name, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& material, glm::vec3 position) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.material = material;
        return renderer;
    }
    // Runs one whole frame and hands back what the device received. The result is a reference, so
    // read it before calling this again.
    const DrawList& Frame() {
        world.Step(1.0f / 60.0f);
        return device.LastFrame();
    }

    Engine::HeadlessRenderDevice device{{540, 960}};
    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = std::make_shared<Mesh>(PrimitiveType::Box);
    std::shared_ptr<Mesh> sphere = std::make_shared<Mesh>(PrimitiveType::Sphere);
    std::shared_ptr<Material> cream = std::make_shared<Material>();
    // An alpha below 1 is what sends this material to the transparent batches; cream keeps the
    // default and counts as opaque.
    std::shared_ptr<Material> glass = [] {
        auto m = std::make_shared<Material>();
        m->alpha = 0.5f;
        return m;
    }();
};

TEST_F(RenderFixture, CameraScreenPointsAndRaysAgree) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 540.0f / 960.0f);
    for (const bool orthographic : {true, false}) {
        camera->orthographic = orthographic;
        const glm::vec3 point(3.0f, 1.0f, 4.0f);
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        const Ray ray = camera->ScreenPointToRay(screen);
        // The point lies on the ray through its own screen point.
        const glm::vec3 toPoint = point - ray.origin;
        // Projects the point onto the ray, which needs a unit length direction. What remains in
        // toPoint - along is the point's distance from the ray.
        const glm::vec3 along = ray.direction * glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(toPoint - along), 1e-3f) << orthographic;
        // Screen z is the depth along the forward axis, not the straight distance. Here the offset
        // is (3, -19, 24), so the depth is (19 + 24) * 0.707, about 30.4, in both projections.
        EXPECT_NEAR(screen.z, glm::dot(point - glm::vec3(0, 20, -20), camera->GetTransform().Forward()),
                    1e-3f);
    }
    // The loop ended in perspective, so the projection is set back for the checks below.
    camera->orthographic = true;
    // The screen centre looks along the camera's forward axis; the world origin is in front of it.
    const Ray center = camera->ScreenPointToRay({270.0f, 480.0f, 0.0f});
    EXPECT_NEAR(glm::dot(center.direction, camera->GetTransform().Forward()), 1.0f, 1e-5f);
    const glm::vec3 origin = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(origin.x, 270.0f, 1e-2f);
    EXPECT_NEAR(origin.y, 480.0f, 1e-2f);
    // Screen right is world +x; up on screen is towards +z on the floor.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, origin.x);
    // Together with the line above this fixes the pixel axes: x grows to the right and y grows
    // upwards.
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, origin.y);
    EXPECT_EQ(Camera::Main(world), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(RenderFixture, TheKeptMainCameraGivesWayWhenItIsNoLongerTheMainOne) {
    ASSERT_EQ(Camera::Main(world), camera);
    SceneObject& otherObject = world.CreateObject("Other camera");
    otherObject.SetTag(Camera::MainCameraTag);
    Camera& other = otherObject.AddComponent<Camera>();
    // Main() keeps its earlier answer while that camera still qualifies, so a second tagged camera
    // does not take over.
    EXPECT_EQ(Camera::Main(world), camera) << "the kept one is still active, enabled and tagged";

    struct Case {
        const char* what;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"untagged", [&] { camera->GetSceneObject().SetTag("Untagged"); },
         [&] { camera->GetSceneObject().SetTag(Camera::MainCameraTag); }},
        {"inactive", [&] { camera->GetSceneObject().SetActive(false); },
         [&] { camera->GetSceneObject().SetActive(true); }},
    };
    // Both cases start with the fixture's camera as the kept one. Leaving hands the role to the
    // other camera, and coming back does not reclaim it.
    for (const Case& c : cases) {
        c.leave();
        EXPECT_EQ(Camera::Main(world), &other) << c.what;
        c.back();
        // The other one is kept now, and stays the main camera while it qualifies.
        EXPECT_EQ(Camera::Main(world), &other) << c.what;
        // Switching the other camera off returns the role to the fixture's camera, so the next
        // case starts from the same state.
        otherObject.SetActive(false);
        EXPECT_EQ(Camera::Main(world), camera) << c.what;
        otherObject.SetActive(true);
    }
    world.Destroy(camera->GetSceneObject());
    // Destroy() takes effect at the end of a frame, so a step is needed before the kept camera is
    // really gone. With the other one untagged as well, no candidate is left.
    world.Step(1.0f / 60);
    otherObject.SetTag("Untagged");
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(CameraMainTest, AWorldWithoutACameraHasNoneUntilOneIsEnabled) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    SceneObject& object = world.CreateObject("Camera");
    // Deactivated before the camera is added, so the camera is first seen on an inactive object.
    // The tag follows later, which shows that the order of tagging and adding does not matter.
    object.SetActive(false);
    Camera& camera = object.AddComponent<Camera>();
    object.SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::Main(world), nullptr) << "on an inactive object";
    object.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &camera);
    world.Destroy(object);
    world.Step(1.0f / 60);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(RenderFixture, RepeatedPairsAreInstancedAndTransparentComesLast) {
    for (int i = 0; i < 5; ++i) {
        Add("Crate", box, cream, {static_cast<float>(i) - 2.0f, 0, 0});
    }
    Add("Ball", sphere, cream, {0, 1, 0});
    Add("Pane", box, glass, {0, 1, 2});
    // Given the sphere mesh after being added, so the two glass objects form different pairs and
    // cannot merge into one batch.
    Add("Far pane", box, glass, {0, 1, 6}).mesh = sphere;
    const DrawList& list = Frame();
    // Five crates share one pair and the ball makes a second, both opaque; the two panes make two
    // transparent ones. That is 4 batches holding 5 + 1 + 1 + 1 = 8 instances.
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.opaqueBatchCount, 2u);
    EXPECT_EQ(list.DrawCalls(), 4u);
    EXPECT_EQ(list.instances.size(), 8u);
    // The order among opaque batches is not part of the contract, so the box batch is looked up by
    // its mesh.
    std::uint32_t boxes = 0;
    for (std::size_t i = 0; i < list.opaqueBatchCount; ++i) {
        EXPECT_EQ(list.batches[i].material, cream.get());
        if (list.batches[i].mesh == box.get()) {
            boxes = list.batches[i].instanceCount;
        }
    }
    EXPECT_EQ(boxes, 5u);
    // Transparent batches, farthest first.
    EXPECT_EQ(list.batches[2].mesh, sphere.get());
    // Depth along the camera axis is about 31.8 for the pane at z = 6 and 29.0 for the one at z =
    // 2, so the sphere is drawn before the box.
    EXPECT_EQ(list.batches[3].mesh, box.get());
    EXPECT_EQ(list.Triangles(), 5 * 12 + 12 + sphere->TriangleCount() * 2);
}

TEST_F(RenderFixture, OnlyActiveEnabledVisibleRenderersAreDrawn) {
    MeshRenderer& shown = Add("Shown", box, cream, {0, 0, 0});
    MeshRenderer& hidden = Add("Hidden", box, cream, {1, 0, 0});
    MeshRenderer& off = Add("Off", box, cream, {-1, 0, 0});
    // Its offset from the camera is (0, 20, -40), which gives a depth of about -42.
    Add("Behind the camera", box, cream, {0, 40, -60});
    Add("No material", box, nullptr, {0, 0, 1});
    hidden.GetSceneObject().SetActive(false);
    off.SetEnabled(false);
    EXPECT_EQ(Frame().instances.size(), 1u);
    hidden.GetSceneObject().SetActive(true);
    EXPECT_EQ(Frame().instances.size(), 2u);
    world.Destroy(shown.GetSceneObject());
    // This frame carries out the deferred destruction, so its own list is not checked; the next
    // one must hold just the reactivated renderer.
    Frame();
    EXPECT_EQ(Frame().instances.size(), 1u);
    EXPECT_EQ(device.Frames(), 4u);
}

TEST_F(RenderFixture, ShadowCastersPutOneBlobEachOnTheFloor) {
    MeshRenderer& body = Add("Body", sphere, cream, {2, 1, 3});
    body.castShadow = true;
    body.shadowRadius = 0.4f;
    Add("High", sphere, cream, {0, 9, 0}).castShadow = true;
    const DrawList& list = Frame();
    // The body at height 1 casts a blob straight below itself, at y = 0, while the sphere at
    // height 9 casts none.
    ASSERT_EQ(list.shadows.size(), 1u) << "too high above the floor for a shadow";
    EXPECT_EQ(list.shadows[0].center, glm::vec3(2, 0, 3));
    EXPECT_FLOAT_EQ(list.shadows[0].radius, 0.4f);
    EXPECT_EQ(list.DrawCalls(), 2u) << "one batch and one call for every shadow";
}

TEST(RenderSystemTest, WithoutADeviceNothingIsBuilt) {
    World world;
    SceneObject& object = world.CreateObject("Box");
    auto& renderer = object.AddComponent<MeshRenderer>();
    // Mesh and material are both set, so the missing device is the one reason left for an empty
    // draw list. The renderer is still counted, and the screen size falls back to 1080 by 1920.
    renderer.mesh = std::make_shared<Mesh>();
    renderer.material = std::make_shared<Material>();
    world.Step(1.0f / 60.0f);
    auto& system = world.GetSystem<RenderSystem>();
    EXPECT_EQ(system.RendererCount(), 1u);
    EXPECT_TRUE(system.LastDrawList().batches.empty());
    EXPECT_EQ(system.ScreenSize(), glm::ivec2(1080, 1920));
}

} // namespace

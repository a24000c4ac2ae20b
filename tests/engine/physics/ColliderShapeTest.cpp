/*
 * Casts rays at box and sphere colliders and compares the hits with answers worked out by hand or
 * by a second method. The table tests place one object per row, copy the row's shape onto a new
 * collider, and ask both the physics system and the collider itself. The remaining tests cover
 * shear, rays that start inside a shape, world bounds, and shape changes between two queries. They
 * share the fixture's world, so a row has to remove its object before the next one is cast at.
 */
#include "PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using PhysicsTests::PhysicsFixture;

// An absolute tolerance, used for distances, positions and unit normals alike; the sheared box
// test uses wider ones where its errors are larger.
constexpr float kTolerance = 1e-4f;

// Compares component by component with non-fatal checks, so a wrong vector reports each axis that
// is off and the caller carries on.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// One row of either table. Box rows leave the radius at 0 and sphere rows leave the box size
// empty. Rows that expect a miss leave distance, point and normal at zero, which is fine only
// because CheckCase returns before it reads them.
struct ShapeCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler; // degrees
    glm::vec3 scale;
    glm::vec3 center;
    glm::vec3 boxSize; // box cases
    float radius;      // sphere cases
    Ray ray;
    bool hits;
    float distance;
    glm::vec3 point;
    glm::vec3 normal;
};

// Has to stay above the box table, which reads it while being initialised; globals in one file are
// initialised in order of definition. A unit box tilted 30 degrees has its top face 0.5 from the
// center along the normal, so a vertical ray through the center meets it at y = 0.5 / cos 30 =
// 0.577. With height scaled to 2 the top face would be met at 1.155, but the side face is at 0.5 /
// sin 30 = 1, and a ray from above is inside only once it has passed both planes, hence distance
// 9.
const float kCos30 = std::cos(glm::radians(30.0f));

// Each case: name; position, euler, scale; center, box size, sphere radius; ray; expected hit.
// clang-format off
const std::vector<ShapeCase> kBoxCases = {
    {"axis aligned", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, 1}}, true, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
    {"direction of any length", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, 7}}, true, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
    {"far face from behind", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0, 0, 20}, {0, 0, -1}}, true, 14.5f, {0, 0, 5.5f}, {0, 0, 1}},
    {"scale stretches along the ray", {0, 0, 10}, {}, {1, 1, 4}, {}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, 1}}, true, 8.0f, {0, 0, 8}, {0, 0, -1}},
    {"center is scaled with the object", {0, 0, 10}, {}, {2, 2, 2}, {0, 0, 1}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, 1}}, true, 11.0f, {0, 0, 11}, {0, 0, -1}},
    {"rotation turns a long box across the ray", {0, 0, 5}, {0, 90, 0}, {1, 1, 1}, {}, {4, 1, 1}, 0,
     {{-10, 0, 6.5f}, {1, 0, 0}}, true, 9.5f, {-0.5f, 0, 6.5f}, {-1, 0, 0}},
    {"without the rotation the long box is missed", {0, 0, 5}, {}, {1, 1, 1}, {}, {4, 1, 1}, 0,
     {{-10, 0, 6.5f}, {1, 0, 0}}, false, 0, {}, {}},
    {"tilted top face", {0, 0, 0}, {0, 0, 30}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0, 10, 0}, {0, -1, 0}}, true, 10.0f - 0.5f / kCos30, {0, 0.5f / kCos30, 0}, {-0.5f, kCos30, 0}},
    {"tilted, scaled along the face and its normal", {0, 0, 0}, {0, 0, 30}, {3, 2, 1}, {}, {1, 1, 1}, 0,
     {{0, 10, 0}, {0, -1, 0}}, true, 10.0f - 1.0f / kCos30, {0, 1.0f / kCos30, 0}, {-0.5f, kCos30, 0}},
    {"tilted and scaled: the narrow side face is hit", {0, 0, 0}, {0, 0, 30}, {1, 2, 1}, {}, {1, 1, 1}, 0,
     {{0, 10, 0}, {0, -1, 0}}, true, 9.0f, {0, 1, 0}, {kCos30, 0.5f, 0}},
    {"negative size counts as positive", {0, 0, 5}, {}, {1, 1, 1}, {}, {-1, -1, -1}, 0,
     {{0, 0, 0}, {0, 0, 1}}, true, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
    {"beside the box", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0.6f, 0, 0}, {0, 0, 1}}, false, 0, {}, {}},
    {"pointing away", {0, 0, 5}, {}, {1, 1, 1}, {}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, -1}}, false, 0, {}, {}},
    {"a zero scale axis is never hit", {0, 0, 5}, {}, {1, 0, 1}, {}, {1, 1, 1}, 0,
     {{0, 0, 0}, {0, 0, 1}}, false, 0, {}, {}},
};

// In the off-axis row the ray passes 0.3 from the center of a 0.5 sphere, so half the chord is
// sqrt(0.25 - 0.09) = 0.4: distance 5 - 0.4 = 4.6 and normal (0.3, 0, -0.4) / 0.5. In the row with
// a rotated center, the yaw of 90 turns local +x to -z and the scale doubles it, putting the
// center at z = 3; the radius becomes 1, so the hit is at 2.
const std::vector<ShapeCase> kSphereCases = {
    {"unit", {0, 0, 5}, {}, {1, 1, 1}, {}, {}, 0.5f,
     {{0, 0, 0}, {0, 0, 1}}, true, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
    {"off the axis", {0, 0, 5}, {}, {1, 1, 1}, {}, {}, 0.5f,
     {{0.3f, 0, 0}, {0, 0, 1}}, true, 4.6f, {0.3f, 0, 4.6f}, {0.6f, 0, -0.8f}},
    {"radius takes the largest scale axis", {0, 0, 5}, {}, {1, 3, 2}, {}, {}, 0.5f,
     {{0, 0, 0}, {0, 0, 1}}, true, 3.5f, {0, 0, 3.5f}, {0, 0, -1}},
    {"negative scale counts by its size", {0, 0, 5}, {}, {-2, 1, 1}, {}, {}, 0.5f,
     {{0, 0, 0}, {0, 0, 1}}, true, 4.0f, {0, 0, 4}, {0, 0, -1}},
    {"center follows rotation and scale", {0, 0, 5}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {}, 0.5f,
     {{0, 0, 0}, {0, 0, 1}}, true, 2.0f, {0, 0, 2}, {0, 0, -1}},
    {"just beside", {0, 0, 5}, {}, {1, 1, 1}, {}, {}, 0.5f,
     {{0.51f, 0, 0}, {0, 0, 1}}, false, 0, {}, {}},
    {"pointing away", {0, 0, 5}, {}, {1, 1, 1}, {}, {}, 0.5f,
     {{0, 0, 0}, {0, 0, -1}}, false, 0, {}, {}},
    {"zero radius", {0, 0, 5}, {}, {1, 1, 1}, {}, {}, 0.0f,
     {{0, 0, 0}, {0, 0, 1}}, false, 0, {}, {}},
};
// clang-format on

void Place(SceneObject& object, const ShapeCase& c) {
    object.GetTransform().SetPosition(c.position);
    object.GetTransform().SetEulerAngles(c.euler);
    // The table objects have no parent, so the local scale is also the world scale.
    object.GetTransform().SetLocalScale(c.scale);
}

// Runs one row through both query paths, which have to agree on hit or miss and on the distance.
// The object under test has to be the only collider near the ray.
void CheckCase(const PhysicsSystem& physics, const Collider& collider, const ShapeCase& c) {
    RaycastHit hit;
    const bool hits = physics.Raycast(c.ray, hit, 100.0f);
    // A fatal check leaves only this function: the calling loop still destroys the object and goes
    // on to the next row.
    ASSERT_EQ(hits, c.hits) << c.name;
    RaycastHit alone;
    EXPECT_EQ(collider.Raycast(c.ray, alone, 100.0f), c.hits) << c.name << " (collider alone)";
    if (!c.hits) {
        return;
    }
    EXPECT_EQ(hit.collider, &collider) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, kTolerance) << c.name;
    ExpectVec(hit.point, c.point, std::string(c.name) + ": point");
    ExpectVec(hit.normal, c.normal, std::string(c.name) + ": normal");
    EXPECT_EQ(alone.collider, &collider);
    // Compared with the system's own answer, not the table's, and more tightly than kTolerance.
    EXPECT_FLOAT_EQ(alone.distance, hit.distance) << c.name;
}

TEST_F(PhysicsFixture, BoxFollowsPositionRotationAndScale) {
    for (const ShapeCase& c : kBoxCases) {
        SceneObject& object = world.CreateObject(c.name);
        Place(object, c);
        // The shape fields are written after the component was added to an active object, so the
        // query has to use their current values and not those present at creation.
        auto& box = object.AddComponent<BoxCollider>();
        box.center = c.center;
        box.size = c.boxSize;
        CheckCase(Physics(), box, c);
        // Removed at once, not at the end of a frame: no frame is stepped here, and a box left at
        // z = 5 would be hit by the rays of later rows.
        world.DestroyImmediate(object);
    }
}

TEST_F(PhysicsFixture, SphereFollowsPositionAndLargestScaleAxis) {
    for (const ShapeCase& c : kSphereCases) {
        SceneObject& object = world.CreateObject(c.name);
        Place(object, c);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.center = c.center;
        sphere.radius = c.radius;
        CheckCase(Physics(), sphere, c);
        world.DestroyImmediate(object);
    }
}

// A rotated box under a non-uniformly scaled parent is sheared. The hit is checked against an
// independent oracle: bisection on "is this world point inside the box" (through the transform's
// own inverse), and the normal must be perpendicular to the world images of the hit face's edges.
TEST_F(PhysicsFixture, ShearedBoxMatchesPointInsideOracle) {
    // A constant seed, so that a case number in a failure message leads back to the same shape on
    // the next run.
    Random random(1234);
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent);
    auto& box = child.AddComponent<BoxCollider>();
    for (int i = 0; i < 100; ++i) {
        // The scale stays at 0.3 or more on each axis, which keeps the transform invertible; the
        // oracle depends on the inverse. The shear comes from this uneven scale being applied
        // after the child's own rotation.
        parent.GetTransform().SetLocalScale(
            {random.Range(0.3f, 3.0f), random.Range(0.3f, 3.0f), random.Range(0.3f, 3.0f)});
        parent.GetTransform().SetLocalEulerAngles({random.Range(0.f, 360.f), random.Range(0.f, 360.f), 0});
        child.GetTransform().SetLocalPosition({random.Range(-2.f, 2.f), random.Range(-2.f, 2.f), 0});
        child.GetTransform().SetLocalEulerAngles(
            {random.Range(0.f, 360.f), random.Range(0.f, 360.f), random.Range(0.f, 360.f)});
        box.center = {random.Range(-0.5f, 0.5f), 0, random.Range(-0.5f, 0.5f)};
        box.size = {random.Range(0.2f, 2.f), random.Range(0.2f, 2.f), random.Range(0.2f, 2.f)};

        const Transform& t = child.GetTransform();
        // Takes the world point back into the box's local space, where the sheared shape is an
        // upright box again, and compares it with the half sizes. Points on the surface count as
        // inside.
        auto inside = [&](const glm::vec3& p) {
            const glm::vec3 local = t.InverseTransformPoint(p) - box.center;
            return std::abs(local.x) <= box.size.x * 0.5f && std::abs(local.y) <= box.size.y * 0.5f &&
                   std::abs(local.z) <= box.size.z * 0.5f;
        };
        // Aim from far away at a point well inside the box.
        const glm::vec3 localTarget =
            box.center + box.size * glm::vec3(random.Range(-0.4f, 0.4f), random.Range(-0.4f, 0.4f),
                                              random.Range(-0.4f, 0.4f));
        // The faces lie at 0.5 of the size from the center and the target at 0.4 at most, so at
        // least a tenth of the size separates it from each face.
        const glm::vec3 target = t.TransformPoint(localTarget);
        // The small offset moves a draw of three zeros away from the zero vector, which cannot be
        // normalized.
        const glm::vec3 away = glm::normalize(
            glm::vec3(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)) +
            glm::vec3(0.01f));
        // The box's diagonal is at most 2 * sqrt(3) locally and the parent stretches it by 3 at
        // most, about 10.4 in all, so 30 units from a point inside is outside.
        const glm::vec3 origin = target + away * 30.0f;
        // These two checks establish what the bisection needs: one end of the segment inside and
        // the other outside.
        ASSERT_TRUE(inside(target));
        ASSERT_FALSE(inside(origin));

        // Distances from the origin along the ray. outsideT stays outside the box and insideT
        // inside; since the box is convex, the segment between them crosses the surface exactly
        // once.
        float outsideT = 0.0f;
        float insideT = 30.0f;
        // Forty halvings of 30 units go below float resolution, so insideT ends practically on the
        // surface. The conditional below picks which of the two bounds receives mid.
        for (int step = 0; step < 40; ++step) {
            const float mid = 0.5f * (outsideT + insideT);
            (inside(origin - away * mid) ? insideT : outsideT) = mid;
        }

        RaycastHit hit;
        ASSERT_TRUE(Physics().Raycast({origin, -away}, hit)) << "case " << i;
        EXPECT_NEAR(hit.distance, insideT, 2e-3f) << "case " << i;
        ExpectVec(hit.point, origin - away * hit.distance, "point on the ray");
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        // The dot product is negative only when the normal points back against the ray, so a
        // normal of the right axis but the wrong sign fails here.
        EXPECT_LT(glm::dot(hit.normal, -away), 0.0f) << "the normal faces the ray";

        // Scales the local hit point so that the faces lie at -1 and 1; the component of largest
        // size then tells which pair of faces was hit.
        const glm::vec3 local = (t.InverseTransformPoint(hit.point) - box.center) / (box.size * 0.5f);
        const glm::vec3 magnitude = glm::abs(local);
        const int face = magnitude.x >= magnitude.y && magnitude.x >= magnitude.z ? 0
                         : magnitude.y >= magnitude.z                             ? 1
                                                                                  : 2;
        EXPECT_NEAR(magnitude[face], 1.0f, 2e-3f) << "the point lies on a face";
        // The columns are the world images of the local axes. Under shear they are no longer
        // perpendicular to each other, so the face's own column is not its normal; the normal is
        // tested against the other two, which run along the face.
        const glm::mat3 linear(t.LocalToWorldMatrix());
        for (int edge = 0; edge < 3; ++edge) {
            if (edge != face) {
                EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(linear[edge])), 0.0f, 1e-3f)
                    << "case " << i << ": the normal is perpendicular to the face";
            }
        }
    }
}

TEST_F(PhysicsFixture, RayStartingInsideHitsAtItsOrigin) {
    auto& box = AddBox("Box", {0, 0, 0}, {2, 2, 2});
    auto& sphere = AddSphere("Sphere", {0, 0, 10}, 1.0f);
    auto& behind = AddBox("Behind", {0, 0, 20});
    struct Case {
        const char* name;
        Collider* inside;
        glm::vec3 origin;
    };
    // The last row starts exactly on the far face at z = 1 and points outward, and still counts as
    // starting inside.
    const Case cases[] = {{"box", &box, {0.3f, 0.2f, -0.3f}},
                          {"sphere", &sphere, {0.2f, 0, 10.1f}},
                          {"on a face, leaving", &box, {0, 0, 1}}};
    for (const Case& c : cases) {
        const glm::vec3 direction(0, 0, 1);
        RaycastHit hits[4];
        // The direction is three units long, while the normal expected below is of unit length.
        // Four slots are enough for the three shapes.
        const int count = Physics().RaycastNonAlloc({c.origin, direction * 3.0f}, hits);
        // Two is the least: from inside the sphere the first box lies behind the ray, while the
        // other rows meet all three shapes.
        ASSERT_GE(count, 2) << c.name;
        EXPECT_EQ(hits[0].collider, c.inside) << c.name;
        EXPECT_EQ(hits[0].distance, 0.0f) << c.name;
        ExpectVec(hits[0].point, c.origin, c.name);
        ExpectVec(hits[0].normal, -direction, c.name);
        EXPECT_EQ(hits[count - 1].collider, &behind) << c.name << ": shapes beyond are still reported";
    }
}

TEST_F(PhysicsFixture, BoundsCoverTheWorldShape) {
    auto& box = AddBox("Box", {1, 2, 3}, {2, 1, 2});
    box.GetTransform().SetEulerAngles({0, 45, 0});
    const Bounds boxBounds = box.GetBounds();
    ExpectVec(boxBounds.center, {1, 2, 3}, "box center");
    // The half sizes are 1 in x and z, so a turn of 45 degrees reaches cos 45 + sin 45 = sqrt(2)
    // along both axes; the height is not affected.
    ExpectVec(boxBounds.extents, {std::sqrt(2.0f), 0.5f, std::sqrt(2.0f)}, "box extents");

    auto& sphere = AddSphere("Sphere", {0, 0, 0}, 0.5f);
    sphere.center = {0, 1, 0};
    sphere.GetTransform().SetLocalScale({1, 4, 2});
    const Bounds sphereBounds = sphere.GetBounds();
    // The center offset is scaled per axis, 1 * 4 in y, while the radius takes the largest axis
    // for all directions: 0.5 * 4 = 2.
    ExpectVec(sphereBounds.center, {0, 4, 0}, "sphere center");
    ExpectVec(sphereBounds.extents, glm::vec3(2.0f), "sphere extents");
    EXPECT_NEAR(sphere.WorldRadius(), 2.0f, kTolerance);
}

// The cached world shape must follow every change made since the last query: its own transform,
// a parent's, and the authored shape fields.
TEST_F(PhysicsFixture, CachedShapeFollowsChangesBetweenQueries) {
    SceneObject& parent = world.CreateObject("Parent");
    auto& box = AddBox("Box", {0, 0, 5}, glm::vec3(1.0f), 0, &parent);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    // The steps build on each other, so their order matters and the expected distances hold only
    // in this sequence.
    struct Step {
        const char* change;
        std::function<void()> apply;
        float distance; // < 0: no hit
    };
    // Once the parent is at z = 2 and scaled by 0.5, the box at local z 8 sits at 2 + 4 = 6. Its
    // center offset of -1 shrinks to -0.5 and its half depth of 1.5 to 0.75, giving 6 - 0.5 - 0.75
    // = 4.75.
    const Step steps[] = {
        {"as placed", [] {}, 4.5f},
        {"moved",
         [&] {
             box.GetTransform().SetPosition({0, 0, 8});
         },
         7.5f},
        {"resized",
         [&] {
             box.size = {1, 1, 3};
         },
         6.5f},
        {"center moved",
         [&] {
             box.center = {0, 0, -1};
         },
         5.5f},
        {"parent moved",
         [&] {
             parent.GetTransform().SetPosition({0, 0, 2});
         },
         7.5f},
        {"parent scaled",
         [&] {
             parent.GetTransform().SetLocalScale({1, 1, 0.5f});
         },
         4.75f},
        {"moved aside",
         [&] {
             box.GetTransform().SetLocalPosition({3, 0, 8});
         },
         -1.0f},
    };
    for (const Step& step : steps) {
        // No frame is stepped between the change and the query, so the query itself has to notice
        // the change.
        step.apply();
        const bool hits = Physics().Raycast(ray, hit);
        EXPECT_EQ(hits, step.distance >= 0) << step.change;
        if (hits && step.distance >= 0) {
            EXPECT_NEAR(hit.distance, step.distance, kTolerance) << step.change;
        }
    }
}

} // namespace

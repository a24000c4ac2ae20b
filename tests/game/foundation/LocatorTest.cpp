/*
 * Tests the nearest-point calculation on a segment and the locators that use positions in the
 * scene. VectorMath is checked against hand-worked points first, and the line locator is then
 * compared with it. A point locator answers with its own position, while a line locator works
 * between two scene objects and degrades to a single point when an end is missing.
 */
#include "game/foundation/Locator.h"

#include "engine/World.h"
#include "game/foundation/VectorMath.h"

#include <algorithm>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur {
namespace {

// Not axis-aligned, so that no coordinate is trivially right: d = B - A = (4, -4, 4), |d|^2 = 48.
const glm::vec3 kA{1.0f, 2.0f, 3.0f};
const glm::vec3 kB{5.0f, -2.0f, 7.0f};
const glm::vec3 kMid{3.0f, 0.0f, 5.0f};

TEST(VectorMathTest, NearestPointOnLine) {
    struct Case {
        std::string what;
        glm::vec3 a, b, point, expected;
    };
    // The offsets (1, 1, 0) and (0, 1, 1) are perpendicular to d and do not move the projection.
    // The first two points therefore project to 1.75 and -2 times d from A and must be held at B
    // and A. In the last case both ends coincide, so |d|^2 is 0 and cannot be divided by; A is the
    // answer.
    const std::vector<Case> cases = {
        {"beyond B", kA, kB, kB + (kB - kA) * 0.75f + glm::vec3(1, 1, 0), kB},
        {"before A", kA, kB, kA - (kB - kA) * 2.0f + glm::vec3(0, 1, 1), kA},
        // (1, 1, 0) is perpendicular to d.
        {"on the perpendicular through the middle", kA, kB, kMid + glm::vec3(3, 3, 0), kMid},
        {"on the segment", kA, kB, kA + (kB - kA) * 0.25f, kA + (kB - kA) * 0.25f},
        {"at A", kA, kB, kA, kA},
        {"at B", kA, kB, kB, kB},
        {"degenerate segment", kA, kA, glm::vec3(9, 9, 9), kA},
    };
    for (const Case& c : cases) {
        const glm::vec3 nearest = VectorMath::GetNearestPointOnLine(c.a, c.b, c.point);
        EXPECT_EQ(nearest, c.expected) << c.what << ": " << glm::to_string(nearest);
    }
}

class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override { world.GetLog().SetEcho(false); }

    Engine::SceneObject& At(const char* name, const glm::vec3& position) {
        Engine::SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // The line's own object stands at (-1, -1, -1), which is not on the segment, so a fallback to
    // it is easy to recognise. Either end may be null.
    LineLocator& Line(Engine::SceneObject* a, Engine::SceneObject* b) {
        auto& line = At("Line", glm::vec3(-1, -1, -1)).AddComponent<LineLocator>();
        line.pointA = a;
        line.pointB = b;
        return line;
    }

    // The last two probes project outside the segment: (100, -50, 2) gives 600 / 48 = 12.5, beyond
    // B, and the origin gives -8 / 48, before A.
    const std::vector<glm::vec3> probes = {kA, kB, kMid + glm::vec3(3, 3, 0), glm::vec3(100, -50, 2),
                                           glm::vec3(0, 0, 0)};
    Engine::World world;
};

TEST_F(LocatorTest, PointLocatorIsItsOwnPositionWhateverIsAsked) {
    const glm::vec3 own{3.0f, 1.0f, 2.0f};
    auto& point = At("Point", own).AddComponent<PointLocator>();
    EXPECT_EQ(point.GetRandomPosition(), own);
    for (const glm::vec3& probe : probes) {
        EXPECT_EQ(point.GetNearestPosition(probe), own) << glm::to_string(probe);
    }
}

TEST_F(LocatorTest, LineLocatorRandomPositionsLieOnTheSegment) {
    LineLocator& line = Line(&At("A", kA), &At("B", kB));
    const glm::vec3 d = kB - kA;
    std::vector<float> fractions;
    for (int draw = 0; draw < 12; ++draw) {
        const glm::vec3 p = line.GetRandomPosition();
        // Projects the draw on d as a fraction from 0 at A to 1 at B. Rebuilding the point from
        // that fraction then shows whether it was on the line, with a small tolerance for
        // rounding.
        const float t = glm::dot(p - kA, d) / glm::dot(d, d);
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
        EXPECT_LT(glm::length(kA + d * t - p), 1e-5f) << glm::to_string(p) << " is off the segment";
        fractions.push_back(t);
    }
    // Without this check a locator that returned the same point of the segment each time would
    // pass.
    EXPECT_NE(*std::min_element(fractions.begin(), fractions.end()),
              *std::max_element(fractions.begin(), fractions.end()))
        << "the draws vary";
}

TEST_F(LocatorTest, LineLocatorNearestPositionIsTheNearestPointOfTheSegment) {
    LineLocator& line = Line(&At("A", kA), &At("B", kB));
    for (const glm::vec3& probe : probes) {
        EXPECT_EQ(line.GetNearestPosition(probe), VectorMath::GetNearestPointOnLine(kA, kB, probe))
            << glm::to_string(probe);
    }
}

TEST_F(LocatorTest, LineLocatorWithAMissingEndIsAPoint) {
    // With one end set the line shrinks to that end, and with none to its own object's position.
    // Random and nearest queries have to agree on this.
    LineLocator& onlyB = Line(nullptr, &At("B", kB));
    LineLocator& none = Line(nullptr, nullptr);
    for (const glm::vec3& probe : probes) {
        EXPECT_EQ(onlyB.GetNearestPosition(probe), kB);
        EXPECT_EQ(none.GetNearestPosition(probe), glm::vec3(-1, -1, -1));
    }
    EXPECT_EQ(onlyB.GetRandomPosition(), kB);
    EXPECT_EQ(none.GetRandomPosition(), glm::vec3(-1, -1, -1));
}

} // namespace
} // namespace Larkspur

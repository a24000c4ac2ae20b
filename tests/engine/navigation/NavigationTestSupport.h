// Shared set-up of the navigation tests: a quiet World, the fixture market (two 10 x 10 m rooms
// joined by a corridor, a box in the middle of the first room), agents placed in it, and stepping
// at a fixed 1/60 s until a condition holds or a frame budget runs out.
//
//   room A  x -5..5,  z -5..5, obstacle box 2 x 2 x 2 m at the origin
//   corridor x 4..12, z -1..1 (overlapping both rooms)
//   room B  x 11..21, z -5..5
#pragma once

#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace NavigationTests {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
// The agent radius the fixture mesh is built for (the default).
constexpr float kAgentRadius = 0.3f;

inline Engine::NavMeshSource FixtureMarket() {
    Engine::NavMeshSource source;
    source.floors.push_back({glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 10.0f), 0.0f});
    source.floors.push_back({glm::vec3(8.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.0f, 2.0f), 0.0f});
    source.floors.push_back({glm::vec3(16.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 10.0f), 0.0f});
    source.obstacles.push_back({glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f), 0.0f});
    return source;
}

inline float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The heading of a direction in degrees about +Y, 0 along +Z, 90 along +X.
inline float YawDegrees(const glm::vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

inline float AngleBetweenDegrees(float a, float b) {
    return std::abs(std::remainder(a - b, 360.0f));
}

inline bool Arrived(const Engine::NavMeshAgent& agent) {
    return !agent.PathPending() && agent.RemainingDistance() < 0.1f;
}

class NavigationFixture : public ::testing::Test {
protected:
    NavigationFixture() { world.GetLog().SetEcho(false); }

    Engine::NavigationSystem& Navigation() { return world.GetSystem<Engine::NavigationSystem>(); }

    // Builds the fixture market and puts it in use.
    void BuildMarket() { ASSERT_TRUE(Navigation().Build(FixtureMarket())); }

    Engine::NavMeshAgent& AddAgent(const std::string& name, const glm::vec3& position,
                                   Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Engine::NavMeshAgent>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }

    // Steps until done() holds, at most maxFrames; returns the frames stepped, or -1 when it never held.
    template <class Done> int StepUntil(Done&& done, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world.Step(kFrame);
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    Engine::World world;
};

// The fixture with the market already built.
class MarketFixture : public NavigationFixture {
protected:
    void SetUp() override { BuildMarket(); }
};

} // namespace NavigationTests

// Shared set-up of the tween tests: a World with one object to move, frame stepping with fixed frame
// times, and printers so that failed comparisons of glm values are readable.
#pragma once

#include "engine/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTweens.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <ostream>

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm

namespace TweenTesting {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a UI element (a canvas group, a label) that tweens name as their target.
class Widget : public Component {
public:
    float alpha = 1.0f;
};

struct TweenFixture : ::testing::Test {
    TweenFixture() { world.GetLog().SetEcho(false); }

    void Run(int frames, float frameTime = kFrame) {
        for (int i = 0; i < frames; ++i) {
            world.Step(frameTime);
        }
    }

    World world;
    TweenSystem& tweens = world.GetSystem<TweenSystem>();
    SceneObject& object = world.CreateObject("Mover");
    Transform& transform = object.GetTransform();
};

} // namespace TweenTesting

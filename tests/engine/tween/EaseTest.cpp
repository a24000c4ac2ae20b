/*
 * Pins the easing curves from two sides: a loop over the values below kEaseCount checks the end
 * points and out-of-range input exactly, and a table of hand-computed points checks the shape in
 * between within a small tolerance.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using Engine::Ease;
using Engine::EvaluateEase;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    for (int i = 0; i < Engine::kEaseCount; ++i) {
        // The cast relies on the enum running from 0 to kEaseCount - 1 without gaps.
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << "ease " << i;
        // Clamping has to act on t and not on the result: InBack gives about -0.088 at t = 0.5,
        // which the table below expects, yet t = -0.5 must give exactly 0.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << "ease " << i << " below the range";
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << "ease " << i << " above the range";
    }
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from Penner's formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InSine, 0.5f, 0.29289322f},     // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},    // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.14644661f}, // (1 - cos(pi/4)) / 2
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InBack, 0.5f, -0.0876975f}, // 2.70158 / 8 - 1.70158 / 4
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, // c2 = 1.70158 × 1.525
    {Ease::InElastic, 0.5f, -0.015625f},   // -2^-5 × sin(pi/6)
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.25f, 0.0119694f}, // 2^-5 × sin(130 degrees) / 2
    {Ease::OutBounce, 0.2f, 0.3025f},        // first arc: 7.5625 t^2
    {Ease::OutBounce, 0.5f, 0.765625f},      // second arc
    {Ease::InBounce, 0.5f, 0.234375f},
};

TEST(EaseTest, MatchesPennerFormulas) {
    for (const EaseCase& c : kCases) {
        // The tolerance covers float rounding and the rounded decimals in the table.
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

} // namespace

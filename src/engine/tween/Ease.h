// Easing curves of the tween library: the classic Robert Penner set, each mapping a normalized time
// in [0, 1] to a progress that starts at 0 and ends at 1 (Back and Elastic overshoot in between).
//
// Design decisions:
// - Ease is a plain enumeration evaluated by a switch, so a running tween stores one byte and calls
//   no function object; a designer's curve is a separate option on the tween (Tween::SetEase with a
//   function), not a member of this list.
// - EvaluateEase returns exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve, so a tween
//   lands on its authored end value bit for bit.
// - OutQuad is the default of every tween.
#pragma once

#include <cstdint>

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Number of members of Ease, for tables that cover them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EvaluateEase(Ease ease, float t);

} // namespace Engine

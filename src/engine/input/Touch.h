// Touch: one finger on the screen in the current frame, as the input system reports it.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

// A finger's step in one frame. Began and Ended/Canceled are each seen in exactly one frame; a
// finger that neither moves nor lifts is Stationary (never in the frame in which it began).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // The platform's id of the finger, stable from its press to its release.
    int fingerId = 0;
    // Screen position in pixels.
    glm::vec2 position{0, 0};
    // Movement since the previous frame, in pixels (zero unless Moved).
    glm::vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine

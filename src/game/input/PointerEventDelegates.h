// The callback types of pointer events. Positions are screen pixels; times are unscaled seconds.
#pragma once

#include "engine/core/Event.h"

#include <glm/glm.hpp>

namespace Orlo::Modules::InputProcessing::PointerEventDelegates {

// (pointerPosition, pointerId)
using PointerEventHandler = Engine::Event<glm::vec2, int>;
// (pointerPosition, holdTime, pointerId)
using PointerHoldEventHandler = Engine::Event<glm::vec2, float, int>;
// (previousPosition, position, pointerId)
using PointerDragEventHandler = Engine::Event<glm::vec2, glm::vec2, int>;
// (angle in degrees)
using PointerRotateEventHandler = Engine::Event<float>;
// (distanceDelta)
using PointerZoomEventHandler = Engine::Event<float>;

} // namespace Orlo::Modules::InputProcessing::PointerEventDelegates

/*
 * Describes the authored touch input and computes the screen scale afresh on each call.
 */
#include "game/input/InputProcessor.h"

#include "engine/content/TypeDescription.h"
#include "engine/input/InputSystem.h"

namespace Larkspur::InputProcessing {

void InputProcessor::Describe(Engine::Content::TypeDescription<InputProcessor>& d) {
    d.Field("touchInput", &InputProcessor::touchInput).Required();
}

glm::vec2 InputProcessor::ScreenScaleFactor() const {
    // The input system never reports a side below one pixel.
    const Engine::InputSystem& input = GetWorld().GetSystem<Engine::InputSystem>();
    // On a 540 x 960 screen both factors are 2, so a 10-pixel drag becomes 20 reference pixels.
    return {kReferenceWidth / static_cast<float>(input.ScreenWidth()),
            kReferenceHeight / static_cast<float>(input.ScreenHeight())};
}

} // namespace Larkspur::InputProcessing

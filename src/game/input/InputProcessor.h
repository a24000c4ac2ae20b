// InputProcessor: the game's way to the pointer events. It holds the scene's TouchInput and gives
// the factor that turns screen pixels into pixels of the reference screen (1080 x 1920).
#pragma once

#include "engine/core/Ref.h"
#include "game/foundation/MonoSingleton.h"
#include "game/input/TouchInput.h"

#include <glm/glm.hpp>

namespace Larkspur::InputProcessing {

class InputProcessor : public MonoSingleton<InputProcessor> {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    static void Describe(Engine::Content::TypeDescription<InputProcessor>& d);

    // The scene's TouchInput, authored.
    Engine::Ref<Orlo::Modules::InputProcessing::TouchInput> touchInput;

    // Null when none is set or it was destroyed.
    Orlo::Modules::InputProcessing::ITouchInput* TouchInput() const { return touchInput.Get(); }
    // (1080 / screen width, 1920 / screen height), the screen in pixels as it is now. Multiply a
    // pixel delta by it, component-wise, for a delta in reference pixels.
    glm::vec2 ScreenScaleFactor() const;
};

} // namespace Larkspur::InputProcessing

// DragAwareButton: a button that does not click when the finger was dragged across it, since
// dragging is also how the player moves the market camera. It follows pointer 0 through the touch
// input: a press starts counting the distance travelled (in reference pixels, the screen delta
// scaled by InputProcessor::ScreenScaleFactor), drags of any pointer add to it, the release of
// pointer 0 stops it. A click that the event system delivers while pointer 0 is down and has
// travelled at least the event system's pixelDragThreshold is swallowed; any other click clicks.
//
// The event system and the touch input handle a release in the same frame, in whichever order the
// scene gives their Updates. So a click judged in the frame in which pointer 0 was released is
// judged by the drag as it stood at that release; a click in any later frame is never swallowed.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"

#include <cstdint>

namespace Orlo::Modules::InputProcessing {
class ITouchInput;
}
namespace Larkspur::InputProcessing {
class InputProcessor;
}

namespace Larkspur::UI::Elements {

class DragAwareButton : public Engine::UI::Button {
public:
    static void Describe(Engine::Content::TypeDescription<DragAwareButton>& d);

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

    bool Dragging() const { return dragging; }
    float AccumulatedDrag() const { return accumulatedDrag; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    InputProcessing::InputProcessor* inputProcessor = nullptr;
    Orlo::Modules::InputProcessing::ITouchInput* touchInput = nullptr;
    Engine::CompositeSubscription touchSubscriptions;
    bool dragging = false;
    float accumulatedDrag = 0;
    // The frame in which pointer 0 was last released after a press, or -1.
    std::int64_t releaseFrame = -1;
};

} // namespace Larkspur::UI::Elements

// EventSystem: routes the World's pointers to the interface and to clickable 3D objects. While it
// is enabled it is the input system's interface hit test (InputSystem::SetUiRaycaster), so the
// touch input can ask whether a pointer is over the interface.
//
// Each Update it reads this frame's touches (or, without touches, the mouse's left button), finds
// the topmost hit under each pointer (the canvases topmost first, then the physics ray casters) and
// sends, up the hit object's parents:
// - press: OnPointerDown to the nearest down handler (or, failing one, the press goes to the
//   nearest click handler); the nearest drag handler is noted for a drag;
// - move: once the pointer is pixelDragThreshold pixels or more from where it was pressed,
//   OnBeginDrag, then OnDrag every frame it moves. When the drag goes to another object than the
//   one pressed (a button inside a scroll view), the press is cancelled: that object gets
//   OnPointerUp and no click;
// - release: OnPointerUp to the pressed object, then OnPointerClick when the release is over the
//   same click handler and the press was not cancelled, then OnEndDrag. A press dragged about
//   within one button still clicks (buttons that must not, judge the drag themselves); a cancelled
//   touch gets no click. A press on a 3D object (a physics ray caster's hit) that travelled
//   pixelDragThreshold pixels or more is a drag of the view and never clicks.
//
// A frame with no touch and the mouse's left button up asks for no layout and casts nothing.
// Pointer records are kept for reuse; nothing allocates per frame once they exist.
#pragma once

#include "engine/input/IUiRaycaster.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine {
class InputSystem;
}

namespace Engine::UI {

class UiSystem;

class EventSystem : public Component, public IUiRaycaster {
public:
    static void Describe(Content::TypeDescription<EventSystem>& d);

    // Pixels a pointer travels from its press before a drag begins.
    int pixelDragThreshold = 10;

    void RaycastAll(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) override;
    // The record of a pointer that is down (or of the mouse); null when there is none.
    const PointerEventData* FindPointer(int pointerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PointerEventData& Pointer(int pointerId);
    void Cast(PointerEventData& data);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data, bool allowClick);
    void Drag(PointerEventData& data);
    bool PastDragThreshold(const PointerEventData& data) const;

    std::vector<PointerEventData> pointers_;
    std::vector<UiRaycastResult> hits_;
};

} // namespace Engine::UI

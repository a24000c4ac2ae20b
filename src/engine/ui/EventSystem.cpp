/*
 * Turns each frame's touches, or the left mouse button, into pointer events on scene objects.
 * Update lays out the interface once, then for each pointer refreshes its record's position, casts
 * for the topmost hit and hands the record to Press, Drag or Release. That record is the shared
 * state: Press stores the pressed object, the drag candidate and the press position, Drag and
 * Release act on them, and Release clears the objects. Cast has to come first, since Press and
 * Release look up handlers from the current hit.
 */
#include "engine/ui/EventSystem.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/MemoCast.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {
namespace {

// The mouse shares the record table with the touches, which are keyed by fingerId; FindPointer
// with this id gives the mouse.
constexpr int kMousePointerId = -1;

// The nearest object from object up its parents with an active, enabled handler of type H.
template <class H> SceneObject* FindHandler(SceneObject* object) {
    for (SceneObject* current = object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            if (MemoCast<H>(component.get()) && component->IsActiveAndEnabled() && IsLive(*component)) {
                // Returns the object rather than the component, so that Execute can then reach
                // every matching handler on it.
                return current;
            }
        }
    }
    return nullptr;
}

// Sends an event to every active, enabled handler of type H on object (none when it is gone).
template <class H, class F> bool Execute(SceneObject* object, F&& send) {
    if (!object) {
        return false;
    }
    bool handled = false;
    const auto& components = object->Components();
    // The list may change when a handler adds a component; visit the handlers there at the start.
    const std::size_t count = components.size();
    // The second bound is for a handler that removes components: the list may end up shorter than
    // count.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component* component = components[i].get();
        // Tested just before each send, so a handler that an earlier one has disabled gets
        // nothing.
        if (auto* handler = MemoCast<H>(component);
            handler && component->IsActiveAndEnabled() && IsLive(*component)) {
            send(*handler);
            handled = true;
        }
    }
    return handled;
}

// Sends to the nearest handler from object up; returns the object that handled it.
template <class H, class F> SceneObject* ExecuteHierarchy(SceneObject* object, F&& send) {
    SceneObject* target = FindHandler<H>(object);
    if (target) {
        Execute<H>(target, send);
    }
    return target;
}

} // namespace

void EventSystem::Describe(Content::TypeDescription<EventSystem>& d) {
    d.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

void EventSystem::OnEnable() {
    pointers_.reserve(16);
    hits_.reserve(32);
    GetWorld().GetSystem<InputSystem>().SetUiRaycaster(this);
    GetWorld().GetSystem<UiSystem>().SetCurrentEventSystem(this);
}

void EventSystem::OnDisable() {
    // Unregisters only if this one is still registered: another EventSystem enabled later has
    // replaced it and must stay in place.
    if (InputSystem* input = GetWorld().FindSystem<InputSystem>(); input && input->UiRaycaster() == this) {
        input->SetUiRaycaster(nullptr);
    }
    if (UiSystem* ui = GetWorld().FindSystem<UiSystem>(); ui && ui->CurrentEventSystem() == this) {
        ui->SetCurrentEventSystem(nullptr);
    }
    // Blanks the records but keeps them in the list for reuse. A press or drag in progress is
    // dropped here without sending an event.
    for (PointerEventData& data : pointers_) {
        data = PointerEventData{};
    }
}

void EventSystem::RaycastAll(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) {
    UiSystem& ui = GetWorld().GetSystem<UiSystem>();
    // Queries can arrive on frames where Update returned early and ran no layout, so the layout is
    // requested here too.
    ui.EnsureLayout();
    ui.RaycastAll(screenPosition, results);
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    for (const PointerEventData& data : pointers_) {
        if (data.inUse && data.pointerId == pointerId) {
            return &data;
        }
    }
    return nullptr;
}

PointerEventData& EventSystem::Pointer(int pointerId) {
    for (PointerEventData& data : pointers_) {
        if (data.inUse && data.pointerId == pointerId) {
            return data;
        }
    }
    // A finished touch leaves its record free. It is blanked before reuse so that nothing of the
    // previous pointer carries over.
    for (PointerEventData& data : pointers_) {
        if (!data.inUse) {
            data = PointerEventData{};
            data.pointerId = pointerId;
            data.inUse = true;
            return data;
        }
    }
    // Growing the list can move the records, so a reference from an earlier call must not be kept
    // across this one.
    PointerEventData& data = pointers_.emplace_back();
    data.pointerId = pointerId;
    data.inUse = true;
    return data;
}

void EventSystem::Cast(PointerEventData& data) {
    hits_.clear();
    GetWorld().GetSystem<UiSystem>().RaycastAll(data.position, hits_);
    // Cleared first, so that a pointer over nothing does not keep last frame's hit. The hits come
    // topmost first, and the first valid one wins.
    data.pointerCurrentRaycast = UiRaycastResult{};
    for (const UiRaycastResult& hit : hits_) {
        if (hit.IsValid()) {
            data.pointerCurrentRaycast = hit;
            break;
        }
    }
}

void EventSystem::Update() {
    const InputSystem& input = GetWorld().GetSystem<InputSystem>();
    // On a mobile platform the mouse is not read even when no finger is down; elsewhere the
    // touches take over as long as there are some.
    const bool usesTouches = input.TouchCount() > 0 || input.IsMobilePlatform();
    // The frame of the button's release counts as active too, or Release would not run and the
    // press would stay open.
    const bool active =
        usesTouches ? input.TouchCount() > 0
                    : input.GetMouseButtonDown(0) || input.GetMouseButton(0) || input.GetMouseButtonUp(0);
    if (!active) {
        // No pointer is pressed or released: nothing to hit, so no layout and no cast this frame.
        if (!usesTouches) {
            PointerEventData& idle = Pointer(kMousePointerId);
            // An idle mouse is still followed, so that its record stays current and the next delta
            // covers one frame, not the whole idle time.
            idle.delta = input.MousePosition() - idle.position;
            idle.position = input.MousePosition();
        }
        return;
    }
    UiSystem& ui = GetWorld().GetSystem<UiSystem>();
    ui.UpdateLayout();
    const double now = GetWorld().GetTime().UnscaledTimeSinceStart();

    if (input.TouchCount() > 0 || input.IsMobilePlatform()) {
        for (const Touch& touch : input.Touches()) {
            PointerEventData& data = Pointer(touch.fingerId);
            // A touch that has just begun has no earlier position in its record, so a difference
            // would be a false jump.
            data.delta = touch.phase == TouchPhase::Began ? glm::vec2(0) : touch.position - data.position;
            data.position = touch.position;
            Cast(data);
            switch (touch.phase) {
            case TouchPhase::Began:
                data.clickTime = now;
                Press(data);
                // Lets a drag begin in the frame of the press when no distance is required, as
                // with a pixelDragThreshold of 0.
                Drag(data);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Drag(data);
                break;
            case TouchPhase::Ended:
                Release(data, true);
                // Freed only after Release, so handlers called there can still find this pointer
                // with FindPointer.
                data.inUse = false;
                break;
            case TouchPhase::Canceled:
                Release(data, false);
                data.inUse = false;
                break;
            }
        }
        return;
    }

    PointerEventData& mouse = Pointer(kMousePointerId);
    mouse.delta = input.MousePosition() - mouse.position;
    mouse.position = input.MousePosition();
    Cast(mouse);
    if (input.GetMouseButtonDown(0)) {
        mouse.clickTime = now;
        Press(mouse);
    }
    // Down and up can both be reported in one frame; Press and then Release run, and the quick
    // click is kept. Drag is skipped in a release frame, so the last movement sends no OnDrag.
    if (input.GetMouseButtonUp(0)) {
        Release(mouse, true);
    } else if (input.GetMouseButton(0)) {
        Drag(mouse);
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.eligibleForClick = true;
    data.dragging = false;
    // Set before any handler runs, because Drag reads it later: when it is false, the drag begins
    // without waiting for the threshold.
    data.useDragThreshold = true;
    data.delta = glm::vec2(0);
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    SceneObject* over = data.pointerCurrentRaycast.sceneObject.Get();

    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the click handler becomes the pressed object, so Release can still
    // match it. OnPointerDown is not sent in this case.
    if (!pressed) {
        pressed = FindHandler<IPointerClickHandler>(over);
    }
    data.clickCount = 1;
    data.pointerPress = Ref<SceneObject>(pressed);
    data.rawPointerPress = Ref<SceneObject>(over);
    // Looked up separately from the pressed object: a button can take the press while a parent
    // further up takes the drag.
    SceneObject* drag = FindHandler<IDragHandler>(over);
    data.pointerDrag = Ref<SceneObject>(drag);
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, bool allowClick) {
    // Drag makes the same check, but it does not run for a mouse in its release frame, so the
    // final position is tested here.
    if (data.pointerPressRaycast.worldObject && PastDragThreshold(data)) {
        data.eligibleForClick = false; // moved and released within one frame
    }
    SceneObject* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler =
        FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.sceneObject.Get());
    // When Drag has cancelled the press, pointerPress is empty and pressed is null, so no click
    // follows.
    if (allowClick && pressed && pressed == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Not tied to allowClick: a cancelled touch also ends the drag it began.
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // The mouse record stays in use between presses, so whatever is left here would leak into the
    // next one.
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
}

bool EventSystem::PastDragThreshold(const PointerEventData& data) const {
    const glm::vec2 travelled = data.position - data.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100, which reaches 100 and counts as past it.
    return glm::dot(travelled, travelled) >= threshold * threshold;
}

void EventSystem::Drag(PointerEventData& data) {
    if (data.pointerPressRaycast.worldObject && PastDragThreshold(data)) {
        // The finger pans the view over a 3D object: once it went that far it is no tap, even if
        // it comes back.
        data.eligibleForClick = false;
    }
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag) {
        return;
    }
    // The threshold only guards the start: once dragging, the pointer may return to the press
    // position and the drag goes on.
    if (!data.dragging) {
        if (data.useDragThreshold && !PastDragThreshold(data)) {
            return;
        }
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Emptying pointerPress makes this cancellation happen once per press. When the pressed object
    // is itself the drag handler, the press stays and may still click.
    if (SceneObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Also reached in the frame that sent OnBeginDrag, so the first OnDrag can follow it at once.
    if (data.IsPointerMoving()) {
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

} // namespace Engine::UI

// RailCameraController: slides its object along the straight rail from railStart to railEnd.
// Dragging with pointer 0 (the first finger, or the left mouse button) moves it so that the scene
// follows the finger; released, it coasts and slows down by damping each frame; pulled past an end
// (a drag may go elasticDistance beyond it), it springs back once released.
//
// Per frame: drags arrive from the input's Update; after all updates (LateUpdate) the idle camera
// coasts or springs back. Both use scaled frame time, so at time scale 0 the camera stands still.
// The rail's ends are read afresh every time, so an end moved by another component (the
// section-based limit) bounds the camera in the same frame.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {
class SceneObject;
namespace Content {
template <class T> class TypeDescription;
}
} // namespace Engine

namespace Larkspur::InputProcessing {
class InputProcessor;
}

namespace Larkspur::CameraControl {

class RailCameraController : public Engine::Component {
public:
    // World units per reference pixel of drag.
    static constexpr float BaseScreenToWorld = 0.01f;

    static void Describe(Engine::Content::TypeDescription<RailCameraController>& d);

    Engine::Ref<Engine::SceneObject> railStart;
    Engine::Ref<Engine::SceneObject> railEnd;
    // Multiplier of drag movement.
    float speed = 1;
    // Reference pixels dragged since the press before the camera moves.
    float minimumDragThreshold = 0;
    // Fraction of the coasting velocity lost per frame.
    float damping = 0.05f;
    // World units by which a drag may pull the camera beyond either end.
    float elasticDistance = 0.5f;
    // Rate of the spring back, per second.
    float elasticSpeed = 10;

    // Puts the camera on the nearest point of the rail, or of the rail lengthened by
    // elasticDistance at both ends when elastic is true.
    void SnapToLine(bool elastic);

    glm::vec3 ElasticStart() const;
    glm::vec3 ElasticEnd() const;

    // Keyboard and tool moves: along the rail by distance world units (towards railEnd when
    // positive), held within the rail's ends, or straight to one end. Each stops any coasting; none
    // acts during a drag or without a rail.
    void ScrollAlong(float distance);
    void JumpToStart();
    void JumpToEnd();
    // Puts the camera at position, past the rail's ends too, and holds it there (no coasting, no
    // spring back) until the next drag or keyboard move, through taps: a view of a section the rail
    // does not reach yet, whose buttons can be clicked.
    void HoldAt(const glm::vec3& position);
    bool IsHeld() const { return held; }
    // World units from railStart along the rail (negative before it); 0 without a rail.
    float RailPosition() const;
    float RailLength() const;

    bool IsDragging() const { return isDragging; }
    const glm::vec3& Velocity() const { return velocity; }
    float AccumulatedDrag() const { return accumulatedDrag; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnPointerDown(const glm::vec2& position, int pointerId);
    void OnPointerUp(const glm::vec2& position, int pointerId);
    void OnDrag(const glm::vec2& previousPosition, const glm::vec2& position, int pointerId);
    // False (after one error in the log) while either end of the rail is missing.
    bool HasRail();
    // Normalised direction from railStart to railEnd; zero when the ends coincide.
    glm::vec3 Direction() const;

    InputProcessing::InputProcessor* inputProcessor = nullptr;
    bool isDragging = false;
    bool held = false;
    glm::vec3 velocity{0, 0, 0};
    float accumulatedDrag = 0;
    bool reportedMissingRail = false;
    Engine::CompositeSubscription subscriptions;
};

} // namespace Larkspur::CameraControl

/*
 * Turns pointer drags into movement along a line and runs the coasting and spring back between
 * drags. Awake fetches the input processor, then OnEnable subscribes the pointer handlers to its
 * touch input. The handlers, the keyboard and tool moves and LateUpdate share isDragging, held and
 * velocity: a drag writes the position itself and leaves a velocity behind, which LateUpdate uses
 * up once the pointer is released. Whatever takes over the camera clears that velocity first, so
 * old coasting does not carry on afterwards.
 */
#include "game/camera/RailCameraController.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "game/foundation/VectorMath.h"
#include "game/input/InputProcessor.h"

#include <algorithm>

namespace Larkspur::CameraControl {
namespace {

// direction without its vertical part, normalised; fallback when it points straight up or down.
glm::vec3 FloorAxis(const glm::vec3& direction, const glm::vec3& fallback) {
    const glm::vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    // A camera looking straight down has a forward with almost no flat part; the threshold keeps
    // the division away from zero.
    return length > 1e-4f ? flat / length : fallback;
}

} // namespace

void RailCameraController::Describe(Engine::Content::TypeDescription<RailCameraController>& d) {
    d.Field("railStart", &RailCameraController::railStart).Required();
    d.Field("railEnd", &RailCameraController::railEnd).Required();
    d.Field("speed", &RailCameraController::speed);
    d.Field("minimumDragThreshold", &RailCameraController::minimumDragThreshold);
    d.Field("damping", &RailCameraController::damping);
    d.Field("elasticDistance", &RailCameraController::elasticDistance);
    d.Field("elasticSpeed", &RailCameraController::elasticSpeed);
}

void RailCameraController::Awake() {
    inputProcessor = InputProcessing::InputProcessor::GetInstance();
}

void RailCameraController::OnEnable() {
    Orlo::Modules::InputProcessing::ITouchInput* touchInput =
        inputProcessor ? inputProcessor->TouchInput() : nullptr;
    if (touchInput == nullptr) {
        Engine::LogError("The rail camera has no touch input to follow: the input processor names none.",
                         this);
        return;
    }
    // The handlers capture this, so OnDisable has to dispose of the subscriptions; enabling again
    // then subscribes once, not twice.
    subscriptions += touchInput->PointerUp().Subscribe(
        [this](glm::vec2 position, int pointerId) { OnPointerUp(position, pointerId); });
    subscriptions += touchInput->PointerDown().Subscribe(
        [this](glm::vec2 position, int pointerId) { OnPointerDown(position, pointerId); });
    subscriptions += touchInput->PointerDrag().Subscribe(
        [this](glm::vec2 previousPosition, glm::vec2 position, int pointerId) {
            OnDrag(previousPosition, position, pointerId);
        });
}

void RailCameraController::OnDisable() {
    subscriptions.Dispose();
}

void RailCameraController::Start() {
    SnapToLine(false);
}

bool RailCameraController::HasRail() {
    if (railStart && railEnd) {
        return true;
    }
    // LateUpdate asks on every idle frame, so the flag keeps a missing end from filling the log.
    if (!reportedMissingRail) {
        reportedMissingRail = true;
        Engine::LogError("The rail camera needs both railStart and railEnd; it stays where it is.", this);
    }
    return false;
}

glm::vec3 RailCameraController::Direction() const {
    const glm::vec3 along = railEnd->GetTransform().Position() - railStart->GetTransform().Position();
    const float length = glm::length(along);
    // Coinciding ends give zero instead of a division by zero; the elastic points then fall on the
    // ends and drags project to no movement.
    return length > 0.0f ? along / length : glm::vec3(0);
}

glm::vec3 RailCameraController::ElasticStart() const {
    return railStart->GetTransform().Position() - Direction() * elasticDistance;
}

glm::vec3 RailCameraController::ElasticEnd() const {
    return railEnd->GetTransform().Position() + Direction() * elasticDistance;
}

void RailCameraController::SnapToLine(bool elastic) {
    if (!HasRail()) {
        return;
    }
    // On a rail from x = 0 to 10 with elasticDistance 0.5, a camera at 10.3 stays there when
    // elastic is true and goes back to 10 when it is false.
    const glm::vec3 a = elastic ? ElasticStart() : railStart->GetTransform().Position();
    const glm::vec3 b = elastic ? ElasticEnd() : railEnd->GetTransform().Position();
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(VectorMath::GetNearestPointOnLine(a, b, transform.Position()));
}

void RailCameraController::ScrollAlong(float distance) {
    if (isDragging || !HasRail()) {
        return;
    }
    velocity = glm::vec3(0);
    held = false;
    // RailPosition can lie outside the rail after an elastic pull or HoldAt, so the sum is
    // clamped: at 9 on a rail of length 10, a distance of 3 ends at 10. Rebuilding the position
    // from railStart also drops any sideways offset a held view had.
    const float along = std::clamp(RailPosition() + distance, 0.0f, RailLength());
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(railStart->GetTransform().Position() + Direction() * along);
}

void RailCameraController::HoldAt(const glm::vec3& position) {
    if (isDragging || !HasRail()) {
        return;
    }
    // Without clearing it, the velocity from before the hold would resume once the hold ends.
    velocity = glm::vec3(0);
    held = true;
    GetTransform().SetPosition(position);
}

void RailCameraController::JumpToStart() {
    // Cancels the current offset, so the clamped sum is 0; going through ScrollAlong keeps its
    // drag and rail checks.
    ScrollAlong(-RailPosition());
}

void RailCameraController::JumpToEnd() {
    ScrollAlong(RailLength() - RailPosition());
}

float RailCameraController::RailPosition() const {
    if (!railStart || !railEnd) {
        return 0.0f;
    }
    // Projects onto the rail's direction, so an offset at right angles to the rail does not count.
    return glm::dot(GetTransform().Position() - railStart->GetTransform().Position(), Direction());
}

float RailCameraController::RailLength() const {
    if (!railStart || !railEnd) {
        return 0.0f;
    }
    return glm::distance(railStart->GetTransform().Position(), railEnd->GetTransform().Position());
}

void RailCameraController::OnPointerDown(const glm::vec2&, int pointerId) {
    if (pointerId != 0) {
        return;
    }
    velocity = glm::vec3(0);
    isDragging = true;
    // A held camera stays held through a tap, so that what it shows past the ends (the unlock panel
    // of a locked section) can be clicked; the drag that follows takes it back.
    accumulatedDrag = 0;
}

void RailCameraController::OnPointerUp(const glm::vec2&, int pointerId) {
    if (pointerId == 0) {
        isDragging = false;
    }
}

void RailCameraController::OnDrag(const glm::vec2& previousPosition, const glm::vec2& position,
                                  int pointerId) {
    const glm::vec2 delta = (position - previousPosition) * inputProcessor->ScreenScaleFactor();
    accumulatedDrag += glm::length(delta);

    const Engine::Time& time = GetWorld().GetTime();
    // Movement is added up before these tests, so small drags count towards the threshold but are
    // not made up later: with a threshold of 10, two drags of 6 move the camera by the second 6
    // only.
    if (pointerId != 0 || time.TimeScale() <= 0.0f || inputProcessor->TouchInput()->StartedOverUi(0) ||
        accumulatedDrag < minimumDragThreshold || !HasRail()) {
        return;
    }
    // Screen right and up as directions on the floor (the camera's right and forward, flattened),
    // so a camera turned about the vertical drags the same way; the minus makes the scene follow
    // the finger.
    if (held) {
        // Back from a view past the ends: to the nearest elastic point, so it springs onto the rail.
        held = false;
        SnapToLine(true);
    }
    const glm::vec3 w = delta.x * FloorAxis(GetTransform().Right(), glm::vec3(1, 0, 0)) +
                        delta.y * FloorAxis(GetTransform().Forward(), glm::vec3(0, 0, 1));
    const glm::vec3 dir = Direction();
    // Only the part of the drag along the rail counts. With the rail and the camera's right both
    // along +x and speed 1, a drag of 100 reference pixels to the right moves the camera by -1 on
    // x.
    const glm::vec3 move = -(glm::dot(w, dir) * dir) * BaseScreenToWorld * speed;
    if (time.DeltaTime() > 0.0f) {
        // Stored per second so that coasting continues at the pace of the latest drag: a move of
        // 0.1 in 0.02 seconds leaves 5 units per second.
        velocity = move / time.DeltaTime();
    }
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + move);
    SnapToLine(true);
}

void RailCameraController::LateUpdate() {
    if (isDragging || held || !HasRail()) {
        return;
    }
    const float deltaTime = GetWorld().GetTime().DeltaTime();
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();

    const Engine::SceneObject* target = nullptr;
    // Nearer than elasticDistance to an elastic point means past that end of the rail. For a rail
    // starting at x = 0 with elasticDistance 0.5, the elastic start is -0.5: a camera at -0.2 is
    // 0.3 away and springs back, while one at 0 is exactly 0.5 away and may coast.
    if (glm::distance(position, ElasticStart()) < elasticDistance) {
        target = railStart.Get();
    } else if (glm::distance(position, ElasticEnd()) < elasticDistance) {
        target = railEnd.Get();
    }
    if (target == nullptr) {
        velocity *= 1.0f - damping;
        if (glm::dot(velocity, velocity) > 0.0f) {
            transform.SetPosition(position + velocity * deltaTime);
            // Snapping to the plain rail stops coasting at the ends; only a drag reaches the
            // elastic stretch.
            SnapToLine(false);
        }
        return;
    }
    velocity = glm::vec3(0);
    // At elasticSpeed 10 and a frame of 0.016 seconds, 16 percent of the remaining gap closes. The
    // cap at 1 makes a long frame land on the end instead of overshooting it.
    const float fraction = std::min(elasticSpeed * deltaTime, 1.0f);
    transform.SetPosition(position + (target->GetTransform().Position() - position) * fraction);
}

} // namespace Larkspur::CameraControl

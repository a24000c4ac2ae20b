/*
 * Stores placement relative to the parent and derives world values from it when they are read. A
 * local setter writes its field and calls MarkDirty, which passes the change down the tree; a
 * world setter first converts its value through the parent and then uses the local setter. Readers
 * climb to the parents and cache the result under separate flags for matrix, rotation and
 * position. Hierarchy calls go to the owning SceneObject, which holds the links.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace Engine {

void Transform::MarkDirty() {
    if (dirty_ && rotationDirty_ && positionDirty_) {
        return; // children of a dirty transform are dirty already
    }
    dirty_ = true;
    rotationDirty_ = true;
    positionDirty_ = true;
    for (SceneObject* child : owner_.Children()) {
        child->GetTransform().MarkDirty();
    }
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Kept at unit length because the conversion to a matrix assumes it, and repeated products of
    // rotations drift away from it.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

// Writes both fields before a single MarkDirty, so the subtree is walked once.
void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // Read from right to left: scale, rotate, then translate. With scale 2, a turn of 90
        // degrees about Y and position (5, 0, 0), the local point (1, 0, 0) becomes (2, 0, 0),
        // then (0, 0, -2), then (5, 0, -2).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* parent = Parent();
        if (parent) {
            localToWorld_ = parent->LocalToWorldMatrix() * local;
            // Multiplied from the rotations and not taken out of the matrix, whose axes also carry
            // scale.
            worldRotation_ = parent->Rotation() * localRotation_;
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        worldPosition_ = glm::vec3(localToWorld_[3]);
        dirty_ = false;
        rotationDirty_ = false;
        positionDirty_ = false;
        // The inverse is only marked stale here; its cost is paid when WorldToLocalMatrix is next
        // called.
        inverseValid_ = false;
    }
    return localToWorld_;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Must come before the test below, since a rebuild of the matrix clears inverseValid_.
    const glm::mat4& localToWorld = LocalToWorldMatrix();
    if (!inverseValid_) {
        worldToLocal_ = glm::inverse(localToWorld);
        inverseValid_ = true;
    }
    return worldToLocal_;
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) {
        return localPosition_;
    }
    if (positionDirty_) {
        // The last column of LocalToWorldMatrix, added up in the same order, without building the rest.
        const glm::mat4& toWorld = parent->LocalToWorldMatrix();
        // Under an unrotated parent at x = 10 with scale 2, a local x of 3 gives 3 * 2 + 10 = 16.
        worldPosition_ = glm::vec3(toWorld[0] * localPosition_.x + toWorld[1] * localPosition_.y +
                                   toWorld[2] * localPosition_.z + toWorld[3] * 1.0f);
        // Only the position is now current; dirty_ stays set, so the matrix is still rebuilt when
        // it is asked for.
        positionDirty_ = false;
    }
    return worldPosition_;
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    if (!parent) {
        return localRotation_;
    }
    if (rotationDirty_) {
        worldRotation_ = parent->Rotation() * localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

// Multiplies the local scales up to the root, so 2 under 3 gives 6. Rotations are left out: an
// unevenly scaled parent with a rotated child produces a skew that three factors cannot express.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = localScale_;
    for (const Transform* parent = Parent(); parent; parent = parent->Parent()) {
        scale *= parent->localScale_;
    }
    return scale;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    // Takes the parent's turn off from the left: a world turn of 90 degrees about Y under a parent
    // turned 30 gives a local turn of 60.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

// Each call converts through the parent alone, so setting the position first does not affect the
// rotation.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = Y * X * Z.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    const glm::mat4 m = glm::mat4_cast(rotation);
    float y = 0, x = 0, z = 0;
    // The extraction order has to match EulerToQuat. X comes out between -90 and 90, so a turn of
    // 100 about X reads back as (80, 180, 180), which is the same rotation in other angles.
    glm::extractEulerAngleYXZ(m, y, x, z);
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Negative angles are moved up by a full turn, so -90 reads as 270.
        if (degrees[i] < 0.0f) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // The fourth component of 1 makes the translation count; TransformDirection applies the
    // rotation alone.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - Position();
    // Compares the squared length, so a target closer than about 1e-6 units leaves the rotation as
    // it is; normalizing so short a vector would give no usable direction.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    // The left-handed variant points +Z at the target, which matches Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A null parent makes the object a root of its World.
    owner_.SetParent(parent ? &parent->GetSceneObject() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const {
    return owner_.Children().size();
}
Transform& Transform::GetChild(std::size_t index) const {
    // at() throws std::out_of_range for an index past the last child.
    return owner_.Children().at(index)->GetTransform();
}
std::size_t Transform::SiblingIndex() const {
    return owner_.SiblingIndex();
}
void Transform::SetSiblingIndex(std::size_t index) {
    owner_.SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // SetSiblingIndex on the object cuts this down to the number of other siblings, which is the
    // last place.
    owner_.SetSiblingIndex(SIZE_MAX);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = owner_.FindChild(path);
    return found ? &found->GetTransform() : nullptr;
}

// Starts at this transform, so it is also true when other is the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

} // namespace Engine

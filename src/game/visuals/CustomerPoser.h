// CustomerPoser: the procedural poses of a customer's parts (capsule body, sphere head, two
// floating hands and the "bone" its carried things hang on), driven through the animator's poser
// hook from the states of its two layers, blended by their weights during cross-fades.
//
// Body layer (layer 0):
// - "Walk": a step cycle per state loop (the state runs at the "Velocity" parameter's rate), its
//   size following "Velocity" up to 1: the body bobs on each step and sways side to side, leans
//   into the walk, and free hands swing back and forth in turn. Standing still, it rests.
// - "SelectProduct": leans towards the shelf and reaches up and forward with the right hand once
//   per loop.
// - "Eat": leans over the table and chews.
// Any other state stands at rest.
// Hands layer (layer 1), each overriding where the hands are (a held thing follows them):
// - "None": free hands (the body's swing). "HoldBasket": both hands forward on the basket's handle.
// - "HoldPlate": both hands under the plate. "HoldFork": the left hand on the plate, the right one
//   lifting food to the mouth once per loop.
//
// Every part is placed relative to its authored rest placement (read when the component is
// created): final = rest of the body + body offset + lean × (part's rest offset from the body +
// the pose's offset). Nothing allocates; unset parts are skipped. Parts are posed only while the
// world draws (its renderer has a device): a headless game leaves them at rest.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimatorPoser.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
class RenderSystem;
class SceneObject;
} // namespace Engine

namespace Larkspur::Visuals {

class CustomerPoser : public Engine::Component, public Engine::IAnimatorPoser {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerPoser>& d);

    // Authored; the animator defaults to the first on this object or below it.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::SceneObject> body;
    Engine::Ref<Engine::SceneObject> head;
    Engine::Ref<Engine::SceneObject> leftHand;
    Engine::Ref<Engine::SceneObject> rightHand;
    Engine::Ref<Engine::SceneObject> bone;

    void ApplyPose(const Engine::Animator& source,
                   std::span<const Engine::AnimatorLayerPose> layers) override;
    bool WantsPose() const override;

    enum Part { Body, Head, LeftHand, RightHand, Bone, PartCount };

protected:
    void Awake() override;

private:
    struct Rest {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::array<Rest, PartCount> rest{};
    std::array<Engine::Ref<Engine::SceneObject>, PartCount> live{};
    // The world's renderer (systems live as long as their world).
    const Engine::RenderSystem* renderer = nullptr;
};

} // namespace Larkspur::Visuals

/*
 * Poses a customer's parts by formula from the animator's current states. Awake records the rest
 * placements and registers with the animator; ApplyPose then blends layer 0 into a BodyPose and
 * layer 1 into a HandsPose, merges the two into one offset per part and writes the local
 * transforms. The body must be evaluated first, because the hands take their step bounce from it.
 * Each pose is built anew from the rest placements, so errors don't build up from one to the next.
 */
#include "game/visuals/CustomerPoser.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Larkspur::Visuals {
namespace {

using Engine::Animator;

constexpr float Tau = 2.0f * std::numbers::pi_v<float>;

// These are compared with the nameHash of the animator's states, so the strings must match the
// state names exactly; a state that matches none of them yields a default pose.
constexpr int WalkHash = Animator::StringToHash("Walk");
constexpr int SelectProductHash = Animator::StringToHash("SelectProduct");
constexpr int EatHash = Animator::StringToHash("Eat");
constexpr int HoldBasketHash = Animator::StringToHash("HoldBasket");
constexpr int HoldPlateHash = Animator::StringToHash("HoldPlate");
constexpr int HoldForkHash = Animator::StringToHash("HoldFork");
constexpr int VelocityHash = Animator::StringToHash("Velocity");

// What the body layer asks of the parts: offsets from their rest placements (before the lean),
// the lean itself (pitch forward about x, roll about z, in degrees), and a reach of the right hand
// that overrides the hands layer by its weight.
struct BodyPose {
    glm::vec3 body{0.0f};
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::vec3 head{0.0f};
    glm::vec3 leftSwing{0.0f};
    glm::vec3 rightSwing{0.0f};
    float reach = 0.0f;
    glm::vec3 rightReach{0.0f};
    float walk = 0.0f; // how much of a walk there is, for the hands' own bounce
    float phase = 0.0f;

    // Accumulates a weighted share into a pose that starts at zero. Two states of a cross-fade
    // blend properly when their weights add up to 1: pitches of 6 and 10 at 0.5 each give 8.
    void Add(const BodyPose& other, float weight) {
        body += other.body * weight;
        pitch += other.pitch * weight;
        roll += other.roll * weight;
        head += other.head * weight;
        leftSwing += other.leftSwing * weight;
        rightSwing += other.rightSwing * weight;
        reach += other.reach * weight;
        rightReach += other.rightReach * weight;
        walk += other.walk * weight;
        phase += other.phase * weight;
    }
};

// What the hands layer asks: where the hands go, from their rest placements, by the weight `hold`
// (0: the body's free swing), and the offset of the bone that carries the held things.
struct HandsPose {
    float hold = 0.0f;
    glm::vec3 left{0.0f};
    glm::vec3 right{0.0f};
    glm::vec3 bone{0.0f};

    void Add(const HandsPose& other, float weight) {
        hold += other.hold * weight;
        left += other.left * weight;
        right += other.right * weight;
        bone += other.bone * weight;
    }
};

// 0 -> 1 -> 0 over one loop, smooth at both ends.
float Pulse(float normalizedTime) {
    // The square keeps the result between 0 and 1 and repeats every whole loop, so a time beyond 1
    // needs no wrapping. A quarter of the way through it is 0.5.
    const float s = std::sin(normalizedTime * std::numbers::pi_v<float>);
    return s * s;
}

BodyPose EvaluateBody(const Engine::AnimatorStateInfo& state, float velocity) {
    BodyPose pose;
    const float t = state.normalizedTime;
    if (state.nameHash == WalkHash) {
        const float amount = std::clamp(velocity, 0.0f, 1.0f);
        // One sway to each side per loop, while the absolute value below gives two bobs. At t =
        // 0.25 and full amount the body is up 0.08, rolled 6 degrees, with the left hand at z +0.2
        // and the right at -0.2.
        const float swing = std::sin(t * Tau);
        pose.body.y = std::abs(swing) * 0.08f * amount;
        pose.roll = swing * 6.0f * amount;
        pose.pitch = 6.0f * amount;
        pose.leftSwing = glm::vec3(0.0f, 0.03f * std::abs(swing), 0.2f * swing) * amount;
        pose.rightSwing = glm::vec3(0.0f, 0.03f * std::abs(swing), -0.2f * swing) * amount;
        pose.walk = amount;
        pose.phase = t;
    } else if (state.nameHash == SelectProductHash) {
        const float reach = Pulse(t);
        pose.pitch = 10.0f * reach;
        pose.head = glm::vec3(0.0f, 0.04f * reach, 0.0f);
        // The target below stays fixed while this weight rises and falls, so ApplyPose moves the
        // hand out to it and back.
        pose.reach = reach;
        pose.rightReach = glm::vec3(-0.14f, 0.5f, 0.5f);
    } else if (state.nameHash == EatHash) {
        pose.pitch = 8.0f;
        // Two full cycles per loop, each taking the head 0.02 above and below its place.
        pose.head = glm::vec3(0.0f, 0.02f * std::sin(t * 2.0f * Tau), 0.0f);
    }
    return pose;
}

// Expects the fully blended body pose. A state matching none of the names leaves hold at 0, which
// lets the body's free swing show.
HandsPose EvaluateHands(const Engine::AnimatorStateInfo& state, const BodyPose& body) {
    HandsPose pose;
    // Held things bounce a little with each step.
    const float bounce = 0.025f * std::abs(std::sin(body.phase * Tau)) * body.walk;
    if (state.nameHash == HoldBasketHash) {
        pose.hold = 1.0f;
        pose.left = glm::vec3(0.14f, 0.1f + bounce, 0.24f);
        pose.right = glm::vec3(-0.14f, 0.1f + bounce, 0.24f);
        // The bone rises by the same bounce as the hands, so what it carries keeps its place
        // between them.
        pose.bone.y = bounce;
    } else if (state.nameHash == HoldPlateHash) {
        pose.hold = 1.0f;
        pose.left = glm::vec3(0.12f, -0.01f + bounce, 0.26f);
        pose.right = glm::vec3(-0.12f, -0.01f + bounce, 0.26f);
        pose.bone.y = bounce;
    } else if (state.nameHash == HoldForkHash) {
        const float lift = Pulse(state.normalizedTime);
        pose.hold = 1.0f;
        pose.left = glm::vec3(0.12f, -0.01f, 0.26f);
        pose.right = glm::mix(glm::vec3(-0.2f, 0.1f, 0.3f), glm::vec3(-0.26f, 0.42f, 0.2f), lift);
    }
    return pose;
}

} // namespace

void CustomerPoser::Describe(Engine::Content::TypeDescription<CustomerPoser>& d) {
    d.Field("animator", &CustomerPoser::animator);
    d.Field("body", &CustomerPoser::body);
    d.Field("head", &CustomerPoser::head);
    d.Field("leftHand", &CustomerPoser::leftHand);
    d.Field("rightHand", &CustomerPoser::rightHand);
    d.Field("bone", &CustomerPoser::bone);
}

void CustomerPoser::Awake() {
    renderer = &GetWorld().GetSystem<Engine::RenderSystem>();
    // The order must follow the Part enum, since rest and the offsets in ApplyPose share these
    // indices. The references are copied here, so changing the authored fields later doesn't
    // affect posing.
    live = {body, head, leftHand, rightHand, bone};
    for (std::size_t i = 0; i < live.size(); ++i) {
        // An unset part keeps the default rest of zero position and identity rotation; for an
        // unset body, that makes the parent's origin the pivot.
        if (Engine::SceneObject* part = live[i].Get()) {
            rest[i].position = part->GetTransform().LocalPosition();
            rest[i].rotation = part->GetTransform().LocalRotation();
        }
    }
    if (!animator.IsSet()) {
        animator = Engine::Ref<Animator>(GetComponentInChildren<Animator>(true));
    }
    if (Animator* target = animator.Get()) {
        // Registered after the rest placements are read, so a posed placement can't be mistaken
        // for a rest one.
        target->SetPoser(this);
    }
}

bool CustomerPoser::WantsPose() const {
    return renderer != nullptr && renderer->Device() != nullptr;
}

void CustomerPoser::ApplyPose(const Animator& source, std::span<const Engine::AnimatorLayerPose> layers) {
    const float velocity = source.GetFloat(VelocityHash);
    BodyPose bodyPose;
    HandsPose handsPose;
    if (!layers.empty()) {
        const Engine::AnimatorLayerPose& layer = layers[0];
        bodyPose.Add(EvaluateBody(layer.current, velocity), layer.currentWeight);
        if (layer.inTransition) {
            bodyPose.Add(EvaluateBody(layer.next, velocity), layer.nextWeight);
        }
    }
    if (layers.size() > 1) {
        const Engine::AnimatorLayerPose& layer = layers[1];
        // Scaling by the layer's own weight as well lets a faded-out hands layer bring hold down
        // to 0 and return the hands to the swing.
        handsPose.Add(EvaluateHands(layer.current, bodyPose), layer.currentWeight * layer.layerWeight);
        if (layer.inTransition) {
            handsPose.Add(EvaluateHands(layer.next, bodyPose), layer.nextWeight * layer.layerWeight);
        }
    }

    const glm::quat lean = Engine::Transform::EulerToQuat(glm::vec3(bodyPose.pitch, 0.0f, bodyPose.roll));
    const glm::vec3 pivot = rest[Body].position + bodyPose.body;
    // Clamped because glm::mix would carry the hands past their targets if summed weights went
    // above 1.
    const float hold = std::clamp(handsPose.hold, 0.0f, 1.0f);
    const float reach = std::clamp(bodyPose.reach, 0.0f, 1.0f);
    const glm::vec3 left = glm::mix(bodyPose.leftSwing, handsPose.left, hold);
    // The reach is mixed in last, so at full reach the right hand leaves its hold while the left
    // keeps it.
    const glm::vec3 right =
        glm::mix(glm::mix(bodyPose.rightSwing, handsPose.right, hold), bodyPose.rightReach, reach);
    // The body's own entry is zero because its offset is already part of the pivot.
    const std::array<glm::vec3, PartCount> offsets{glm::vec3(0.0f), bodyPose.head, left, right,
                                                   handsPose.bone};

    for (std::size_t i = 0; i < live.size(); ++i) {
        Engine::SceneObject* part = live[i].Get();
        if (part == nullptr) {
            continue;
        }
        // For the body this is zero, so it sits on the pivot and only turns. Subtracting local
        // positions assumes that the parts share one parent space.
        const glm::vec3 fromBody = rest[i].position - rest[Body].position + offsets[i];
        // Turning the offset as well as the part makes everything lean as one piece: at a pitch of
        // 6 degrees, a head 1 above the body shifts by about 0.10.
        part->GetTransform().SetLocalPositionAndRotation(pivot + lean * fromBody, lean * rest[i].rotation);
    }
}

} // namespace Larkspur::Visuals

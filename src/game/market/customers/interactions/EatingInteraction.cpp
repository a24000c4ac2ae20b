/*
 * Seats a customer, feeds it for a timed progress and returns it to where it stood. The whole
 * visit is one routine, Eat, which awaits Jump, StepProgress and Jump again. The customer can
 * vanish during each of these waits, so its existence is checked after each one, and a lost
 * customer ends in AbandonInteraction.
 */
#include "game/market/customers/interactions/EatingInteraction.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/market/customers/interactions/ICustomerInteractionController.h"

#include <fmt/format.h>

namespace Larkspur::Market::Customers::Interactions {

void EatingInteraction::OnInteractionStarted(ICustomerInteractionController&) {
    StartRoutine(Eat());
}

Engine::Routine EatingInteraction::Jump(Engine::Transform& target) {
    ICustomerInteractionController* user = Customer();
    // Returning here does not end the interaction; Eat checks the customer after the jump and does
    // that.
    if (!user) {
        co_return;
    }
    Engine::Transform& root = user->CustomerRoot();
    Engine::Sequence jump = Engine::Sequence::Create(GetWorld());
    // Join starts the turn together with the move, so the sequence lasts 0.5 s rather than 0.8 s,
    // and the customer already faces the target direction 0.2 s before it lands.
    jump.Append(Engine::DoJump(root, target.Position(), 0.0f, 1, JumpDuration))
        .Join(Engine::DoRotateQuaternion(root, target.Rotation(), JumpTurnDuration));
    co_await jump.Awaiter();
}

Engine::Routine EatingInteraction::Eat() {
    Engine::SceneObject* seat = eatingPosition.Get();
    if (seat) {
        co_await Jump(seat->GetTransform());
        if (!CustomerAlive()) {
            AbandonInteraction();
            co_return;
        }
    } else {
        Engine::LogWarning(
            fmt::format("Eating interaction {} has no eating position; the customer eats where it stands",
                        Name()),
            this);
    }

    ICustomerInteractionController* user = Customer();
    if (!IsNullOrWhiteSpace(animationName)) {
        user->PlayAnimation(animationName);
    }
    if (!handsAnimationName.empty()) {
        user->PlayHandsAnimation(handsAnimationName);
    }

    co_await StepProgress(interactionTime);
    // The pointer obtained before the wait may dangle by now, so it is fetched again before use.
    user = Customer();
    if (!user) {
        AbandonInteraction();
        co_return;
    }
    user->SetHeldItem(emptyPlateItemName);
    user->PlayAnimation(WalkAnimationName);

    // Here seat only tells whether the first jump took place; the object is not touched again, so
    // the way back does not depend on it still existing.
    if (seat) {
        // The point's own transform is also its start locator, the place where the customer stood
        // when the interaction began.
        co_await Jump(GetTransform());
        if (!CustomerAlive()) {
            AbandonInteraction();
            co_return;
        }
    }
    FinishInteraction();
}

void EatingInteraction::Describe(Engine::Content::TypeDescription<EatingInteraction>& d) {
    d.Base<BaseInteraction>();
    d.Field("eatingPosition", &EatingInteraction::eatingPosition).Required();
    d.Field("interactionTime", &EatingInteraction::interactionTime);
    d.Field("animationName", &EatingInteraction::animationName);
    d.Field("handsAnimationName", &EatingInteraction::handsAnimationName);
    d.Field("emptyPlateItemName", &EatingInteraction::emptyPlateItemName);
}

} // namespace Larkspur::Market::Customers::Interactions

/*
 * Runs one customer by delegation: a strategy object decides which behaviour component comes next,
 * SetBehavior makes it current, and Update ticks it and feeds the walk animation. Outside events
 * (resigning, a finished interaction, the cash desk's calls) go to the strategy, which does not
 * exist until Initialize has run, so those entry points test for it first. The animation
 * controller is optional, and calls meant for it are dropped when there is none.
 */
#include "game/market/customers/Customer.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/TransformTweens.h"
#include "game/market/IMarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/CustomerHeldItem.h"
#include "game/market/customers/ICustomerAnimationController.h"
#include "game/market/customers/strategies/InteractAfterBuyingStrategy.h"
#include "game/market/customers/strategies/SelectProductBeforeBuyingStrategy.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace Larkspur::Market::Customers {

void Customer::Awake() {
    animationController = GetComponentInChildren<ICustomerAnimationController>();
    if (!navigation.IsSet()) {
        navigation = GetComponent<Engine::NavMeshAgent>();
    }
}

void Customer::Initialize(IMarketSection& section) {
    // A second run would replace the strategy and restart the first behaviour while the customer
    // may be halfway through its pipeline.
    if (initialized) {
        Engine::LogWarning(
            fmt::format("Customer {} was initialized twice; the second time is ignored", Name()), this);
        return;
    }
    // Stored before the behaviours are initialized, so MarketSection() already answers if they ask
    // for it.
    marketSection = &section;
    for (Behaviors::CustomerBehaviorBase* each : behaviors.Items()) {
        if (each) {
            each->Initialize(*this, navigation.Get(), animationController.Get());
        }
    }
    // A gap is logged but does not stop the set-up: a later switch to the missing behaviour is
    // refused by SetBehavior.
    if (!behaviors.InteractionBehavior() || !behaviors.CashDeskBehavior() || !behaviors.ExitingBehavior()) {
        Engine::LogError(
            fmt::format("Customer {} lacks one of its three behaviours (interaction {}, cash desk {}, "
                        "exiting {})",
                        Name(), behaviors.InteractionBehavior() ? "set" : "missing",
                        behaviors.CashDeskBehavior() ? "set" : "missing",
                        behaviors.ExitingBehavior() ? "set" : "missing"),
            this);
    }
    // May throw; initialized is still false at this point, and the spawner catches the exception
    // and destroys the customer.
    behaviorStrategy = ResolveStrategy(section.CustomerSectionSettings().BehaviorType());
    // Set before the first behaviour starts, so code reached from StartBehavior sees an
    // initialized customer.
    initialized = true;
    behaviorStrategy->SelectFirstBehavior();
    SetHeldItem(section.CustomerSectionSettings().InitialHeldItem());
    // Raised last, so listeners find the first behaviour chosen and the held item shown.
    Initialized.Raise();
}

std::unique_ptr<Strategies::IBehaviorStrategy> Customer::ResolveStrategy(CustomerBehaviorType behaviorType) {
    switch (behaviorType) {
    case CustomerBehaviorType::SelectProductBeforeCashDesk:
        return std::make_unique<Strategies::SelectProductBeforeBuyingStrategy>(*this, behaviors);
    case CustomerBehaviorType::InteractWithProductAfterCashDesk:
        return std::make_unique<Strategies::InteractAfterBuyingStrategy>(*this, behaviors);
    }
    // Reached by a number cast to the enum that matches neither case. Without a default label,
    // compilers can warn when a new enumerator has no case.
    throw std::invalid_argument(
        fmt::format("Unknown customer behavior type: {}", static_cast<int>(behaviorType)));
}

void Customer::SetBehavior(Behaviors::CustomerBehaviorBase* next) {
    if (!next) {
        Engine::LogError(fmt::format("Customer {} was sent to a behaviour it does not have", Name()), this);
        return;
    }
    // Assigned before the start, so Behavior() names the new one while StartBehavior runs. If that
    // call switches again, the nested choice stands instead of being overwritten here.
    behavior = next;
    next->StartBehavior();
}

void Customer::Update() {
    // The pointer is read once per frame: when UpdateBehavior switches behaviours, the new one
    // gets its first update in the next frame.
    if (Behaviors::CustomerBehaviorBase* active = behavior.Get()) {
        active->UpdateBehavior();
    }
    ICustomerAnimationController* controller = animationController.Get();
    const Engine::NavMeshAgent* agent = navigation.Get();
    if (controller && agent) {
        const float speed = agent->Speed();
        // The test avoids dividing by a zero agent speed. Moving at 1 with an agent speed of 2
        // gives 0.5, and a multiplier of 1.5 makes the blend 0.75.
        const float ratio = speed > 0 ? glm::length(agent->Velocity()) / speed : 0.0f;
        controller->SetCustomerVelocity(ratio * animationSpeedMultiplier);
    }
}

void Customer::OnResign() {
    isResigned = true;
    Resigned.Raise();
    if (behaviorStrategy) {
        behaviorStrategy->OnCustomerResigned();
    }
}

void Customer::InteractionFinished() {
    if (behaviorStrategy) {
        behaviorStrategy->OnInteractionFinished();
    }
}

void Customer::SetHeldItem(const std::string& itemName) {
    heldItemsScratch.clear();
    // Inactive children are included because an earlier call may have hidden the very item that
    // must now be shown.
    GetSceneObject().GetComponentsInChildren<CustomerHeldItem>(heldItemsScratch, true);
    for (CustomerHeldItem* item : heldItemsScratch) {
        const bool shown = item->ItemName() == itemName;
        // Held items live on child objects; one put on the customer itself is never hidden with it.
        if (&item->GetSceneObject() != &GetSceneObject()) {
            item->GetSceneObject().SetActive(shown);
        }
        if (!shown) {
            continue;
        }
        // If several items share the name, all are shown and the last one visited decides the
        // hands.
        if (item->UsesDefaultHandsState()) {
            SetDefaultHandsState();
        } else {
            SetHandsState(item->RequiredHandsState());
        }
    }
}

void Customer::SetAnimationState(const std::string& stateName) {
    if (ICustomerAnimationController* controller = animationController.Get()) {
        controller->SetAnimationState(stateName);
    }
}

void Customer::SetDefaultAnimationState() {
    if (ICustomerAnimationController* controller = animationController.Get()) {
        controller->SetDefaultAnimationState();
    }
}

void Customer::SetHandsState(const std::string& stateName) {
    if (ICustomerAnimationController* controller = animationController.Get()) {
        controller->SetHandsState(stateName);
    }
}

void Customer::SetDefaultHandsState() {
    if (ICustomerAnimationController* controller = animationController.Get()) {
        controller->SetDefaultHandsState();
    }
}

glm::vec3 Customer::Position() const {
    return GetTransform().Position();
}

Products::IProduct* Customer::GetProduct() {
    // The strategy may choose the product inside this call, so the value is read after it.
    if (behaviorStrategy) {
        behaviorStrategy->OnProductRequested();
    }
    return product.Value();
}

void Customer::OnCashServiceStarted(CashDesks::CashDesk& cashDesk) {
    const Engine::Transform* cashier = cashDesk.CashierLocator();
    if (!cashier) {
        return;
    }
    glm::vec3 look = cashier->Position() - GetTransform().Position();
    // Dropping the height keeps the customer upright when the cashier stands higher or lower.
    look.y = 0;
    // The squared length is compared, so the limit is 0.0001 units of horizontal distance; closer
    // than that there is no usable direction to face.
    if (glm::dot(look, look) <= 1e-8f) {
        return;
    }
    // +Z is forward: a turn about +Y by the heading of the look direction.
    const float heading = std::atan2(look.x, look.z);
    // For a cashier straight along +X, atan2(1, 0) gives a quarter turn, which carries +Z onto +X.
    Engine::DoRotateQuaternion(GetTransform(), glm::angleAxis(heading, glm::vec3(0, 1, 0)),
                               FaceCashierDuration);
}

void Customer::OnCashServiceFinished(CashDesks::CashDesk&) {
    if (behaviorStrategy) {
        behaviorStrategy->OnCashServiceFinished();
    }
    // Done after the strategy has reacted, so the hands state of the new item is applied over one
    // set by a behaviour that started in that call.
    IMarketSection* section = MarketSection();
    if (section && section->CustomerSectionSettings().SetHeldItemAfterPurchase()) {
        SetHeldItem(section->CustomerSectionSettings().HeldItemAfterPurchase());
    }
}

bool Customer::IsAlive() const {
    return Engine::IsLive(*this) && !GetSceneObject().IsDestroyed();
}

void Customer::Describe(Engine::Content::TypeDescription<Customer>& d) {
    // Not marked required, because Awake falls back to the agent on the same object.
    d.Field("navigation", &Customer::navigation);
    d.Field("behaviors", &Customer::behaviors).Required();
}

} // namespace Larkspur::Market::Customers

// Customer: a walking agent of one market section, and the cash desk's client. Its life is a
// pipeline of three behaviours (interaction, cash desk, exiting), one active at a time; a strategy
// chosen from the section's customer settings picks the first and the next after each step:
//   shop (SelectProductBeforeCashDesk):        interaction -> cash desk -> exiting
//   pay first (InteractWithProductAfterCashDesk): cash desk -> interaction -> exiting
// and a customer that resigns (no desk with a free slot for maxWaitForCashDeskTime) exits at once,
// through the resignation exit.
//
// Set-up and hooks:
// - Awake finds the animation controller (the first ICustomerAnimationController on the customer
//   or its children; none is fine) and, if navigation is not authored, the agent on the customer.
// - Initialize(section) is called by the spawner right after it creates the customer, in the same
//   frame, before the customer's first frame: it initializes the three behaviours, resolves the
//   strategy (an unknown behaviour type throws std::invalid_argument "Unknown customer behavior
//   type: {0}" and leaves the customer uninitialized), starts the first behaviour, shows the
//   section's initial held item and raises Initialized.
// - Every frame: the active behaviour's UpdateBehavior, then the animation controller's walk blend
//   = |agent velocity| / agent speed × AnimationSpeedMultiplier. Nothing is allocated per frame.
// - Product is none until the strategy chooses it; the shop chooses when the interaction finishes,
//   the pay-first customer when the desk asks at payment (GetProduct).
// - Resigned is raised (after IsResigned is set, before the exiting behaviour starts) when the
//   customer gives up waiting for a desk.
// - IsAlive is true until the customer's object is destroyed; the desk also watches its life token.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/MemoCast.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/market/cashdesks/ICashDeskClient.h"
#include "game/market/customers/CustomerBehaviors.h"
#include "game/market/customers/CustomerSectionSettings.h"
#include "game/market/customers/InterfaceRef.h"
#include "game/market/customers/strategies/IBehaviorStrategy.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class NavMeshAgent;
}

namespace Larkspur::Market {
class IMarketSection;
}

namespace Larkspur::Market::Customers {

class CustomerHeldItem;
class ICustomerAnimationController;

class Customer : public Engine::Component, public CashDesks::ICashDeskClient {
public:
    static void Describe(Engine::Content::TypeDescription<Customer>& d);

    // Seconds of the turn towards the cashier when the desk starts serving.
    static constexpr float FaceCashierDuration = 0.3f;

    // Authored.
    Engine::Ref<Engine::NavMeshAgent> navigation;
    CustomerBehaviors behaviors;

    // Raised when the customer gives up waiting for a cash desk.
    Engine::Event<> Resigned;
    // Raised at the end of Initialize.
    Engine::Event<> Initialized;

    void Initialize(IMarketSection& marketSection);

    // The first of the three behaviours, in enumeration order, that is a T.
    template <class T> T* GetBehavior() const {
        for (Behaviors::CustomerBehaviorBase* candidate : behaviors.Items()) {
            if (auto* typed = Engine::MemoCast<T>(candidate)) {
                return typed;
            }
        }
        return nullptr;
    }
    // Makes the behaviour the active one and starts it. A null behaviour (not authored) is a
    // configuration error: it is logged and the active behaviour stays.
    void SetBehavior(Behaviors::CustomerBehaviorBase* behavior);
    // A new strategy for the type; throws std::invalid_argument for a value that is not one of the two.
    std::unique_ptr<Strategies::IBehaviorStrategy> ResolveStrategy(CustomerBehaviorType behaviorType);
    void OnResign();
    void InteractionFinished();
    // Shows the held items named itemName and hides every other one (inactive ones included), and
    // puts the hands in the state each shown item requires. A name that matches nothing hides
    // every item and leaves the hands as they are.
    void SetHeldItem(const std::string& itemName);
    void SetAnimationState(const std::string& stateName);
    void SetDefaultAnimationState();
    void SetHandsState(const std::string& stateName);
    void SetDefaultHandsState();

    // ICashDeskClient.
    glm::vec3 Position() const override;
    Products::IProduct* GetProduct() override;
    // Turns, in 0.3 s, to face the desk's cashier locator horizontally.
    void OnCashServiceStarted(CashDesks::CashDesk& cashDesk) override;
    void OnCashServiceFinished(CashDesks::CashDesk& cashDesk) override;
    bool IsAlive() const override;

    // The active behaviour; null before initialization.
    Behaviors::CustomerBehaviorBase* Behavior() const { return behavior.Get(); }
    const Engine::IReadOnlyReactiveProperty<Products::IProduct*>& Product() const { return product; }
    void SetProduct(Products::IProduct* value) { product.SetValue(value); }
    // Null before initialization, or once the section is gone.
    IMarketSection* MarketSection() const { return marketSection.Get(); }
    ICustomerAnimationController* AnimationController() const { return animationController.Get(); }
    Strategies::IBehaviorStrategy* BehaviorStrategy() const { return behaviorStrategy.get(); }
    // Current speed relative to the base walking speed (set by the speed modifier).
    float AnimationSpeedMultiplier() const { return animationSpeedMultiplier; }
    void SetAnimationSpeedMultiplier(float multiplier) { animationSpeedMultiplier = multiplier; }
    bool IsResigned() const { return isResigned; }
    bool IsInitialized() const { return initialized; }

protected:
    void Awake() override;
    void Update() override;

private:
    InterfaceRef<ICustomerAnimationController> animationController;
    std::unique_ptr<Strategies::IBehaviorStrategy> behaviorStrategy;
    Engine::Ref<Behaviors::CustomerBehaviorBase> behavior;
    Engine::ReactiveProperty<Products::IProduct*> product{nullptr};
    InterfaceRef<IMarketSection> marketSection;
    std::vector<CustomerHeldItem*> heldItemsScratch; // reused by SetHeldItem
    float animationSpeedMultiplier = 1;
    bool isResigned = false;
    bool initialized = false;
};

} // namespace Larkspur::Market::Customers

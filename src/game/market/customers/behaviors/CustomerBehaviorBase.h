// CustomerBehaviorBase: one step of a customer's life (shopping at an interaction point, paying
// at a cash desk, leaving). The three behaviours are components on the customer; the customer
// starts one at a time, as its strategy says, and calls the active one's UpdateBehavior from its
// own Update, so a behaviour has no per-frame hook of its own and an inactive one costs nothing.
//
// Set-up: Customer::Initialize calls Initialize on each behaviour before any is started; from then
// on Customer(), MarketSection(), Navigation() and AnimationController() are available (the last two
// may be null: a customer without an agent never arrives anywhere, one without an animation
// controller shows nothing).
//
// Movement helpers shared by the behaviours:
// - SetDestination: the agent walks again and drives the transform, then heads for the point;
//   returns whether the agent accepted it.
// - StopMovement: the agent stops and leaves the transform alone, so tweens may move the customer.
// - IsDestinationReached: the remaining distance is below 0.1 and no path is pending.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/market/customers/InterfaceRef.h"

#include <glm/glm.hpp>

namespace Engine {
class NavMeshAgent;
}

namespace Larkspur::Market {
class IMarketSection;
}

namespace Larkspur::Market::Customers {
class Customer;
class ICustomerAnimationController;
} // namespace Larkspur::Market::Customers

namespace Larkspur::Market::Customers::Behaviors {

class CustomerBehaviorBase : public Engine::Component {
public:
    // Remaining path length below which a destination counts as reached.
    static constexpr float DestinationReachedDistance = 0.1f;

    void Initialize(Customers::Customer& customer, Engine::NavMeshAgent* navigation,
                    ICustomerAnimationController* animationController);

    // Called when the behaviour becomes the customer's active one.
    virtual void StartBehavior() = 0;
    // Called every frame while the behaviour is the active one.
    virtual void UpdateBehavior() = 0;

    // Null before Initialize.
    Customers::Customer* Customer() const { return customer; }
    // The customer's section; null before Initialize or once the section is gone.
    IMarketSection* MarketSection() const;
    Engine::NavMeshAgent* Navigation() const { return navigation.Get(); }
    ICustomerAnimationController* AnimationController() const { return animationController.Get(); }

protected:
    bool SetDestination(const glm::vec3& point);
    void StopMovement();
    bool IsDestinationReached() const;

private:
    Customers::Customer* customer = nullptr; // on the same scene object, so it lives as long as this
    Engine::Ref<Engine::NavMeshAgent> navigation;
    InterfaceRef<ICustomerAnimationController> animationController;
};

} // namespace Larkspur::Market::Customers::Behaviors

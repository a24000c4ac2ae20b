// HeldProductLook: dresses the goods a customer carries in the colour of its product. Whenever the
// customer's Product changes to a product, every listed renderer (the good in the basket, the food
// on a plate) is tinted with the product's colour; without a product the tints stay as they are.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
class MeshRenderer;
}

namespace Larkspur::Market::Customers {
class Customer;
}

namespace Larkspur::Visuals {

class HeldProductLook : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<HeldProductLook>& d);

    // Authored; the customer defaults to the one on this object or above it.
    Engine::Ref<Market::Customers::Customer> customer;
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription productSubscription;
};

} // namespace Larkspur::Visuals

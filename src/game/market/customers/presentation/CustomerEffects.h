// CustomerEffects: shows what a customer has chosen. When it is created it subscribes to the
// customer's Product and hides the product visuals; on every product (the one present when it
// subscribes included, none ignored) it shows the product visuals, fires onProductPicked and pops
// the product's icon in productEquippedNotification (when set).
//
// The customer defaults to the one on the same object. The visuals are usually tinted by a
// HeldProductLook beside them; the effect group usually pops them (a ScalePunch) and plays a burst
// of sparks over the hands (a PopEffect).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/visuals/EffectGroup.h"

namespace Engine {
class SceneObject;
}

namespace Larkspur::Market::Products {
class IProduct;
}

namespace Larkspur::Market::Customers {
class Customer;
}
namespace Larkspur::UI::World {
class ProductEquippedNotification;
}

namespace Larkspur::Market::Customers::Presentation {

class CustomerEffects : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerEffects>& d);

    // Authored.
    Engine::Ref<Customer> customer;
    Engine::Ref<Engine::SceneObject> productVisuals;
    Engine::Ref<::Larkspur::UI::World::ProductEquippedNotification> productEquippedNotification;
    Visuals::EffectGroup onProductPicked;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnProduct(Products::IProduct* product);

    Engine::Subscription productSubscription;
};

} // namespace Larkspur::Market::Customers::Presentation

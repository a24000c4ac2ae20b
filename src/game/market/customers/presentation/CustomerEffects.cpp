/*
 * Reacts to a customer's product by revealing the carried visuals and firing the pick effects.
 * Awake wires the subscription, OnProduct handles what it delivers, and OnDestroy ends it.
 */
#include "game/market/customers/presentation/CustomerEffects.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "game/market/customers/Customer.h"
#include "game/ui/world/ProductEquippedNotification.h"

namespace Larkspur::Market::Customers::Presentation {

void CustomerEffects::Describe(Engine::Content::TypeDescription<CustomerEffects>& d) {
    d.Field("customer", &CustomerEffects::customer);
    d.Field("productVisuals", &CustomerEffects::productVisuals);
    d.Field("productEquippedNotification", &CustomerEffects::productEquippedNotification);
    d.Field("onProductPicked", &CustomerEffects::onProductPicked);
}

void CustomerEffects::Awake() {
    if (!customer.IsSet()) {
        customer = Engine::Ref<Customer>(GetComponent<Customer>());
    }
    // Hidden before subscribing: a product already present is delivered during Subscribe, and
    // hiding afterwards would cover the visuals OnProduct had just shown.
    if (Engine::SceneObject* visuals = productVisuals.Get()) {
        visuals->SetActive(false);
    }
    if (Customer* live = customer.Get()) {
        productSubscription =
            live->Product().Subscribe([this](Products::IProduct* const& product) { OnProduct(product); });
    }
}

void CustomerEffects::OnDestroy() {
    // The callback captures this as a raw pointer, so the subscription must not outlive the
    // component.
    productSubscription.Dispose();
}

void CustomerEffects::OnProduct(Products::IProduct* product) {
    // A cleared product changes nothing here, so visuals that were already shown stay shown.
    if (product == nullptr) {
        return;
    }
    if (Engine::SceneObject* visuals = productVisuals.Get()) {
        visuals->SetActive(true);
    }
    onProductPicked.Invoke(GetWorld());
    if (::Larkspur::UI::World::ProductEquippedNotification* notification =
            productEquippedNotification.Get()) {
        notification->Show(*product);
    }
}

} // namespace Larkspur::Market::Customers::Presentation

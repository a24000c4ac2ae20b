/*
 * Finds the customer once on waking, then lets a subscription to its product push the tint to the
 * renderers, so nothing is polled per frame. The callback captures this component, so OnDestroy
 * ends the subscription with it.
 */
#include "game/visuals/HeldProductLook.h"

#include "engine/content/TypeDescription.h"
#include "engine/render/MeshRenderer.h"
#include "game/market/customers/Customer.h"
#include "game/market/products/IProduct.h"

namespace Larkspur::Visuals {

void HeldProductLook::Describe(Engine::Content::TypeDescription<HeldProductLook>& d) {
    d.Field("customer", &HeldProductLook::customer);
    d.Field("renderers", &HeldProductLook::renderers);
}

void HeldProductLook::Awake() {
    if (!customer.IsSet()) {
        customer =
            Engine::Ref<Market::Customers::Customer>(GetComponentInParent<Market::Customers::Customer>(true));
    }
    Market::Customers::Customer* live = customer.Get();
    // Without a customer no subscription is made and the renderers keep their own tints.
    if (live == nullptr) {
        return;
    }
    productSubscription = live->Product().Subscribe([this](Market::Products::IProduct* const& product) {
        if (product == nullptr) {
            return;
        }
        const glm::vec4 tint(product->Color(), 1.0f);
        for (const Engine::Ref<Engine::MeshRenderer>& renderer : renderers) {
            // A reference that resolves to nothing is skipped; the others still get the tint.
            if (Engine::MeshRenderer* target = renderer.Get()) {
                target->SetTint(tint);
            }
        }
    });
}

void HeldProductLook::OnDestroy() {
    productSubscription.Dispose();
}

} // namespace Larkspur::Visuals

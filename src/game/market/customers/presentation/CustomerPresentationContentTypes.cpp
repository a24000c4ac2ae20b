/*
 * Ties the C++ types of the customer's presentation to the names that content uses for them. One
 * call fills the given registry and keeps no state of its own.
 */
#include "game/market/customers/presentation/CustomerPresentationContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/market/customers/presentation/AttachToRootBone.h"
#include "game/market/customers/presentation/CustomerAnimationController.h"
#include "game/market/customers/presentation/CustomerEffects.h"
#include "game/visuals/CustomerPoser.h"
#include "game/visuals/EffectGroup.h"
#include "game/visuals/HeldProductLook.h"
#include "game/visuals/PopEffect.h"
#include "game/visuals/ScalePunch.h"

namespace Larkspur::Market::Customers::Presentation {

void RegisterCustomerPresentationContentTypes(Engine::Content::TypeRegistry& registry) {
    // EffectGroup goes in as a struct because it is held by value inside a component, as
    // CustomerEffects does with onProductPicked; the others are registered as components. The
    // strings are separate from the class names, so renaming a class does not rename its content
    // type.
    registry.AddStruct<Visuals::EffectGroup>("EffectGroup");
    registry.AddComponent<Visuals::ScalePunch>("ScalePunch");
    registry.AddComponent<Visuals::PopEffect>("PopEffect");
    registry.AddComponent<Visuals::CustomerPoser>("CustomerPoser");
    registry.AddComponent<Visuals::HeldProductLook>("HeldProductLook");
    registry.AddComponent<CustomerAnimationController>("CustomerAnimationController");
    registry.AddComponent<CustomerEffects>("CustomerEffects");
    registry.AddComponent<AttachToRootBone>("AttachToRootBone");
}

} // namespace Larkspur::Market::Customers::Presentation

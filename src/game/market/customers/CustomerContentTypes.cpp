/*
 * Tells the engine's type registry which customer types authored content can use, and under which
 * names. RegisterCustomerContentTypes runs four helpers in turn, which add components, structs and
 * one enum. The section settings are looked up before they are added, because another registration
 * may have put them there already; the other three helpers add their types without looking.
 */
#include "game/market/customers/CustomerContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/market/customers/BoostCurve.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerBehaviors.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/market/customers/CustomerHeldItem.h"
#include "game/market/customers/CustomerSectionSettings.h"
#include "game/market/customers/CustomerSpawner.h"
#include "game/market/customers/CustomerSpeedModifier.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"
#include "game/market/customers/interactions/DefaultInteraction.h"
#include "game/market/customers/interactions/EatingInteraction.h"
#include "game/market/customers/interactions/InteractableTarget.h"

namespace Larkspur::Market::Customers {
namespace {

using Engine::Content::TypeRegistry;

// Shared with the section component's registration, which may come first.
void RegisterSectionSettings(TypeRegistry& registry) {
    // The enum and the struct are tested separately, so either may already be present without the
    // other being skipped. The enum goes in ahead of the struct whose behaviorType field uses it.
    if (!registry.FindEnum(typeid(CustomerBehaviorType))) {
        // The names are plain strings, separate from the C++ enumerators: renaming an enumerator
        // leaves them as they are, so a rename here has to be made on purpose.
        registry.AddEnum<CustomerBehaviorType>(
            "CustomerBehaviorType",
            {{"SelectProductBeforeCashDesk", CustomerBehaviorType::SelectProductBeforeCashDesk},
             {"InteractWithProductAfterCashDesk", CustomerBehaviorType::InteractWithProductAfterCashDesk}});
    }
    if (!registry.Find(typeid(CustomerSectionSettings))) {
        registry.AddStruct<CustomerSectionSettings>("CustomerSectionSettings");
    }
}

void RegisterCustomer(TypeRegistry& registry) {
    using namespace Behaviors;
    registry.AddComponent<CustomerInteractionBehavior>("CustomerInteractionBehavior");
    registry.AddComponent<CustomerCashDeskBehavior>("CustomerCashDeskBehavior");
    registry.AddComponent<CustomerExitingBehavior>("CustomerExitingBehavior");
    // A struct rather than a component, as it is embedded in Customer by value. It follows the
    // three behaviour types it refers to and precedes Customer, which contains it.
    registry.AddStruct<CustomerBehaviors>("CustomerBehaviors");
    registry.AddComponent<Customer>("Customer");
    registry.AddComponent<CustomerHeldItem>("CustomerHeldItem");
}

void RegisterSpawningAndSpeed(TypeRegistry& registry) {
    registry.AddComponent<CustomerSpawner>("CustomerSpawner");
    registry.AddComponent<CustomerSpeedModifier>("CustomerSpeedModifier");
    // The nested key type is registered under a flat name of its own, ahead of the curve, and both
    // precede the click handler whose two boost fields are curves.
    registry.AddStruct<BoostCurve::Key>("BoostCurveKey");
    registry.AddStruct<BoostCurve>("BoostCurve");
    registry.AddComponent<CustomerClickBonusHandler>("CustomerClickBonusHandler");
}

void RegisterInteractions(TypeRegistry& registry) {
    using namespace Interactions;
    registry.AddComponent<DefaultInteraction>("DefaultInteraction");
    registry.AddComponent<EatingInteraction>("EatingInteraction");
    registry.AddComponent<InteractableTarget>("InteractableTarget");
}

} // namespace

// A new authored customer type has to be added to one of these helpers as well as given its
// Describe.
void RegisterCustomerContentTypes(TypeRegistry& registry) {
    RegisterSectionSettings(registry);
    RegisterCustomer(registry);
    RegisterSpawningAndSpeed(registry);
    RegisterInteractions(registry);
}

} // namespace Larkspur::Market::Customers

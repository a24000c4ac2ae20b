#include "game/market/customers/CustomerContentTypes.h"

#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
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

using Engine::Content::NoFields;
using Engine::Content::TypeDescription;
using Engine::Content::TypeRegistry;

// Shared with the section component's registration, which may come first.
void RegisterSectionSettings(TypeRegistry& registry) {
    if (!registry.FindEnum(typeid(CustomerBehaviorType))) {
        registry.AddEnum<CustomerBehaviorType>(
            "CustomerBehaviorType",
            {{"SelectProductBeforeCashDesk", CustomerBehaviorType::SelectProductBeforeCashDesk},
             {"InteractWithProductAfterCashDesk", CustomerBehaviorType::InteractWithProductAfterCashDesk}});
    }
    if (!registry.Find(typeid(CustomerSectionSettings))) {
        registry.AddStruct<CustomerSectionSettings>(
            "CustomerSectionSettings", [](TypeDescription<CustomerSectionSettings>& d) {
                d.Field("behaviorType", &CustomerSectionSettings::behaviorType);
                d.Field("initialHeldItem", &CustomerSectionSettings::initialHeldItem);
                d.Field("setHeldItemAfterPurchase", &CustomerSectionSettings::setHeldItemAfterPurchase);
                d.Field("heldItemAfterPurchase", &CustomerSectionSettings::heldItemAfterPurchase);
            });
    }
}

void RegisterCustomer(TypeRegistry& registry) {
    using namespace Behaviors;
    registry.AddComponent<CustomerInteractionBehavior>("CustomerInteractionBehavior",
                                                       NoFields<CustomerInteractionBehavior>);
    registry.AddComponent<CustomerCashDeskBehavior>(
        "CustomerCashDeskBehavior", [](TypeDescription<CustomerCashDeskBehavior>& d) {
            d.Field("maxWaitForCashDeskTime", &CustomerCashDeskBehavior::maxWaitForCashDeskTime);
        });
    registry.AddComponent<CustomerExitingBehavior>("CustomerExitingBehavior",
                                                   NoFields<CustomerExitingBehavior>);
    registry.AddStruct<CustomerBehaviors>("CustomerBehaviors", [](TypeDescription<CustomerBehaviors>& d) {
        d.Field("interactionBehavior", &CustomerBehaviors::interactionBehavior).Required();
        d.Field("cashDeskBehavior", &CustomerBehaviors::cashDeskBehavior).Required();
        d.Field("exitingBehavior", &CustomerBehaviors::exitingBehavior).Required();
    });
    registry.AddComponent<Customer>("Customer", [](TypeDescription<Customer>& d) {
        d.Field("navigation", &Customer::navigation);
        d.Field("behaviors", &Customer::behaviors).Required();
    });
    registry.AddComponent<CustomerHeldItem>("CustomerHeldItem", [](TypeDescription<CustomerHeldItem>& d) {
        d.Field("itemName", &CustomerHeldItem::itemName);
        d.Field("requiredHandsState", &CustomerHeldItem::requiredHandsState);
    });
}

void RegisterSpawningAndSpeed(TypeRegistry& registry) {
    registry.AddComponent<CustomerSpawner>("CustomerSpawner", [](TypeDescription<CustomerSpawner>& d) {
        d.Field("customerPrefabs", &CustomerSpawner::customerPrefabs);
        d.Field("minCustomerSpawnDelay", &CustomerSpawner::minCustomerSpawnDelay);
        d.Field("maxCustomerSpawnDelay", &CustomerSpawner::maxCustomerSpawnDelay);
        d.Field("spawnLocator", &CustomerSpawner::spawnLocator).Required();
    });
    registry.AddComponent<CustomerSpeedModifier>(
        "CustomerSpeedModifier",
        [](TypeDescription<CustomerSpeedModifier>& d) { d.Field("agent", &CustomerSpeedModifier::agent); });
    registry.AddStruct<BoostCurve::Key>("BoostCurveKey", [](TypeDescription<BoostCurve::Key>& d) {
        d.Field("time", &BoostCurve::Key::time);
        d.Field("value", &BoostCurve::Key::value);
    });
    registry.AddStruct<BoostCurve>(
        "BoostCurve", [](TypeDescription<BoostCurve>& d) { d.Field("keys", &BoostCurve::keys); });
    registry.AddComponent<CustomerClickBonusHandler>(
        "CustomerClickBonusHandler", [](TypeDescription<CustomerClickBonusHandler>& d) {
            d.Field("customer", &CustomerClickBonusHandler::customer);
            d.Field("customerSpeedModifier", &CustomerClickBonusHandler::customerSpeedModifier);
            d.Field("clickCooldown", &CustomerClickBonusHandler::clickCooldown);
            d.Field("lookingForProductSpeedMultiplierOverTime",
                    &CustomerClickBonusHandler::lookingForProductSpeedMultiplierOverTime);
            d.Field("clickSpeedBoostOverTime", &CustomerClickBonusHandler::clickSpeedBoostOverTime);
            d.Field("onCustomerClicked", &CustomerClickBonusHandler::onCustomerClicked);
        });
}

void RegisterInteractions(TypeRegistry& registry) {
    using namespace Interactions;
    registry.AddComponent<DefaultInteraction>(
        "DefaultInteraction", [](TypeDescription<DefaultInteraction>& d) {
            d.Field("targetObject", &DefaultInteraction::targetObject);
            d.Field("interactionTime", &DefaultInteraction::interactionTime);
            d.Field("animationName", &DefaultInteraction::animationName);
        });
    registry.AddComponent<EatingInteraction>("EatingInteraction", [](TypeDescription<EatingInteraction>& d) {
        d.Field("targetObject", &EatingInteraction::targetObject);
        d.Field("eatingPosition", &EatingInteraction::eatingPosition).Required();
        d.Field("interactionTime", &EatingInteraction::interactionTime);
        d.Field("animationName", &EatingInteraction::animationName);
        d.Field("handsAnimationName", &EatingInteraction::handsAnimationName);
        d.Field("emptyPlateItemName", &EatingInteraction::emptyPlateItemName);
    });
    registry.AddComponent<InteractableTarget>(
        "InteractableTarget", [](TypeDescription<InteractableTarget>& d) {
            d.Field("onActivated", &InteractableTarget::onActivated);
            d.Field("onDeactivated", &InteractableTarget::onDeactivated);
        });
}

} // namespace

void RegisterCustomerContentTypes(TypeRegistry& registry) {
    RegisterSectionSettings(registry);
    RegisterCustomer(registry);
    RegisterSpawningAndSpeed(registry);
    RegisterInteractions(registry);
}

} // namespace Larkspur::Market::Customers

/*
 * Builds a market section from the data of the MarketLevel above it and switches its scene objects
 * between the locked and unlocked look. Awake gathers the data, services, desks and section
 * objects; OnEnable then registers a ready section with the MarketSectionService, and Start shows
 * the current lock state. Unlock changes that state later and reports it to analytics.
 */
#include "game/market/MarketSection.h"

#include "engine/content/TypeDescription.h"
#include "game/analytics/EventAnalytics.h"
#include "game/foundation/Localization.h"
#include "game/market/MarketLevel.h"
#include "game/market/MarketSectionService.h"
#include "game/market/SectionObject.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/interactions/InteractionPointsCollection.h"
#include "game/market/products/ProductProvider.h"
#include "game/market/products/ProductService.h"

#include <algorithm>
#include <cctype>

namespace Larkspur::Market {

// Defaulted here, where the full types of the owned parts are included: destroying a unique_ptr
// needs a complete type.
MarketSection::MarketSection() = default;
MarketSection::~MarketSection() = default;

void MarketSection::Awake() {
    const MarketLevel* level = GetComponentInParent<MarketLevel>(true);
    sectionData = level ? level->SectionData() : nullptr;
    if (!sectionData) {
        Engine::LogError("A market section has no market level with section data above it: " +
                             GetSceneObject().HierarchyPath(),
                         this);
        return;
    }
    try {
        // An exception here is logged and ends Awake, leaving the section without product
        // provider, interaction points, desks or unlock set-up.
        upgrades =
            std::make_unique<MarketSectionUpgrades>(*sectionData, *Upgrades::UpgradeService::GetInstance());
    } catch (const std::exception& e) {
        Engine::LogError(e.what(), this);
        return;
    }
    productProvider = std::make_unique<Products::ProductProvider>(sectionData->Id(),
                                                                  *Products::ProductService::GetInstance());
    interactionPoints =
        std::make_unique<Customers::Interactions::InteractionPointsCollection>(GetSceneObject());
    sectionObjects = GetSceneObject().GetComponentsInChildren<SectionObject>(true);
    cashDesks = GetSceneObject().GetComponentsInChildren<CashDesks::CashDesk>(true);
    const auto& deskData = sectionData->CashDesks();
    if (deskData.size() < cashDesks.size()) {
        Engine::LogError("Section " + sectionData->Id() + " lists " + std::to_string(deskData.size()) +
                             " cash desk data for " + std::to_string(cashDesks.size()) + " cash desks",
                         this);
    }
    // Desks and data are paired by index, so the order of the data list must match the order in
    // which the search returns the desks. With three desks and two entries, the third desk is not
    // initialized here.
    for (std::size_t i = 0; i < cashDesks.size() && i < deskData.size(); ++i) {
        cashDesks[i]->Initialize(deskData[i]);
    }
    // Comes last, so an early return above leaves the unlock state without its id.
    unlock.Initialize(sectionData->Id(), sectionData->IsUnlockedAutomatically());
}

void MarketSection::Start() {
    ResolveUnlockedState();
}

void MarketSection::OnEnable() {
    if (IsReady()) {
        MarketSectionService::GetInstance()->RegisterEntity(this);
    }
}

void MarketSection::OnDisable() {
    // The service may already be gone, for instance while the scene is torn down, so its existence
    // is checked before it is asked for.
    if (MarketSectionService::Exists()) {
        MarketSectionService::GetInstance()->UnregisterEntity(this);
    }
}

const std::string& MarketSection::SectionId() const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return sectionData ? sectionData->Id() : none;
}

std::string MarketSection::SectionName() const {
    return Localization::GetInstance()->Translate(sectionNameTerm);
}

// Needs section data: unlike SectionId there is no fallback, so call it only on a section that
// found its market level.
Orlo::Modules::ReferenceVariables::DoubleVariable& MarketSection::PriceMultiplier() {
    return sectionData->PriceMultiplier();
}

Products::IProductProvider& MarketSection::ProductProvider() {
    return *productProvider;
}

const Unlocking::UnlockSettings& MarketSection::GetUnlockSettings() const {
    static const Unlocking::UnlockSettings none;
    return sectionData ? sectionData->UnlockSettings() : none;
}

// Runs at Start and from Unlock. If the state is changed in some other way, this must be called
// again for the objects to follow.
void MarketSection::ResolveUnlockedState() {
    const bool unlocked = unlock.Unlocked().Value();
    Engine::SetActiveAll(activeWhenLocked, !unlocked);
    Engine::SetActiveAll(activeWhenUnlocked, unlocked);
}

void MarketSection::Unlock() {
    // Repeated calls stop here, so an unlocked section does not log its event again.
    if (!IsReady() || unlock.Unlocked().Value()) {
        return;
    }
    // The state must change first, because ResolveUnlockedState reads it.
    unlock.Unlock();
    ResolveUnlockedState();
    // The event takes the parent's name when there is a parent: one called "Bakery" logs
    // "reached_section_bakery". Renaming that object therefore changes the event.
    std::string name =
        GetSceneObject().Parent() ? GetSceneObject().Parent()->Name() : GetSceneObject().Name();
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    Analytics::EventAnalytics::GetInstance()->LogEvent("reached_section_" + name);
}

// Looks only at desks that can take another client. With open desks holding 3, 1 and 1 clients it
// returns the second.
CashDesks::CashDesk* MarketSection::GetLeastCrowdedCashDesk() {
    CashDesks::CashDesk* best = nullptr;
    for (CashDesks::CashDesk* desk : cashDesks) {
        // Initialization is tested first, so a desk without data is not asked for its lock state
        // or counts.
        if (!desk->IsInitialized() || !desk->Unlocked().Value() ||
            desk->ClientsCount() >= desk->MaxClientsCount()) {
            continue;
        }
        // Strictly fewer: among equal counts the desk listed first wins.
        if (!best || desk->ClientsCount() < best->ClientsCount()) {
            best = desk;
        }
    }
    return best;
}

// The section data is not described here, since Awake takes it from the market level.
void MarketSection::Describe(Engine::Content::TypeDescription<MarketSection>& d) {
    d.Field("sectionNameTerm", &MarketSection::sectionNameTerm);
    d.Field("customerSectionSettings", &MarketSection::customerSectionSettings);
    d.Field("locators", &MarketSection::locators).Required();
    d.Field("activeWhenUnlocked", &MarketSection::activeWhenUnlocked);
    d.Field("activeWhenLocked", &MarketSection::activeWhenLocked);
    d.Action("Unlock", &MarketSection::Unlock);
}

} // namespace Larkspur::Market

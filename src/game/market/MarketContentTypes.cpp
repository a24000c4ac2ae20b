/*
 * Registers the market's section types by name, together with the triggers, offline rewards,
 * analytics and localization that go with them. Order matters where one type is a field of
 * another, so the section data and the locators come before the components that hold them.
 */
#include "game/market/MarketContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/analytics/EventAnalytics.h"
#include "game/analytics/EventAnalyticsStartup.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/foundation/Localization.h"
#include "game/market/MarketLevel.h"
#include "game/market/MarketSection.h"
#include "game/market/MarketSectionData.h"
#include "game/market/MarketSectionLocators.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/market/triggers/SectionTrigger.h"

namespace Larkspur::Market {

using Engine::Content::TypeRegistry;

// The names are written out as strings, so renaming a C++ class does not change the name it is
// registered under.
void RegisterMarketSections(TypeRegistry& registry) {
    registry.AddAsset<MarketSectionData>("MarketSectionData");
    // MarketSection has a required field of this type.
    registry.AddStruct<MarketSectionLocators>("MarketSectionLocators");
    registry.AddComponent<MarketLevel>("MarketLevel");
    // Needs the customers' types registered first (their section settings are a field).
    registry.AddComponent<MarketSection>("MarketSection");
    registry.AddComponent<DebugUtils::UnlockSectionsDebugAction>("UnlockSectionsDebugAction");
    registry.AddComponent<Triggers::SectionTrigger>("SectionTrigger");
    registry.AddComponent<Triggers::PlayerSectionObserver>("PlayerSectionObserver");

    using namespace OfflineRewards;
    registry.AddAsset<OfflineRewardsSettings>("OfflineRewardsSettings");
    registry.AddComponent<OfflineRewardsService>("OfflineRewardsService");

    // MarketSection logs its unlocking through EventAnalytics and translates its name through
    // Localization.
    registry.AddComponent<Analytics::EventAnalytics>("EventAnalytics");
    registry.AddComponent<Analytics::EventAnalyticsStartup>("EventAnalyticsStartup");
    registry.AddComponent<Analytics::SecondaryAnalyticsStartup>("SecondaryAnalyticsStartup");
    registry.AddComponent<Localization>("Localization");
}

} // namespace Larkspur::Market

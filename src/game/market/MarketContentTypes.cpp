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

using Engine::Content::NoFields;
using Engine::Content::TypeDescription;
using Engine::Content::TypeRegistry;

void RegisterMarketSections(TypeRegistry& registry) {
    registry.AddAsset<MarketSectionData>("MarketSectionData", [](TypeDescription<MarketSectionData>& d) {
        d.Field("id", &MarketSectionData::id).Required();
        d.Field("isUnlockedAutomatically", &MarketSectionData::isUnlockedAutomatically);
        d.Field("unlockSettings", &MarketSectionData::unlockSettings);
        d.Field("priceMultiplier", &MarketSectionData::priceMultiplier);
        d.Field("cashDesks", &MarketSectionData::cashDesks);
        d.Field("earningsUpgrade", &MarketSectionData::earningsUpgrade).Required();
        d.Field("speedUpgrade", &MarketSectionData::speedUpgrade).Required();
        d.Field("customerCountUpgrade", &MarketSectionData::customerCountUpgrade).Required();
        d.Field("nameTerm", &MarketSectionData::nameTerm);
    });
    registry.AddStruct<MarketSectionLocators>(
        "MarketSectionLocators", [](TypeDescription<MarketSectionLocators>& d) {
            d.Field("preCashDeskWaitLocator", &MarketSectionLocators::preCashDeskWaitLocator).Required();
            d.Field("sectionExit", &MarketSectionLocators::sectionExit).Required();
            d.Field("resignationExit", &MarketSectionLocators::resignationExit).Required();
            d.Field("interactionPointsWaitLocator", &MarketSectionLocators::interactionPointsWaitLocator)
                .Required();
        });
    registry.AddComponent<MarketLevel>("MarketLevel", [](TypeDescription<MarketLevel>& d) {
        d.Field("sectionData", &MarketLevel::sectionData).Required();
    });
    // Needs the customers' types registered first (their section settings are a field).
    registry.AddComponent<MarketSection>("MarketSection", [](TypeDescription<MarketSection>& d) {
        d.Field("sectionNameTerm", &MarketSection::sectionNameTerm);
        d.Field("customerSectionSettings", &MarketSection::customerSectionSettings);
        d.Field("locators", &MarketSection::locators).Required();
        d.Field("activeWhenUnlocked", &MarketSection::activeWhenUnlocked);
        d.Field("activeWhenLocked", &MarketSection::activeWhenLocked);
        d.Action("Unlock", &MarketSection::Unlock);
    });
    registry.AddComponent<DebugUtils::UnlockSectionsDebugAction>(
        "UnlockSectionsDebugAction", [](TypeDescription<DebugUtils::UnlockSectionsDebugAction>& d) {
            d.Action("UnlockSections", &DebugUtils::UnlockSectionsDebugAction::UnlockSections);
        });
    registry.AddComponent<Triggers::SectionTrigger>("SectionTrigger", NoFields<Triggers::SectionTrigger>);
    registry.AddComponent<Triggers::PlayerSectionObserver>(
        "PlayerSectionObserver", [](TypeDescription<Triggers::PlayerSectionObserver>& d) {
            d.Field("initialSection", &Triggers::PlayerSectionObserver::initialSection);
        });

    using namespace OfflineRewards;
    registry.AddAsset<OfflineRewardsSettings>(
        "OfflineRewardsSettings", [](TypeDescription<OfflineRewardsSettings>& d) {
            d.Field("minimumOfflineTime", &OfflineRewardsSettings::minimumOfflineTime);
            d.Field("offlineTimeLimit", &OfflineRewardsSettings::offlineTimeLimit);
            d.Field("rewardMultiplier", &OfflineRewardsSettings::rewardMultiplier);
        });
    registry.AddComponent<OfflineRewardsService>(
        "OfflineRewardsService", [](TypeDescription<OfflineRewardsService>& d) {
            d.Field("settings", &OfflineRewardsService::settings).Required();
        });

    registry.AddComponent<Analytics::EventAnalytics>("EventAnalytics", NoFields<Analytics::EventAnalytics>);
    registry.AddComponent<Analytics::EventAnalyticsStartup>("EventAnalyticsStartup",
                                                            NoFields<Analytics::EventAnalyticsStartup>);
    registry.AddComponent<Analytics::SecondaryAnalyticsStartup>(
        "SecondaryAnalyticsStartup", NoFields<Analytics::SecondaryAnalyticsStartup>);
    registry.AddComponent<Localization>("Localization", NoFields<Localization>);
}

} // namespace Larkspur::Market

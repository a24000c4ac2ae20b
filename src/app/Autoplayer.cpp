#include "app/Autoplayer.h"

#include "app/PlainText.h"
#include "engine/World.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/market/MarketSection.h"
#include "game/market/MarketSectionService.h"
#include "game/market/SectionObject.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/market/products/ProductService.h"

#include <fmt/format.h>
#include <ostream>
#include <vector>

namespace Larkspur::App {
namespace {

Economy::PlayerResources& Resources() {
    return *Economy::PlayerResources::GetInstance();
}

// Buying a level as the upgrade panels do: the cost read before the raise is charged after it.
bool TryBuy(Upgrades::IUpgrade& upgrade) {
    if (Upgrades::UpgradeExtensions::IsMaxLevel(upgrade) ||
        !Upgrades::UpgradeExtensions::CanAfford(upgrade, Resources())) {
        return false;
    }
    const double cost = upgrade.NextLevelCost();
    upgrade.Level().SetValue(upgrade.Level().Value() + 1);
    Resources().Money().SetValue(Resources().Money().Value() - cost);
    return true;
}

} // namespace

void Autoplayer::Note(const std::string& what) {
    const auto seconds = static_cast<long>(world_.GetTime().TimeSinceStart());
    timeline_ << fmt::format("  [{:02}:{:02}:{:02}] {}\n", seconds / 3600, seconds / 60 % 60, seconds % 60,
                             what);
}

void Autoplayer::Update() {
    if (world_.GetTime().TimeSinceStart() < nextDecision_) {
        return;
    }
    nextDecision_ = world_.GetTime().TimeSinceStart() + 1;
    CollectRewards();
    LevelUp();
    Unlock();
    BuySectionObjects();
    BuyUpgrades();
}

void Autoplayer::LevelUp() {
    auto& level = *Economy::PlayerLevel::GetInstance();
    while (level.CanLevelUp()) {
        const double reward = level.LevelUpReward().Value();
        Resources().EarnMoney(reward);
        level.LevelUp();
        ++levelUps_;
        Note(fmt::format("level {} (reward {})", level.Level().Value(), PlainMoney(reward)));
    }
}

void Autoplayer::Unlock() {
    if (!Market::MarketSectionService::Exists()) {
        return;
    }
    const int level = Economy::PlayerLevel::GetInstance()->Level().Value();
    // The enabled sections from their service: walking the whole scene each second cost a tenth of
    // a long autoplay. A copy, as unlocking may enable or disable objects.
    const std::vector<Market::IMarketSection*> sections =
        Market::MarketSectionService::GetInstance()->Entities();
    for (Market::IMarketSection* entry : sections) {
        auto* section = dynamic_cast<Market::MarketSection*>(entry);
        if (!section || !section->IsReady()) {
            continue;
        }
        if (!section->Unlocked().Value() && level >= section->GetUnlockSettings().RequiredLevel()) {
            section->Unlock();
            ++unlocks_;
            Note("unlocked section " + section->SectionName());
        }
        if (!section->Unlocked().Value()) {
            continue;
        }
        int index = 0;
        for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
            ++index;
            if (desk->IsInitialized() && !desk->Unlocked().Value() &&
                level >= desk->GetUnlockSettings().RequiredLevel()) {
                desk->Unlock();
                ++unlocks_;
                Note(fmt::format("unlocked cash desk {} of {}", index, section->SectionName()));
            }
        }
    }
}

void Autoplayer::CollectRewards() {
    if (Market::OfflineRewards::OfflineRewardsService::Exists()) {
        auto& offline = *Market::OfflineRewards::OfflineRewardsService::GetInstance();
        if (offline.IsEligibleForReward()) {
            const double reward = offline.GetOfflineReward();
            const float away = offline.OfflineTime();
            Resources().EarnMoney(reward);
            offline.ClearOfflineRewardTimer();
            Note(fmt::format("collected the offline reward of {} for {:.0f} s away", PlainMoney(reward),
                             away));
        }
    }
    auto& popups = *Economy::Boosters::PopupBoostersService::GetInstance();
    if (popups.boosterDataCollection) {
        for (const auto& data : popups.boosterDataCollection->Boosters()) {
            if (data && !popups.IsBoosterActive(*data) && popups.CanActivateBooster(*data) &&
                popups.HasFreeActivation(*data)) {
                popups.ActivateBooster(*data);
                Note("took the popup booster " + data->Id());
            }
        }
    }
    if (Market::Products::ProductService::Exists()) {
        auto& products = *Market::Products::ProductService::GetInstance();
        if (products.CanUnlockAnyProduct().Value() && products.RemainingUnlockCooldown() <= 0) {
            if (Market::Products::IProduct* product = products.GetRandomUnlockableProduct()) {
                products.UnlockProduct(*product);
                Note("won the product " + product->Name());
            }
        }
    }
}

void Autoplayer::BuySectionObjects() {
    if (!Market::SectionObjectsService::Exists()) {
        return;
    }
    for (Market::SectionObject* object :
         Market::SectionObjectsService::GetInstance()->GetSectionObjectsInScene()) {
        const double cost = object->UnlockCost();
        if (!object->Unlocked().Value() && object->Section() && object->Section()->Unlocked().Value() &&
            cost <= Resources().Money().Value()) {
            Resources().Money().SetValue(Resources().Money().Value() - cost);
            object->UnlockAfterPurchase();
            ++purchases_;
            Note(fmt::format("bought {} for {}", object->Name(), PlainMoney(cost)));
        }
    }
}

void Autoplayer::BuyUpgrades() {
    // The cheapest affordable level first, again and again, as a player tapping through the panels.
    for (int bought = 0; bought < 50; ++bought) {
        Upgrades::IUpgrade* cheapest = nullptr;
        std::string what;
        const auto consider = [&](Upgrades::IUpgrade& upgrade, const std::string& name) {
            if (!Upgrades::UpgradeExtensions::IsMaxLevel(upgrade) &&
                Upgrades::UpgradeExtensions::CanAfford(upgrade, Resources()) &&
                (!cheapest || upgrade.NextLevelCost() < cheapest->NextLevelCost())) {
                cheapest = &upgrade;
                what = name;
            }
        };
        for (Market::IMarketSection* section : Market::MarketSectionService::GetInstance()->Entities()) {
            if (!section->Unlocked().Value()) {
                continue;
            }
            const std::string name = section->SectionName();
            consider(section->Upgrades().EarningUpgrade(), name + " earnings");
            consider(section->Upgrades().SpeedUpgrade(), name + " speed");
            consider(section->Upgrades().CustomerCountUpgrade(), name + " customers");
            int index = 0;
            for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
                ++index;
                if (desk->IsInitialized() && desk->Unlocked().Value()) {
                    consider(desk->Upgrades().EarningsUpgrade(),
                             fmt::format("{} desk {} earnings", name, index));
                    consider(desk->Upgrades().SpeedUpgrade(), fmt::format("{} desk {} speed", name, index));
                }
            }
        }
        if (!cheapest) {
            return;
        }
        const double cost = cheapest->NextLevelCost();
        if (!TryBuy(*cheapest)) {
            return;
        }
        ++purchases_;
        Note(fmt::format("bought {} level {} for {}", what, cheapest->Level().Value(), PlainMoney(cost)));
    }
}

} // namespace Larkspur::App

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
#include "game/ui/UiViewManager.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"

#include <fmt/format.h>
#include <initializer_list>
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
    if (clicksThroughInterface_) {
        clicker_.Update();
        if (clicker_.Busy()) {
            return;
        }
        if (clickBurst_) {
            clickBurst_ = ClickNext();
            if (clickBurst_) {
                return;
            }
            EndBurst();
        }
    }
    if (world_.GetTime().TimeSinceStart() < nextDecision_) {
        return;
    }
    nextDecision_ = world_.GetTime().TimeSinceStart() + 1;
    CollectRewards();
    if (clicksThroughInterface_) {
        // The same decisions in the same order, a click at a time.
        burstStage_ = BurstStage::LevelUps;
        burstActions_ = 0;
        interfaceFailed_ = false;
        clickBurst_ = ClickNext();
        if (!clickBurst_) {
            EndBurst();
        }
        return;
    }
    LevelUp();
    Unlock();
    BuySectionObjects();
    BuyUpgrades();
}

bool Autoplayer::ClickNext() {
    while (true) {
        if (burstStage_ == BurstStage::LevelUps) {
            if (Economy::PlayerLevel::GetInstance()->CanLevelUp()) {
                if (!ClickLevelUp()) {
                    LevelUpOnce();
                }
                if (clicker_.Busy()) {
                    return true;
                }
                continue;
            }
            burstStage_ = BurstStage::Upgrades;
            Unlock();
            BuySectionObjects();
        }
        if (burstActions_ >= MaxPurchasesPerDecision) {
            return false;
        }
        const Candidate cheapest = CheapestUpgrade();
        if (cheapest.upgrade == nullptr) {
            return false;
        }
        ++burstActions_;
        if (cheapest.desk == nullptr || !ClickDeskUpgrade(*cheapest.upgrade, cheapest.what, *cheapest.desk)) {
            if (!BuyDirectly(cheapest)) {
                return false;
            }
        }
        if (clicker_.Busy()) {
            return true;
        }
    }
}

void Autoplayer::EndBurst() {
    if (!UI::UiViewManager::Exists()) {
        return;
    }
    auto& manager = *UI::UiViewManager::GetInstance();
    for (UI::UiView* view : std::initializer_list<UI::UiView*>{
             manager.GetSceneObject().GetComponentInChildren<UI::Views::UpgradeCashDeskView>(true),
             manager.GetSceneObject().GetComponentInChildren<UI::Views::UpgradeLevelView>(true)}) {
        if (view != nullptr && view->GetSceneObject().ActiveSelf()) {
            view->Hide(false);
        }
    }
}

// The view of type T when the scene has a view manager that knows it; null otherwise, without the
// manager's error (the scene may simply have no interface).
template <class T> T* Autoplayer::FindView() const {
    if (!UI::UiViewManager::Exists()) {
        return nullptr;
    }
    UI::UiViewManager& manager = *UI::UiViewManager::GetInstance();
    if (T* found = manager.GetSceneObject().GetComponentInChildren<T>(true)) {
        return found;
    }
    for (const auto& viewTemplate : manager.viewPrefabs) {
        if (viewTemplate && UI::UiViewManager::TemplateHasRootComponent(*viewTemplate, typeid(T))) {
            return manager.GetView<T>();
        }
    }
    return nullptr;
}

bool Autoplayer::ClickLevelUp() {
    if (interfaceFailed_) {
        return false;
    }
    auto* view = FindView<UI::Views::UpgradeLevelView>();
    if (view == nullptr || !view->takeNormalReward) {
        return false;
    }
    view->Show(false);
    auto& level = *Economy::PlayerLevel::GetInstance();
    const int before = level.Level().Value();
    const double reward = level.LevelUpReward().Value();
    const bool started = clicker_.Click(*view->takeNormalReward, [this, before, reward] {
        auto& now = *Economy::PlayerLevel::GetInstance();
        if (now.Level().Value() == before + 1) {
            ++levelUps_;
            ++interfaceClicks_;
            Note(fmt::format("level {} (reward {})", now.Level().Value(), PlainMoney(reward)));
        } else {
            interfaceFailed_ = true;
        }
    });
    if (!started) {
        view->Hide(false);
    }
    return started;
}

bool Autoplayer::ClickDeskUpgrade(Upgrades::IUpgrade& upgrade, const std::string& what,
                                  Market::CashDesks::CashDesk& desk) {
    if (interfaceFailed_) {
        return false;
    }
    auto* view = FindView<UI::Views::UpgradeCashDeskView>();
    if (view == nullptr) {
        return false;
    }
    view->Show(desk, false);
    UI::Presenters::CashierPropertyUpgradePresenter* presenter =
        &upgrade == &desk.Upgrades().EarningsUpgrade() ? view->earningUpgradePresenter.Get()
                                                       : view->speedUpgradePresenter.Get();
    if (presenter == nullptr || presenter->Upgrade() != &upgrade || !presenter->upgradeButton) {
        return false;
    }
    const int before = upgrade.Level().Value();
    const double cost = upgrade.NextLevelCost();
    return clicker_.Click(*presenter->upgradeButton, [this, &upgrade, before, cost, what] {
        if (upgrade.Level().Value() == before + 1) {
            ++purchases_;
            ++interfaceClicks_;
            Note(fmt::format("bought {} level {} for {}", what, upgrade.Level().Value(), PlainMoney(cost)));
        } else {
            interfaceFailed_ = true;
        }
    });
}

void Autoplayer::LevelUp() {
    while (Economy::PlayerLevel::GetInstance()->CanLevelUp()) {
        LevelUpOnce();
    }
}

void Autoplayer::LevelUpOnce() {
    auto& level = *Economy::PlayerLevel::GetInstance();
    const double reward = level.LevelUpReward().Value();
    Resources().EarnMoney(reward);
    level.LevelUp();
    ++levelUps_;
    Note(fmt::format("level {} (reward {})", level.Level().Value(), PlainMoney(reward)));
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

Autoplayer::Candidate Autoplayer::CheapestUpgrade() const {
    Candidate cheapest;
    const auto consider = [&](Upgrades::IUpgrade& upgrade, const std::string& name,
                              Market::CashDesks::CashDesk* desk) {
        if (!Upgrades::UpgradeExtensions::IsMaxLevel(upgrade) &&
            Upgrades::UpgradeExtensions::CanAfford(upgrade, Resources()) &&
            (!cheapest.upgrade || upgrade.NextLevelCost() < cheapest.upgrade->NextLevelCost())) {
            cheapest = Candidate{&upgrade, name, desk};
        }
    };
    for (Market::IMarketSection* section : Market::MarketSectionService::GetInstance()->Entities()) {
        if (!section->Unlocked().Value()) {
            continue;
        }
        const std::string name = section->SectionName();
        consider(section->Upgrades().EarningUpgrade(), name + " earnings", nullptr);
        consider(section->Upgrades().SpeedUpgrade(), name + " speed", nullptr);
        consider(section->Upgrades().CustomerCountUpgrade(), name + " customers", nullptr);
        int index = 0;
        for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
            ++index;
            if (desk->IsInitialized() && desk->Unlocked().Value()) {
                consider(desk->Upgrades().EarningsUpgrade(), fmt::format("{} desk {} earnings", name, index),
                         desk);
                consider(desk->Upgrades().SpeedUpgrade(), fmt::format("{} desk {} speed", name, index), desk);
            }
        }
    }
    return cheapest;
}

bool Autoplayer::BuyDirectly(const Candidate& candidate) {
    const double cost = candidate.upgrade->NextLevelCost();
    if (!TryBuy(*candidate.upgrade)) {
        return false;
    }
    ++purchases_;
    Note(fmt::format("bought {} level {} for {}", candidate.what, candidate.upgrade->Level().Value(),
                     PlainMoney(cost)));
    return true;
}

void Autoplayer::BuyUpgrades() {
    // The cheapest affordable level first, again and again, as a player tapping through the panels.
    for (int bought = 0; bought < MaxPurchasesPerDecision; ++bought) {
        const Candidate cheapest = CheapestUpgrade();
        if (cheapest.upgrade == nullptr || !BuyDirectly(cheapest)) {
            return;
        }
    }
}

} // namespace Larkspur::App

/*
 * Opens one HUD view by its name. ShowStartView picks the view type for the name, gets it from the
 * UI view manager and shows it; a missing manager or view ends in the same message and false. Two
 * views need a subject first: a cash desk, found by DeskToShow, or a product from the product
 * service. Without that subject the view is not even looked up. The scene's services must exist
 * before the call, since nothing is retried later.
 */
#include "app/StartView.h"

#include "game/market/IMarketSection.h"
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/products/ProductService.h"
#include "game/market/triggers/SectionTrigger.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/OfflineRewardView.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"
#include "game/ui/views/SectionUnlocksView.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"
#include "game/ui/views/UserSettingsView.h"

#include <ostream>

namespace Larkspur::App {
namespace {

// A null section gives null, so DeskToShow can pass on the observer's section unchecked. Desks are
// tried in the section's own order, and a desk's unlocked state is read only once the desk is
// initialized.
Market::CashDesks::CashDesk* FirstOpenDesk(const Market::IMarketSection* section) {
    if (section == nullptr) {
        return nullptr;
    }
    for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
        if (desk->IsInitialized() && desk->Unlocked().Value()) {
            return desk;
        }
    }
    return nullptr;
}

// The observed section wins only if it has an open desk; otherwise the first section with one
// does, in the service's order. A scene without the observer or the service skips that step.
Market::CashDesks::CashDesk* DeskToShow() {
    if (Market::Triggers::PlayerSectionObserver::Exists()) {
        if (auto* desk =
                FirstOpenDesk(Market::Triggers::PlayerSectionObserver::GetInstance()->Section().Value())) {
            return desk;
        }
    }
    if (Market::MarketSectionService::Exists()) {
        for (Market::IMarketSection* section : Market::MarketSectionService::GetInstance()->Entities()) {
            if (auto* desk = FirstOpenDesk(section)) {
                return desk;
            }
        }
    }
    return nullptr;
}

template <class T> T* View(UI::UiViewManager& manager) {
    return manager.GetView<T>();
}

} // namespace

const std::vector<std::string>& StartViewNames() {
    // Built on the first call and kept, so the returned reference stays valid. A name added here
    // also needs a branch in ShowStartView, or it ends at the "no view called" message.
    static const std::vector<std::string> names{
        "settings",       "upgrade-level",           "upgrade-cash-desk", "offline-reward",
        "product-reward", "product-reward-cooldown", "section-unlocks",   "user-settings"};
    return names;
}

bool ShowStartView(const std::string& name, std::ostream& err) {
    UI::UiViewManager* manager = UI::UiViewManager::Exists() ? UI::UiViewManager::GetInstance() : nullptr;
    const auto missing = [&err, &name] {
        err << "larkspur: --open-view: the HUD has no " << name << " view\n";
        return false;
    };
    // Comes before the names are compared, so without a manager even an unknown name is reported
    // as a missing view.
    if (manager == nullptr) {
        return missing();
    }
    if (name == "settings" || name == "user-settings") {
        auto* view = View<UI::Views::UserSettingsView>(*manager);
        // The comma drops the result of Show and yields true, so both arms of the conditional are
        // bool.
        return view ? (view->Show(true), true) : missing();
    }
    if (name == "upgrade-level") {
        auto* view = View<UI::Views::UpgradeLevelView>(*manager);
        return view ? (view->Show(true), true) : missing();
    }
    if (name == "offline-reward") {
        auto* view = View<UI::Views::OfflineRewardView>(*manager);
        return view ? (view->Show(true), true) : missing();
    }
    if (name == "section-unlocks") {
        auto* view = View<UI::Views::SectionUnlocksView>(*manager);
        return view ? (view->Show(true), true) : missing();
    }
    if (name == "product-reward-cooldown") {
        auto* view = View<UI::Views::ProductRewardCooldownView>(*manager);
        return view ? (view->Show(true), true) : missing();
    }
    if (name == "upgrade-cash-desk") {
        Market::CashDesks::CashDesk* desk = DeskToShow();
        if (desk == nullptr) {
            err << "larkspur: --open-view: no open cash desk to show the upgrades of\n";
            return false;
        }
        auto* view = View<UI::Views::UpgradeCashDeskView>(*manager);
        return view ? (view->Show(*desk, true), true) : missing();
    }
    if (name == "product-reward") {
        Market::Products::IProduct* product =
            Market::Products::ProductService::Exists()
                ? Market::Products::ProductService::GetInstance()->GetRandomUnlockableProduct()
                : nullptr;
        // Null covers both a scene without the product service and a service with no product to
        // offer.
        if (product == nullptr) {
            err << "larkspur: --open-view: no product left to win\n";
            return false;
        }
        auto* view = View<UI::Views::ProductRewardView>(*manager);
        return view ? (view->ShowForProduct(*product), true) : missing();
    }
    err << "larkspur: --open-view: no view called " << name << "\n";
    return false;
}

} // namespace Larkspur::App

/*
 * Plays the game through its own interface, one click or camera move at a time. Update lets the
 * clicker finish, waits for the camera to settle and, at most once a second, starts a decision
 * that Act carries through the stages, staying on one while it still finds something to do. Since
 * clicks finish later, the ActOn methods keep no plan: on every call they look again at the open
 * views and the game's state and take the next step. A check handed over with each click tests its
 * effect, and a miss ends the stage. At the end views are hidden and the camera goes back.
 */
#include "app/Autoplayer.h"

#include "app/PlainText.h"
#include "app/SectionView.h"
#include "engine/World.h"
#include "engine/core/MemoCast.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/camera/RailCameraController.h"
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
#include "game/market/triggers/SectionTrigger.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/presenters/BuySectionObjectPresenter.h"
#include "game/ui/presenters/CashierPropertyUpgradePresenter.h"
#include "game/ui/presenters/LevelUpButtonPresenter.h"
#include "game/ui/presenters/MarketSectionUpgradePresenter.h"
#include "game/ui/presenters/OpenSectionUnlocksButton.h"
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"
#include "game/ui/presenters/UiBoosterButtonPresenter.h"
#include "game/ui/presenters/UnlockHudPresenters.h"
#include "game/ui/presenters/UnlockProductButtonPresenter.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"
#include "game/ui/views/OfflineRewardView.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"
#include "game/ui/views/SectionUnlocksView.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"

#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace Larkspur::App {
namespace {

Economy::PlayerResources& Resources() {
    return *Economy::PlayerResources::GetInstance();
}

// The root of the interface the view manager stands in (the HUD), where the screen's presenters are.
Engine::SceneObject* InterfaceRoot() {
    if (!UI::UiViewManager::Exists()) {
        return nullptr;
    }
    Engine::SceneObject* root = &UI::UiViewManager::GetInstance()->GetSceneObject();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return root;
}

// The interface itself gives no scene object, so the section is cross-cast to Component; one that
// is not a component yields null. The parent is preferred, and the section's own object serves
// when it has none.
Engine::SceneObject* SectionRoot(const Market::IMarketSection& section) {
    const auto* component = dynamic_cast<const Engine::Component*>(&section);
    if (component == nullptr) {
        return nullptr;
    }
    Engine::SceneObject& object = component->GetSceneObject();
    return object.Parent() ? object.Parent() : &object;
}

// Accepts null, so callers can pass on the result of a lookup without testing it first.
bool Usable(const Engine::UI::Button* button) {
    return button != nullptr && button->IsActiveAndEnabled() && button->IsInteractable();
}

} // namespace

void Autoplayer::Note(const std::string& what) {
    // Fractions of a second are dropped. For example 3725.8 becomes 3725, which prints as
    // 01:02:05: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5.
    const auto seconds = static_cast<long>(world_.GetTime().TimeSinceStart());
    timeline_ << fmt::format("  [{:02}:{:02}:{:02}] {}\n", seconds / 3600, seconds / 60 % 60, seconds % 60,
                             what);
}

void Autoplayer::Update() {
    // The clicker runs first and blocks everything below while it is busy, so a new step is chosen
    // only after the last click's outcome is known.
    clicker_.Update();
    if (clicker_.Busy()) {
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!deciding_) {
        if (world_.GetTime().TimeSinceStart() < nextDecision_) {
            return;
        }
        // Counted from the start of a decision, not its end: one that takes 0.2 s is followed by a
        // pause of about 0.8 s, and one that takes longer than a second by no pause.
        nextDecision_ = world_.GetTime().TimeSinceStart() + 1;
        deciding_ = true;
        stage_ = Stage::Rewards;
        stageFailed_ = false;
        purchasesThisDecision_ = 0;
        cameraTarget_ = nullptr;
        cameraMoved_ = false;
    }
    if (!Act()) {
        EndDecision();
        deciding_ = false;
    }
}

// Returns true when a click or a camera move has begun, leaving stage_ as it is, so the next call
// enters the same stage again. That is how a stage of several steps works: one call opens a view,
// the next clicks inside it. False means that every stage has been passed.
bool Autoplayer::Act() {
    while (stage_ != Stage::Done) {
        bool acting = false;
        // Set by a click whose check failed. Skipping the stage for the rest of this decision
        // keeps the same fruitless click from being repeated forever; the next decision tries
        // again.
        if (!stageFailed_) {
            switch (stage_) {
            case Stage::Rewards:
                acting = ActOnRewards();
                break;
            case Stage::LevelUps:
                acting = ActOnLevelUps();
                break;
            case Stage::Unlocks:
                acting = ActOnUnlocks();
                break;
            case Stage::SectionObjects:
                acting = ActOnSectionObjects();
                break;
            case Stage::Upgrades:
                acting = ActOnUpgrades();
                break;
            case Stage::Done:
                break;
            }
        }
        if (acting) {
            return true;
        }
        // Stages run in the order the enum declares them, not the order of the cases above, so
        // Done has to stay the last value or the loop would step past it.
        stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
        stageFailed_ = false;
    }
    return false;
}

void Autoplayer::EndDecision() {
    HideOpenViews();
    RestoreCamera();
}

// The result only tells whether a click was started; whether it worked is decided later by check,
// which looks at the game's state. A click that cannot start is counted neither as a click nor as
// a miss.
bool Autoplayer::Click(const Engine::UI::Button* button, std::function<bool()> check) {
    if (!Usable(button)) {
        return false;
    }
    // The callback can run frames after this call has returned, so it owns its check. Whatever a
    // check captures must live until then too.
    const bool started = clicker_.Click(*button, [this, check = std::move(check)] {
        if (!check()) {
            ++missedClicks_;
            stageFailed_ = true;
        }
    });
    if (started) {
        ++interfaceClicks_;
    }
    return started;
}

// Tries the click from where the camera stands, and only when that cannot start moves the camera
// to the button's canvas. True may therefore mean that only the camera moved: the stage is then
// entered again after the settling frames and the click is tried from the new place.
bool Autoplayer::ClickInMarket(const Engine::UI::Button* button, std::function<bool()> check,
                               bool pastRailEnds) {
    if (!Usable(button)) {
        return false;
    }
    if (Click(button, check)) {
        return true;
    }
    // Where the button's canvas stands in the market.
    const auto* canvas = button->GetComponentInParent<Engine::UI::Canvas>();
    // Moving the camera cannot bring a screen-space button into reach, so only canvases that stand
    // in the market are worth a move.
    return canvas != nullptr && !canvas->IsScreenSpace() &&
           MoveCameraTo(button, canvas->GetTransform().Position(), pastRailEnds);
}

// The target pointer serves only as an identity and is never dereferenced. Just the latest target
// is remembered, which is enough to stop a second move to the same place in a row.
bool Autoplayer::MoveCameraTo(const void* target, const glm::vec3& point, bool pastRailEnds) {
    if (cameraTarget_ == target) {
        return false; // moved there already, and what was wanted there still cannot be done
    }
    // Has to come before ViewPoint, which changes the very position that is to be remembered.
    RememberCamera();
    if (!ViewPoint(world_, point, pastRailEnds)) {
        return false;
    }
    cameraTarget_ = target;
    waitFrames_ = CameraSettleFrames;
    return true;
}

bool Autoplayer::MoveCameraTo(const Market::IMarketSection& section) {
    Engine::SceneObject* root = SectionRoot(section);
    return root != nullptr && MoveCameraTo(&section, root->GetTransform().Position());
}

void Autoplayer::RememberCamera() {
    // Only the first move of a decision records the camera. Later ones would store a place the
    // autoplayer chose itself, and RestoreCamera would return there instead of to where the
    // decision found it.
    if (cameraMoved_) {
        return;
    }
    // Without a rail camera cameraMoved_ stays false, so RestoreCamera has nothing to undo.
    if (CameraControl::RailCameraController* rail = FindRailCamera(world_)) {
        cameraMoved_ = true;
        cameraWasHeld_ = rail->IsHeld();
        cameraPosition_ = rail->GetTransform().Position();
        cameraRailPosition_ = rail->RailPosition();
    }
}

void Autoplayer::RestoreCamera() {
    if (!cameraMoved_) {
        return;
    }
    cameraMoved_ = false;
    cameraTarget_ = nullptr;
    if (CameraControl::RailCameraController* rail = FindRailCamera(world_)) {
        // A camera that was held goes back to its world position, any other to its place on the
        // rail. ScrollAlong takes a distance, not a destination: remembered at 12 and now at 20,
        // it is scrolled by -8.
        if (cameraWasHeld_) {
            rail->HoldAt(cameraPosition_);
        } else {
            rail->ScrollAlong(cameraRailPosition_ - rail->RailPosition());
        }
    }
}

// Remembers the component found for each pair of type and root, so that lookups repeated over many
// frames do not search the tree each time. A reference that no longer yields a component is
// searched for again, and so is a type that was not found, since null is what gets stored then.
template <class T> T* Autoplayer::Kept(const Engine::SceneObject& root) const {
    Engine::Ref<Engine::Component>& kept = kept_[{std::type_index(typeid(T)), &root}];
    if (Engine::Component* component = kept.Get()) {
        return Engine::MemoCast<T>(component);
    }
    T* found = root.GetComponentInChildren<T>(true);
    kept = found;
    return found;
}

template <class T> T* Autoplayer::InInterface() const {
    Engine::SceneObject* root = InterfaceRoot();
    return root ? Kept<T>(*root) : nullptr;
}

// May return a view that is hidden, or ask the manager for one that is not under it yet, so it
// suits a caller about to show the view. The manager is asked only when one of its templates
// carries the type.
template <class T> T* Autoplayer::FindView() const {
    if (!UI::UiViewManager::Exists()) {
        return nullptr;
    }
    UI::UiViewManager& manager = *UI::UiViewManager::GetInstance();
    if (T* found = Kept<T>(manager.GetSceneObject())) {
        return found;
    }
    for (const auto& viewTemplate : manager.viewPrefabs) {
        if (viewTemplate && UI::UiViewManager::TemplateHasRootComponent(*viewTemplate, typeid(T))) {
            return manager.GetView<T>();
        }
    }
    return nullptr;
}

// Answers whether a view is open now and never asks the manager for a new one, which lets the
// checks use it freely. The kept component may belong to a hidden view, hence the test of the
// hierarchy.
template <class T> T* Autoplayer::ActiveView() const {
    if (!UI::UiViewManager::Exists()) {
        return nullptr;
    }
    T* view = Kept<T>(UI::UiViewManager::GetInstance()->GetSceneObject());
    return view != nullptr && view->GetSceneObject().ActiveInHierarchy() ? view : nullptr;
}

void Autoplayer::HideOpenViews() {
    // Just the views that the autoplayer opens to spend or level up. The offline and product
    // reward views are left out because they are closed by the buttons that collect the reward.
    for (UI::UiView* view : std::initializer_list<UI::UiView*>{ActiveView<UI::Views::UpgradeCashDeskView>(),
                                                               ActiveView<UI::Views::UpgradeLevelView>(),
                                                               ActiveView<UI::Views::SectionUnlocksView>()}) {
        if (view != nullptr) {
            view->Hide(false);
        }
    }
}

// Looks at the offline reward, then the popup boosters, then the products, and returns at the
// first one it clicks on. An offline view whose button cannot be clicked also ends the stage, so
// boosters and products wait for a later decision.
bool Autoplayer::ActOnRewards() {
    if (Market::OfflineRewards::OfflineRewardsService::Exists()) {
        auto& offline = *Market::OfflineRewards::OfflineRewardsService::GetInstance();
        auto* view = ActiveView<UI::Views::OfflineRewardView>();
        if (view == nullptr && offline.IsEligibleForReward()) {
            // As the start-up controller does when a reward is due.
            if ((view = FindView<UI::Views::OfflineRewardView>()) != nullptr) {
                view->Show(false);
            }
        }
        if (view != nullptr) {
            // Read before the click, because by the time the check runs the reward has been
            // collected and the service no longer describes it.
            const bool due = offline.IsEligibleForReward();
            const double reward = view->Reward();
            const float away = offline.OfflineTime();
            return Click(view->close.Get(), [this, view, due, reward, away] {
                auto& service = *Market::OfflineRewards::OfflineRewardsService::GetInstance();
                if (view->GetSceneObject().ActiveInHierarchy() || service.IsEligibleForReward()) {
                    return false;
                }
                // The view can be open with no reward due. Closing it then still counts as a
                // success but leaves no line in the timeline.
                if (due) {
                    Note(fmt::format("collected the offline reward of {} for {:.0f} s away",
                                     PlainMoney(reward), away));
                }
                return true;
            });
        }
    }
    auto& popups = *Economy::Boosters::PopupBoostersService::GetInstance();
    if (Engine::SceneObject* root = InterfaceRoot()) {
        for (UI::Presenters::UiBoosterButtonPresenter* button :
             root->GetComponentsInChildren<UI::Presenters::UiBoosterButtonPresenter>(true)) {
            const auto data = button->boosterData;
            // The button has to be on screen and the booster inactive, ready and free to activate.
            // Boosters without a free activation are passed over.
            if (data && button->hidingAnimation && button->hidingAnimation->IsVisible() &&
                !popups.IsBoosterActive(*data) && popups.CanActivateBooster(*data) &&
                popups.HasFreeActivation(*data)) {
                return Click(button->triggerButton.Get(), [this, data] {
                    if (!Economy::Boosters::PopupBoostersService::GetInstance()->IsBoosterActive(*data)) {
                        return false;
                    }
                    Note("took the popup booster " + data->Id());
                    return true;
                });
            }
        }
    }
    if (Market::Products::ProductService::Exists()) {
        auto& products = *Market::Products::ProductService::GetInstance();
        if (auto* view = ActiveView<UI::Views::ProductRewardView>()) {
            const Market::Products::IProduct* product = view->SelectedProduct();
            return Click(view->confirmButton.Get(), [this, view, product] {
                if (view->GetSceneObject().ActiveInHierarchy() || product == nullptr) {
                    return false;
                }
                Note("won the product " + product->Name());
                return true;
            });
        }
        // Closed directly and not counted as a step, so the same call goes on to the unlock
        // button.
        if (auto* cooldown = ActiveView<UI::Views::ProductRewardCooldownView>()) {
            cooldown->Hide(false);
        }
        auto* button = InInterface<UI::Presenters::UnlockProductButtonPresenter>();
        if (button != nullptr && products.CanUnlockAnyProduct().Value() &&
            products.RemainingUnlockCooldown() <= 0) {
            // Opens the product reward view, whose confirm button is the next click.
            return Click(button->button.Get(),
                         [this] { return ActiveView<UI::Views::ProductRewardView>() != nullptr; });
        }
    }
    return false;
}

// Takes two calls per level: the first clicks the HUD button that opens the view, the second takes
// the normal reward in it. If another level is due afterwards, the stage simply starts over.
bool Autoplayer::ActOnLevelUps() {
    auto& level = *Economy::PlayerLevel::GetInstance();
    if (!level.CanLevelUp()) {
        return false;
    }
    if (auto* view = ActiveView<UI::Views::UpgradeLevelView>()) {
        // The check compares against the level before the click and wants exactly one more: from 4
        // it accepts 5 and nothing else. The reward is kept for the note, since the level has
        // changed by then.
        const int before = level.Level().Value();
        const double reward = level.LevelUpReward().Value();
        return Click(view->takeNormalReward.Get(), [this, before, reward] {
            auto& now = *Economy::PlayerLevel::GetInstance();
            if (now.Level().Value() != before + 1) {
                return false;
            }
            ++levelUps_;
            Note(fmt::format("level {} (reward {})", now.Level().Value(), PlainMoney(reward)));
            return true;
        });
    }
    HideOpenViews();
    auto* button = InInterface<UI::Presenters::LevelUpButtonPresenter>();
    return button != nullptr && Click(button->button.Get(), [this] {
               return ActiveView<UI::Views::UpgradeLevelView>() != nullptr;
           });
}

// Picks the first section or cash desk whose required level is reached, going section by section.
// The choice is final for this call: if its button cannot be clicked, the stage ends rather than
// trying the next one. The desks of a locked section are not considered.
bool Autoplayer::ActOnUnlocks() {
    if (!Market::MarketSectionService::Exists()) {
        return false;
    }
    HideOpenViews();
    const int level = Economy::PlayerLevel::GetInstance()->Level().Value();
    for (Market::IMarketSection* entry : Market::MarketSectionService::GetInstance()->Entities()) {
        auto* section = dynamic_cast<Market::MarketSection*>(entry);
        if (!section || !section->IsReady()) {
            continue;
        }
        if (!section->Unlocked().Value()) {
            if (level < section->GetUnlockSettings().RequiredLevel()) {
                continue;
            }
            auto* panel =
                section->GetSceneObject().GetComponentInChildren<UI::Presenters::UnlockSectionHudPresenter>(
                    true);
            // A locked section lies past the rail's end: the camera is held there, as the number keys do.
            return panel != nullptr && ClickInMarket(
                                           panel->normalUnlockButton.Get(),
                                           [this, section] {
                                               if (!section->Unlocked().Value()) {
                                                   return false;
                                               }
                                               ++unlocks_;
                                               Note("unlocked section " + section->SectionName());
                                               return true;
                                           },
                                           true);
        }
        int index = 0;
        for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
            // Counted before any desk is skipped, so the number in the note is the desk's place in
            // its section: the third desk is 3 even when the first two are already open.
            ++index;
            if (!desk->IsInitialized() || desk->Unlocked().Value() ||
                level < desk->GetUnlockSettings().RequiredLevel()) {
                continue;
            }
            auto* panel =
                desk->GetSceneObject().GetComponentInChildren<UI::Presenters::UnlockCashDeskHudPresenter>(
                    true);
            return panel != nullptr &&
                   ClickInMarket(panel->normalUnlockButton.Get(), [this, desk, section, index] {
                       if (!desk->Unlocked().Value()) {
                           return false;
                       }
                       ++unlocks_;
                       Note(fmt::format("unlocked cash desk {} of {}", index, section->SectionName()));
                       return true;
                   });
        }
    }
    return false;
}

// Buys the first object that is locked, stands in an unlocked section and costs no more than the
// money at hand; it does not look for the cheapest. An object out of reach can take three calls:
// the camera moves to it, the shop opens because its button still cannot be clicked, and the
// shop's row is clicked.
bool Autoplayer::ActOnSectionObjects() {
    if (!Market::SectionObjectsService::Exists()) {
        return false;
    }
    for (Market::SectionObject* object :
         Market::SectionObjectsService::GetInstance()->GetSectionObjectsInScene()) {
        const double cost = object->UnlockCost();
        if (object->Unlocked().Value() || !object->Section() || !object->Section()->Unlocked().Value() ||
            cost > Resources().Money().Value()) {
            continue;
        }
        // Shared by both ways of buying, from the object's own button and from the shop's list, so
        // either is counted and noted alike.
        const auto bought = [this, object, cost] {
            if (!object->Unlocked().Value()) {
                return false;
            }
            ++purchases_;
            Note(fmt::format("bought {} for {}", object->Name(), PlainMoney(cost)));
            return true;
        };
        // An open shop is used before the object's own button is tried; otherwise the call after
        // opening it would go back to the button in the market.
        if (auto* shop = ActiveView<UI::Views::SectionUnlocksView>()) {
            for (UI::Views::SectionUnlocksListItem* row : shop->ListItems()) {
                if (shop->ObjectOf(*row) == object) {
                    return Click(row->PurchaseButton(), bought);
                }
            }
            return false;
        }
        auto* button =
            object->GetSceneObject().GetComponentInChildren<UI::Presenters::BuySectionObjectPresenter>(true);
        // Also true when only the camera was moved, so the shop below is a last resort for when
        // neither a click nor a move is possible.
        if (button != nullptr && ClickInMarket(button->button.Get(), bought)) {
            return true;
        }
        // Out of the camera's reach: from the shop's list, which the HUD's shop button opens.
        HideOpenViews();
        auto* open = InInterface<UI::Presenters::OpenSectionUnlocksButton>();
        return open != nullptr && Click(open->button.Get(), [this] {
                   return ActiveView<UI::Views::SectionUnlocksView>() != nullptr;
               });
    }
    return false;
}

// Considers only upgrades that are below their top level and affordable, in unlocked sections and
// open desks. The candidate points at objects the game owns, and its desk is null for an upgrade
// of the section itself, which is how BuyUpgrade tells the two kinds apart.
Autoplayer::Candidate Autoplayer::CheapestUpgrade() const {
    Candidate cheapest;
    const auto consider = [&](Upgrades::IUpgrade& upgrade, const std::string& name,
                              Market::IMarketSection& section, Market::CashDesks::CashDesk* desk) {
        if (!Upgrades::UpgradeExtensions::IsMaxLevel(upgrade) &&
            Upgrades::UpgradeExtensions::CanAfford(upgrade, Resources()) &&
            (!cheapest.upgrade || upgrade.NextLevelCost() < cheapest.upgrade->NextLevelCost())) {
            cheapest = Candidate{&upgrade, name, &section, desk};
        }
    };
    for (Market::IMarketSection* section : Market::MarketSectionService::GetInstance()->Entities()) {
        if (!section->Unlocked().Value()) {
            continue;
        }
        const std::string name = section->SectionName();
        consider(section->Upgrades().EarningUpgrade(), name + " earnings", *section, nullptr);
        consider(section->Upgrades().SpeedUpgrade(), name + " speed", *section, nullptr);
        consider(section->Upgrades().CustomerCountUpgrade(), name + " customers", *section, nullptr);
        int index = 0;
        for (Market::CashDesks::CashDesk* desk : section->CashDesks()) {
            ++index;
            if (desk->IsInitialized() && desk->Unlocked().Value()) {
                consider(desk->Upgrades().EarningsUpgrade(), fmt::format("{} desk {} earnings", name, index),
                         *section, desk);
                consider(desk->Upgrades().SpeedUpgrade(), fmt::format("{} desk {} speed", name, index),
                         *section, desk);
            }
        }
    }
    return cheapest;
}

bool Autoplayer::ActOnUpgrades() {
    // The limit ends a decision that could otherwise go on buying for as long as the money lasts.
    if (!Market::MarketSectionService::Exists() || purchasesThisDecision_ >= MaxPurchasesPerDecision) {
        return false;
    }
    // Chosen anew on every call, because each purchase changes both the money and the next cost.
    // The choice may thus differ from the one the open view was meant for, and BuyUpgrade then
    // closes that view and opens the right one.
    const Candidate cheapest = CheapestUpgrade();
    return cheapest.upgrade != nullptr && BuyUpgrade(cheapest);
}

// Takes one step per call towards the purchase: brings the camera to the section if need be, opens
// the upgrade view, then clicks the buy button in it.
bool Autoplayer::BuyUpgrade(const Candidate& candidate) {
    Upgrades::IUpgrade& upgrade = *candidate.upgrade;
    // The section's upgrades are those of the section in view: the camera goes there first.
    if (candidate.desk == nullptr && Market::Triggers::PlayerSectionObserver::Exists() &&
        Market::Triggers::PlayerSectionObserver::GetInstance()->Section().Value() != candidate.section) {
        HideOpenViews();
        return MoveCameraTo(*candidate.section);
    }
    auto* view = ActiveView<UI::Views::UpgradeCashDeskView>();
    Market::CashDesks::CashDesk* desk = candidate.desk;
    // For a section's upgrade the view of any desk will do; a desk's own upgrade needs the view
    // that belongs to that desk.
    if (view != nullptr && (desk == nullptr || view->CashDesk() == desk)) {
        // Stays null when no presenter in the view shows this upgrade. Click refuses null, so the
        // stage then ends without a purchase.
        const Engine::UI::Button* buy = nullptr;
        for (auto* presenter :
             view->GetSceneObject().GetComponentsInChildren<UI::Presenters::UpgradePresenterBase>()) {
            if (presenter->Upgrade() == &upgrade) {
                buy = presenter->upgradeButton.Get();
            }
        }
        const int before = upgrade.Level().Value();
        const double cost = upgrade.NextLevelCost();
        // The candidate is a local of the caller and is gone when the check runs, so its text is
        // copied. The upgrade can be captured by reference because it refers to the game's object,
        // not to the candidate.
        const bool started = Click(buy, [this, &upgrade, before, cost, what = candidate.what] {
            if (upgrade.Level().Value() != before + 1) {
                return false;
            }
            ++purchases_;
            Note(fmt::format("bought {} level {} for {}", what, upgrade.Level().Value(), PlainMoney(cost)));
            return true;
        });
        // Counted when the click starts, not when the purchase is confirmed, so a missed click
        // uses up part of the limit as well.
        if (started) {
            ++purchasesThisDecision_;
        }
        return started;
    }
    HideOpenViews();
    // The view opens from the button over the desk; for a section's upgrade, over any of its open desks.
    if (desk == nullptr) {
        // The first open desk is enough. If the section has none, desk stays null, no button is
        // found and the stage ends.
        for (Market::CashDesks::CashDesk* open : candidate.section->CashDesks()) {
            if (open->IsInitialized() && open->Unlocked().Value()) {
                desk = open;
                break;
            }
        }
    }
    auto* button =
        desk ? desk->GetSceneObject()
                   .GetComponentInChildren<UI::Presenters::ShowCashDeskUpgradesButtonPresenter>(true)
             : nullptr;
    return button != nullptr && ClickInMarket(button->button.Get(), [this, desk] {
               auto* shown = ActiveView<UI::Views::UpgradeCashDeskView>();
               return shown != nullptr && shown->CashDesk() == desk;
           });
}

} // namespace Larkspur::App

/*
 * Joins the authored popup boosters with a saved record of which ones have been activated. Set-up
 * restores the records and adds one for each authored booster that lacks it. Questions are then
 * answered from three places: BoosterService for running time, Statistics for the earnings
 * threshold and the records for the free activation. Activating marks the record and passes the
 * booster's configuration on to BoosterService under the same id.
 */
#include "game/economy/boosters/PopupBoostersService.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Economy::Boosters {

void PopupBoostersService::OnInitialize() {
    boosterService = BoosterService::GetInstance();
    statistics = Statistics::GetInstance();
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe(
        [this] { persistenceService->SetData(PersistenceKey, boosters); });
    boosters = persistenceService->GetData<Persistence::SaveList<PopupBooster>>(
        PersistenceKey, std::make_shared<Persistence::SaveList<PopupBooster>>());
    if (!boosterDataCollection) {
        return;
    }
    for (const auto& data : boosterDataCollection->Boosters()) {
        // A restored entry is kept, and with it the used free activation; a second asset with the
        // same id adds nothing.
        if (data && !GetBoosterById(data->Id())) {
            auto entry = std::make_shared<PopupBooster>();
            entry->Id = data->Id();
            boosters->items.push_back(std::move(entry));
        }
    }
}

bool PopupBoostersService::IsBoosterActive(const PopupBoosterData& boosterData) const {
    for (const auto& booster : boosterService->Boosters()) {
        if (booster && booster->Id == boosterData.Id()) {
            // The first match decides, because BoosterService.ActivateBooster leaves at most one
            // booster per id.
            return booster->RemainingTime > 0;
        }
    }
    return false;
}

bool PopupBoostersService::CanActivateBooster(const PopupBoosterData& boosterData) const {
    // Compares all-time earnings, not the balance, so spending does not withdraw an offer. With
    // the default of 200, a total of 199 is refused and 200 is accepted.
    return statistics->TotalEarnedMoney() >= boosterData.MinTotalEarnedMoneyToShow();
}

bool PopupBoostersService::HasFreeActivation(const PopupBoosterData& boosterData) const {
    const PopupBooster* entry = GetBoosterById(boosterData.Id());
    // A booster without an entry counts as not yet activated.
    return boosterData.FirstActivationIsFree() && !(entry && entry->FreeBoosterActivated);
}

void PopupBoostersService::ActivateBooster(const PopupBoosterData& boosterData) {
    PopupBooster* entry = GetBoosterById(boosterData.Id());
    if (!entry) {
        auto made = std::make_shared<PopupBooster>();
        made->Id = boosterData.Id();
        // The raw pointer stays valid after the move, since the list then owns the same object.
        entry = made.get();
        boosters->items.push_back(std::move(made));
    }
    // Set on every activation, paid or free, and before the booster starts, so listeners of
    // BoosterActivated already see the free one as used.
    entry->FreeBoosterActivated = true;
    boosterService->ActivateBooster(boosterData.Id(), boosterData.BoosterConfigValue());
}

PopupBoostersService::PopupBooster* PopupBoostersService::GetBoosterById(const std::string& id) const {
    for (const auto& entry : boosters->items) {
        if (entry && entry->Id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

void PopupBoosterData::Describe(Engine::Content::TypeDescription<PopupBoosterData>& d) {
    d.Base<DataScriptableObject>();
    // The base type describes the id; here it becomes mandatory, because both the saved record and
    // the running booster are keyed by it.
    d.Require("id");
    d.Field("boosterConfig", &PopupBoosterData::boosterConfig).Required();
    d.Field("visibleDuration", &PopupBoosterData::visibleDuration);
    d.Field("initialAppearDelay", &PopupBoosterData::initialAppearDelay);
    d.Field("refreshDelay", &PopupBoosterData::refreshDelay);
    d.Field("minTotalEarnedMoneyToShow", &PopupBoosterData::minTotalEarnedMoneyToShow);
    d.Field("firstActivationIsFree", &PopupBoosterData::firstActivationIsFree);
}

void PopupBoosterDataCollection::Describe(Engine::Content::TypeDescription<PopupBoosterDataCollection>& d) {
    d.Field("boosters", &PopupBoosterDataCollection::boosters);
}

void PopupBoostersService::Describe(Engine::Content::TypeDescription<PopupBoostersService>& d) {
    d.Field("boosterDataCollection", &PopupBoostersService::boosterDataCollection).Required();
}

} // namespace Larkspur::Economy::Boosters

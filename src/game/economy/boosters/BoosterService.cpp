/*
 * Holds the list of boosters and derives the market multipliers from it on request.
 * ActivateBooster puts a fresh entry in the list, Update runs its time down, and the multiplier
 * query ignores it once the time is used up. The list goes to and from the save only when
 * persistence is switched on.
 */
#include "game/economy/boosters/BoosterService.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Economy::Boosters {

void BoosterService::OnInitialize() {
    if (!persistBoosterStateBetweenSessions) {
        return;
    }
    persistenceService = Persistence::PersistenceService::GetInstance();
    // The callback reads the member when saving happens, so it stores the list fetched below, not
    // the one in place now.
    savingSubscription = persistenceService->Saving.Subscribe(
        [this] { persistenceService->SetData(PersistenceKey, boosters); });
    boosters = persistenceService->GetData<Persistence::SaveList<Booster>>(
        PersistenceKey, std::make_shared<Persistence::SaveList<Booster>>());
}

float BoosterService::GetMultiplierForPropertyType(BoosterPropertyType propertyType) const {
    float multiplier = 1;
    for (const auto& booster : boosters->items) {
        if (booster && booster->PropertyType == propertyType && booster->RemainingTime > 0) {
            // Boosters of one property stack by multiplication: running ones of 2 and 1.5 give 3,
            // and none gives 1.
            multiplier *= booster->Multiplier;
        }
    }
    return multiplier;
}

void BoosterService::ActivateBooster(const std::string& boosterId, const BoosterConfig& boosterConfig) {
    auto& items = boosters->items;
    // Removing first keeps ids unique and restarts the time: with 12 seconds left and a duration
    // of 30 the result is 30, not 42.
    std::erase_if(items, [&](const std::shared_ptr<Booster>& b) { return !b || b->Id == boosterId; });
    auto booster = std::make_shared<Booster>();
    booster->Id = boosterId;
    booster->Multiplier = boosterConfig.Multiplier();
    booster->PropertyType = boosterConfig.PropertyType();
    booster->RemainingTime = boosterConfig.Duration();
    items.push_back(std::move(booster));
    BoosterActivated.Raise(boosterId);
}

void BoosterService::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    for (const auto& booster : boosters->items) {
        if (booster && booster->RemainingTime > 0) {
            // May end slightly below zero; the entry then stays, inactive, until its id is
            // activated again.
            booster->RemainingTime -= dt;
        }
    }
}

void BoosterService::Describe(Engine::Content::TypeDescription<BoosterService>& d) {
    d.Field("persistBoosterStateBetweenSessions", &BoosterService::persistBoosterStateBetweenSessions);
}

} // namespace Larkspur::Economy::Boosters

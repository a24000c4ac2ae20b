// BoosterService: the boosters of the market, counted down every frame on scaled time. Asked for
// the multiplier of a property by every cash desk and customer every frame: that answer walks a
// handful of boosters and allocates nothing.
//
// With persistBoosterStateBetweenSessions the list is saved and read once at set-up (the save must
// be loaded first); restored boosters go on with the time they had left.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "game/economy/boosters/Booster.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"

#include <memory>
#include <vector>

namespace Larkspur::Economy::Boosters {

class BoosterService : public MonoSingleton<BoosterService> {
public:
    static void Describe(Engine::Content::TypeDescription<BoosterService>& d);

    static constexpr const char* PersistenceKey = "BoosterService";

    bool persistBoosterStateBetweenSessions = false;

    float GetMultiplierForPropertyType(BoosterPropertyType propertyType) const;
    // Replaces any booster with this id (running or expired) by a new one at the full duration.
    void ActivateBooster(const std::string& boosterId, const BoosterConfig& boosterConfig);
    const std::vector<std::shared_ptr<Booster>>& Boosters() const { return boosters->items; }

    // Raised by ActivateBooster with the booster's id, after the booster is in force (not for
    // boosters restored from the save).
    Engine::Event<const std::string&> BoosterActivated;

protected:
    void OnInitialize() override;
    void Update() override;

private:
    Persistence::PersistenceService* persistenceService = nullptr;
    std::shared_ptr<Persistence::SaveList<Booster>> boosters =
        std::make_shared<Persistence::SaveList<Booster>>();
    Engine::Subscription savingSubscription;
};

} // namespace Larkspur::Economy::Boosters

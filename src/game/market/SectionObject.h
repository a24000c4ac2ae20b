// SectionObject: a decoration or fitting of a section (a plant, a shelf, a sign) that the player
// buys with money. Once bought it stays bought; every bought object raises the earnings of every
// sale in the market (SectionObjectsService::GetEarningsMultiplier).
//
// The purchase panels charge the money and then call UnlockAfterPurchase, which invokes
// onPurchased; objects bought in an earlier game are restored by the service on its first frame
// through UnlockOnGameLoad, which does not. The shown look (activeWhenUnlocked/activeWhenLocked) is
// set on the service's first frame and again at each unlock, never otherwise.
//
// The section is looked up in Awake (first IMarketSection on this object or above it), so it is
// known before the section's own creation gathers its objects.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/market/SectionObjectData.h"

#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market {

class IMarketSection;

class SectionObject : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SectionObject>& d);

    std::shared_ptr<SectionObjectData> data;
    // Shown only once the object is bought.
    std::vector<Engine::Ref<Engine::SceneObject>> activeWhenUnlocked;
    // Shown only while it is not bought.
    std::vector<Engine::Ref<Engine::SceneObject>> activeWhenLocked;
    // Invoked when the player buys the object (not when it is restored from the save).
    Engine::Content::CallbackList onPurchased;

    const std::string& Id() const;
    // The current price in money.
    double UnlockCost() const;
    const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const { return unlocked; }
    const std::string& Name() const;
    const std::vector<Engine::Ref<Engine::SceneObject>>& ActiveWhenLocked() const { return activeWhenLocked; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& ActiveWhenUnlocked() const {
        return activeWhenUnlocked;
    }
    // The section above the object, or null (before Awake or when there is none).
    IMarketSection* Section() const { return section; }
    const Engine::Content::CallbackList& OnPurchased() const { return onPurchased; }

    // Called after the money was charged: unlocks, shows the bought look, invokes onPurchased.
    void UnlockAfterPurchase();
    // For an object bought in an earlier game: unlocks and shows the bought look, no onPurchased.
    void UnlockOnGameLoad();
    // Shows activeWhenUnlocked iff unlocked, then activeWhenLocked iff not.
    void ResolveObjectState();

protected:
    void Awake() override;

private:
    Engine::ReactiveProperty<bool> unlocked{false};
    IMarketSection* section = nullptr;
};

} // namespace Larkspur::Market

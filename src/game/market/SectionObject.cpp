/*
 * Holds the bought state of a section object and switches its two groups of scene objects to
 * match. Both unlock methods set the state first and then call ResolveObjectState, which reads it
 * back.
 */
#include "game/market/SectionObject.h"

#include "engine/content/TypeDescription.h"
#include "game/market/IMarketSection.h"

namespace Larkspur::Market {
namespace {
// Id and Name return references, so the case without data needs a string that outlives the call.
const std::string NoText;
}

const std::string& SectionObject::Id() const {
    return data ? data->Id() : NoText;
}

double SectionObject::UnlockCost() const {
    return data ? data->UnlockCost().Value() : 0.0;
}

const std::string& SectionObject::Name() const {
    return data ? data->Name() : NoText;
}

void SectionObject::Awake() {
    section = GetComponentInParent<IMarketSection>(true);
}

void SectionObject::UnlockAfterPurchase() {
    unlocked.SetValue(true);
    // The look is switched before onPurchased runs, so its handlers find the bought objects
    // already shown.
    ResolveObjectState();
    onPurchased.Invoke();
}

void SectionObject::UnlockOnGameLoad() {
    unlocked.SetValue(true);
    ResolveObjectState();
}

void SectionObject::ResolveObjectState() {
    const bool isUnlocked = unlocked.Value();
    Engine::SetActiveAll(activeWhenUnlocked, isUnlocked);
    Engine::SetActiveAll(activeWhenLocked, !isUnlocked);
}

void SectionObject::Describe(Engine::Content::TypeDescription<SectionObject>& d) {
    d.Field("data", &SectionObject::data).Required();
    d.Field("activeWhenUnlocked", &SectionObject::activeWhenUnlocked);
    d.Field("activeWhenLocked", &SectionObject::activeWhenLocked);
    d.Field("onPurchased", &SectionObject::onPurchased);
}

} // namespace Larkspur::Market

// The player level from which a section or cash desk may be unlocked, and how many levels earlier
// a reward action may unlock it instead.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"

namespace Larkspur::Market::Unlocking {

struct UnlockSettings {
    static void Describe(Engine::Content::TypeDescription<UnlockSettings>& d);

    int requiredLevel = 0;
    int requirementReductionWithAd = 1;

    int RequiredLevel() const { return requiredLevel; }
    int RequirementLevelWithAd() const { return requiredLevel - requirementReductionWithAd; }
};

} // namespace Larkspur::Market::Unlocking

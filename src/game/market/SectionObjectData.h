// A section object's authored data: its price in money and its display name.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/DataScriptableObject.h"
#include "game/foundation/ReferenceVariables.h"

#include <string>

namespace Larkspur::Market {

class SectionObjectData final : public DataScriptableObject {
public:
    static void Describe(Engine::Content::TypeDescription<SectionObjectData>& d);

    Orlo::Modules::ReferenceVariables::DoubleVariable unlockCost;
    // The display name, as written (not a localization term).
    std::string objectName;

    std::string_view TypeName() const override { return "SectionObjectData"; }
    const Orlo::Modules::ReferenceVariables::DoubleVariable& UnlockCost() const { return unlockCost; }
    const std::string& Name() const { return objectName; }
};

} // namespace Larkspur::Market

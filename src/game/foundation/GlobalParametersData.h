// Global tuning values read by the cash desks.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"

namespace Larkspur {

// Stores the base product price and the elite cashier factors as an authored asset. The member
// initialisers double as the fallback that GlobalParameters serves when no asset is assigned, so
// changing one also changes such scenes.
class GlobalParametersData : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<GlobalParametersData>& d);

    double baseProductPrice = 12;
    float eliteCashierSpeedMultiplier = 1.25f;
    float eliteCashierEarningsMultiplier = 1.25f;

    std::string_view TypeName() const override { return "GlobalParametersData"; }
    double BaseProductPrice() const { return baseProductPrice; }
    float EliteCashierSpeedMultiplier() const { return eliteCashierSpeedMultiplier; }
    float EliteCashierEarningsMultiplier() const { return eliteCashierEarningsMultiplier; }
};

} // namespace Larkspur

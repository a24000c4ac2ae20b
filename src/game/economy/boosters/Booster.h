// Boosters: a temporary multiplier of the whole market's earnings or speed.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/persistence/SaveArchive.h"

#include <string>

namespace Larkspur::Economy::Boosters {

enum class BoosterPropertyType { Earnings = 0, Speed = 1 };

// Authored inside popup booster data.
struct BoosterConfig {
    static void Describe(Engine::Content::TypeDescription<BoosterConfig>& d);

    BoosterPropertyType propertyType = BoosterPropertyType::Earnings;
    float multiplier = 2;
    float duration = 30; // seconds of scaled game time

    BoosterPropertyType PropertyType() const { return propertyType; }
    float Multiplier() const { return multiplier; }
    float Duration() const { return duration; }
};

// A running (or expired, RemainingTime <= 0) booster; saved when boosters persist between runs.
class Booster final : public Persistence::SaveRecord<Booster> {
public:
    static constexpr std::string_view Tag = "Larkspur.Economy.Boosters.Booster, Larkspur";

    std::string Id;
    float Multiplier = 1;
    BoosterPropertyType PropertyType = BoosterPropertyType::Earnings;
    float RemainingTime = 0;

    bool Active() const { return RemainingTime > 0; }

    void ReadWrite(Persistence::SaveArchive& archive) override {
        archive.Field("Id", Id);
        archive.Field("Multiplier", Multiplier);
        archive.Field("PropertyType", PropertyType);
        archive.Field("RemainingTime", RemainingTime);
        archive.ReadOnly("Active", Active());
    }
};

} // namespace Larkspur::Economy::Boosters

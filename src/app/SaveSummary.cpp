/*
 * Picks money and level out of a save's records by persistence key and formats them as one line.
 */
#include "app/SaveSummary.h"

#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"

#include <fmt/format.h>

namespace Larkspur::App {

std::string SaveSummary::Text() const {
    return fmt::format("money {}, level {}", money, level);
}

SaveSummary SummarizeSave(const Persistence::KeyToData& records) {
    SaveSummary summary;
    if (const auto* stored = records.Find(Economy::PlayerResources::PlayerResourcesPersistenceKey)) {
        // The cast gives null for a record of another type, which is then treated like a missing
        // one: money stays 0, and below, level stays 1.
        if (const auto record = std::dynamic_pointer_cast<Economy::PlayerResources::SaveData>(*stored)) {
            summary.money = record->Money;
        }
    }
    if (const auto* stored = records.Find(Economy::PlayerLevel::PlayerLevelPersistenceKey)) {
        if (const auto record = std::dynamic_pointer_cast<Economy::PlayerLevel::SaveData>(*stored)) {
            summary.level = record->Level;
        }
    }
    return summary;
}

} // namespace Larkspur::App

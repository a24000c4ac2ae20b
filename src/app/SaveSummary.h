// What a player knows a save by: its money and level, as `larkspur save backups` lists them and the
// web page's save menu shows them before a save file replaces the game.
#pragma once

#include "game/persistence/KeyToData.h"

#include <string>

namespace Larkspur::App {

struct SaveSummary {
    double money = 0;
    int level = 1;

    // "money 1250, level 3"
    std::string Text() const;
};

// From a save's records; a record that is missing counts as a new game's.
SaveSummary SummarizeSave(const Persistence::KeyToData& records);

} // namespace Larkspur::App

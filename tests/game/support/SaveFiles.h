// Save files for tests: write one that holds exactly the given records, as a previous session
// would have left it, and read back what the game wrote.
#pragma once

#include "game/persistence/KeyToData.h"
#include "game/support/GameWorld.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Larkspur::Testing {

// A save store holding one record.
Persistence::KeyToData SaveWith(const std::string& key, std::shared_ptr<Persistence::ISaveRecord> record);

// Writes the records as the game's save file (plain JSON, which every build reads). Call it before
// BuildGame, or call PersistenceService::LoadGame() after it.
void WriteSaveFile(GameWorld& game, const Persistence::KeyToData& records);

// The game's save file, deciphered, with its members in file order.
nlohmann::ordered_json ReadSaveFile(GameWorld& game);

} // namespace Larkspur::Testing

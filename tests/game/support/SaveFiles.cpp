/*
 * Writes save records to the game's save file with the game's own serializer and reads that file
 * back as JSON.
 */
#include "game/support/SaveFiles.h"

#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "platform/posix/FileSystem.h"

namespace Larkspur::Testing {

Persistence::KeyToData SaveWith(const std::string& key, std::shared_ptr<Persistence::ISaveRecord> record) {
    Persistence::KeyToData data;
    data.Set(key, std::move(record));
    return data;
}

void WriteSaveFile(GameWorld& game, const Persistence::KeyToData& records) {
    Persistence::SaveTypeRegistry registry;
    Persistence::RegisterGameSaveTypes(registry);
    Larkspur::Platform::Posix::Files::WriteFileAtomic(
        game.SavePath(), Persistence::JsonDataSerializer(registry).Serialize(records));
}

nlohmann::ordered_json ReadSaveFile(GameWorld& game) {
    std::string text = Larkspur::Platform::Posix::Files::ReadFile(game.SavePath(), 16u << 20);
    // Plain JSON starts with a brace, so anything else is taken as enciphered, with the cipher set
    // up from this game's preferences. An empty file is passed on as it is and makes the parser
    // throw.
    if (!text.empty() && text.front() != '{') {
        text = Persistence::SaveCipher::ReadFromPreferences(game.Preferences()).Decipher(text);
    }
    return nlohmann::ordered_json::parse(text);
}

} // namespace Larkspur::Testing

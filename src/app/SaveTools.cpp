#include "app/SaveTools.h"

#include "app/AppEnvironment.h"
#include "engine/World.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/PersistentDataStorage.h"
#include "game/persistence/SaveCipher.h"

#include <ostream>

namespace Larkspur::App {

int DumpSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    AppEnvironment environment = AppEnvironment::Open(dataDir);
    Persistence::PersistentDataStorage storage(Persistence::PersistenceService::StorageName,
                                               *environment.storage);
    if (!storage.HasStoredData()) {
        err << "There is no save file at " << storage.Describe() << "\n";
        return 1;
    }
    try {
        const std::string text =
            environment.storage->Read(storage.FileName(), Persistence::PersistentDataStorage::MaxFileBytes);
        // A development save holds plain JSON; an enciphered one is Base64 and never starts with "{".
        const bool plain = !text.empty() && text.front() == '{';
        const std::string json =
            plain ? text
                  : Persistence::SaveCipher::ReadFromPreferences(*environment.preferences).Decipher(text);
        // Read through the same checks as the game, so that dump shows only what the game would load.
        Persistence::SaveTypeRegistry registry;
        Persistence::RegisterGameSaveTypes(registry);
        Persistence::JsonDataSerializer serializer(registry);
        serializer.Deserialize(json);
        out << Persistence::Json::parse(json).dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "Could not read the save " << storage.Describe() << ": " << e.what() << "\n";
        return 1;
    }
}

int ClearSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out) {
    ConfigureProcessLog();
    AppEnvironment environment = AppEnvironment::Open(dataDir);
    Engine::Platform platform;
    platform.preferences = environment.preferences.get();
    platform.storage = environment.storage.get();
    platform.playing = false;
    Engine::World world(platform);
    world.GetLog().SetEcho(false);
    auto& store = world.CreateObject("[PersistenceService]").AddComponent<Persistence::PersistenceService>();
    store.ClearAllData();
    out << "Saved Data Cleared\n";
    return 0;
}

} // namespace Larkspur::App

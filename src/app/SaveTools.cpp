/*
 * Carries out the save commands on a data folder while no game is running. Dump opens the storage
 * directly; clear builds a short-lived world with a persistence service in it, and the backup,
 * export and import commands do the same through StoreSession. Text from a backup or an imported
 * file is turned into plain JSON, then read as records, and only then handed to the store to
 * replace the save. Results go to out, while messages about failures go to err with exit code 1.
 */
#include "app/SaveTools.h"

#include "app/AppEnvironment.h"
#include "app/SaveSummary.h"
#include "engine/World.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/PersistentDataStorage.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveTransfer.h"
#include "platform/posix/FileSystem.h"
#include "platform/posix/SystemWallClock.h"

#include <fmt/format.h>
#include <ostream>

namespace Larkspur::App {
namespace {

// The save store of the data folder, outside a running game: its key, its backups, its checks.
class StoreSession {
public:
    // Builds a world that is not playing, just to host the persistence service. The platform gets
    // raw pointers to the preferences, storage and clock, which stay owned by this session.
    explicit StoreSession(const std::optional<std::filesystem::path>& dataDir)
        : environment(AppEnvironment::Open(dataDir)) {
        Engine::Platform platform;
        platform.preferences = environment.preferences.get();
        platform.storage = environment.storage.get();
        platform.wallClock = &wallClock;
        platform.playing = false;
        world = std::make_unique<Engine::World>(platform);
        world->GetLog().SetCapture(false);
        store = &world->CreateObject("[PersistenceService]").AddComponent<Persistence::PersistenceService>();
    }

    Persistence::PersistenceService& Store() { return *store; }
    Engine::IFileStorage& Files() { return *environment.storage; }

    // The save's checked JSON; throws saying why it cannot be read.
    std::string SaveJson() {
        const std::string name = Persistence::PersistenceService::SaveFileName();
        if (!Files().Exists(name)) {
            throw std::runtime_error("there is no save file at " + Files().Describe(name));
        }
        // ReadRecords is called for its checks alone and its result is dropped. A throw from it
        // keeps the JSON from being returned, so ExportSave never writes text that failed them.
        const std::string json =
            store->PlainJsonOf(Files().Read(name, Persistence::PersistentDataStorage::MaxFileBytes));
        store->ReadRecords(json);
        return json;
    }

private:
    // Members are destroyed in reverse order, so the world goes before the clock and the
    // environment its platform points to. Keep environment and wallClock declared above world.
    AppEnvironment environment;
    Platform::Posix::SystemWallClock wallClock;
    std::unique_ptr<Engine::World> world;
    // Owned by the world as a component, so it is not deleted here and must not be used once the
    // world is gone.
    Persistence::PersistenceService* store = nullptr;
};

} // namespace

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
        // The cipher is built from the preferences only when the text is enciphered, so a plain
        // save can be dumped without it.
        const std::string json =
            plain ? text
                  : Persistence::SaveCipher::ReadFromPreferences(*environment.preferences).Decipher(text);
        // Read through the same checks as the game, so that dump shows only what the game would load.
        Persistence::SaveTypeRegistry registry;
        // The registry is filled before Deserialize runs, since that is where the serializer needs
        // to know the record types.
        Persistence::RegisterGameSaveTypes(registry);
        Persistence::JsonDataSerializer serializer(registry);
        serializer.Deserialize(json);
        // What is printed is the parsed text itself, not the deserialized records, which served
        // only as a check.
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

int ListBackups(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    StoreSession session(dataDir);
    auto& backups = session.Store().Backups();
    const auto list = backups.List();
    if (list.empty()) {
        err << "There are no backups in " << session.Files().Describe(Persistence::SaveBackups::FolderName)
            << "\n";
        // Having no backups is not an error: the message goes to err, but the exit code is still
        // 0.
        return 0;
    }
    for (const auto& backup : list) {
        std::string about;
        // The try sits inside the loop, so one unreadable backup gets its reason in place of money
        // and level and the rest are still listed.
        try {
            about =
                SummarizeSave(session.Store().ReadRecords(session.Store().PlainJsonOf(backups.Read(backup))))
                    .Text();
        } catch (const std::exception& e) {
            about = std::string("cannot be read: ") + e.what();
        }
        // The first 19 characters are the date, the T and the time to the second (10 + 1 + 8).
        // Whatever follows, such as a fraction, is cut off with the zone mark, so the Z is put
        // back.
        out << fmt::format("{}  {}  {}\n", backup.name, backup.time.ToIso8601().substr(0, 19) + "Z", about);
    }
    return 0;
}

int RestoreBackup(const std::optional<std::filesystem::path>& dataDir, const std::string& name,
                  std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    StoreSession session(dataDir);
    auto& backups = session.Store().Backups();
    // Only a listed name: the name never reaches the file system as a path.
    const auto backup = backups.Find(name);
    if (!backup) {
        err << "There is no backup called \"" << name << "\"; `larkspur save backups` lists them.\n";
        return 1;
    }
    try {
        // The order matters: reading, deciphering and checking all come before ReplaceSave, so a
        // throw from them leaves the current save alone. The backup's text is also in memory by
        // then, so it no longer matters if the new backup pushes this one out of the rotation.
        const std::string json = session.Store().PlainJsonOf(backups.Read(*backup));
        const std::string summary = SummarizeSave(session.Store().ReadRecords(json)).Text();
        // ReplaceSave returns the name of the backup made from the old save. An empty name means
        // there is none to report, and the message then ends after the summary.
        const std::string kept = session.Store().ReplaceSave(json);
        out << "Restored " << backup->name << " (" << summary << ")";
        out << (kept.empty() ? std::string(".\n") : "; the save it replaced is backup " + kept + ".\n");
        return 0;
    } catch (const std::exception& e) {
        err << "Could not restore " << backup->name << ": " << e.what() << "; the save is unchanged.\n";
        return 1;
    }
}

int ExportSave(const std::optional<std::filesystem::path>& dataDir,
               const std::optional<std::filesystem::path>& file, std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    StoreSession session(dataDir);
    std::string json;
    // Reading and writing have separate try blocks, so the message tells a save that cannot be
    // read from a target file that cannot be written.
    try {
        json = session.SaveJson();
    } catch (const std::exception& e) {
        err << "Could not export the save: " << e.what() << "\n";
        return 1;
    }
    const std::string text = Persistence::SaveTransfer::Export(json);
    // Without a file, out receives the exported text and nothing else, so it can be piped or
    // redirected as it is; the summary line is printed only when a file was written.
    if (!file) {
        out << text;
        return 0;
    }
    try {
        Platform::Posix::Files::WriteFileAtomic(*file, text);
    } catch (const std::exception& e) {
        err << "Could not write the exported save: " << e.what() << "\n";
        return 1;
    }
    out << "Exported the save (" << SummarizeSave(session.Store().ReadRecords(json)).Text() << ") to "
        << file->string() << "\n";
    return 0;
}

int ImportSave(const std::optional<std::filesystem::path>& dataDir, const std::filesystem::path& file,
               std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    StoreSession session(dataDir);
    try {
        // ReadFile is given the size limit for exported text, and Import turns that text back into
        // the save's JSON.
        const std::string json = Persistence::SaveTransfer::Import(
            Platform::Posix::Files::ReadFile(file, Persistence::SaveTransfer::MaxTextBytes));
        // Text that came through the transfer whole may still not hold records the game can load,
        // so they are read here, before ReplaceSave touches the save.
        const std::string summary = SummarizeSave(session.Store().ReadRecords(json)).Text();
        const std::string kept = session.Store().ReplaceSave(json);
        out << "Imported " << file.string() << " (" << summary << ")";
        out << (kept.empty() ? std::string(".\n") : "; the save it replaced is backup " + kept + ".\n");
        return 0;
    } catch (const std::exception& e) {
        err << "Could not import " << file.string() << ": " << e.what() << "; the save is unchanged.\n";
        return 1;
    }
}

} // namespace Larkspur::App

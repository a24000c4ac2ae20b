// Rotating backups of the save, kept in the folder "backups/" of the platform's file storage.
//
// Before a save replaces the file, the file is copied into the folder, unless the current hour
// already has a backup; so a long session costs one copy an hour, not one every autosave. Pruning
// then keeps the newest backup of each of the last HourlyKept hours that have one (hours of play:
// an hour without play has no backup) and of each of the last DailyKept such days, and deletes
// the others. A backup is named "<storage name>-<UTC yyyymmddThhmmssZ>.dat" (with "-1", "-2", ...
// when taken twice in a second) and holds the save's text exactly as the file held it. The file
// storage writes it owner-only and atomically, like the save.
#pragma once

#include "engine/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class IFileStorage;
}

namespace Larkspur::Persistence {

class SaveBackups {
public:
    static constexpr const char* FolderName = "backups";
    static constexpr int HourlyKept = 5;
    static constexpr int DailyKept = 3;

    struct Backup {
        std::string name; // inside the backups folder, e.g. "Larkspur-20261223T191020Z.dat"
        Engine::DateTime time;
    };

    // saveFileName is the save's name in files, e.g. "Larkspur.dat".
    SaveBackups(Engine::IFileStorage& files, std::string saveFileName);

    // Every backup, newest first.
    std::vector<Backup> List() const;
    std::optional<Backup> Find(std::string_view name) const;
    // The backup's name in the file storage ("backups/" + name).
    static std::string StorageName(std::string_view name);
    // The backup's text, bounded like the save's.
    std::string Read(const Backup& backup) const;

    // Copies the save as a backup taken at now unless the hour of now has one already, then
    // prunes. Returns the new backup's name, or "" when none was needed or there is no save.
    // Throws std::runtime_error when the copy fails.
    std::string KeepBeforeReplacing(Engine::DateTime now);
    // Copies the save as a backup taken at now, whatever the hour; "" when there is no save.
    std::string Keep(Engine::DateTime now);
    // Deletes the backups outside the rotation; returns how many it deleted.
    int Prune();

private:
    std::string NameAt(Engine::DateTime time) const;

    Engine::IFileStorage& files_;
    std::string saveFileName_;
    std::string prefix_; // "Larkspur-"
};

} // namespace Larkspur::Persistence

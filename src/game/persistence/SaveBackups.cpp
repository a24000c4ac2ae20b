/*
 * Copies the save into a backup folder under a name that carries its UTC second, then reads those
 * names back to list and thin out the copies. No index is kept: List parses the stored file names
 * on every call, and Find, KeepBeforeReplacing and Prune work from its newest-first result.
 * KeepBeforeReplacing has to run before the save is overwritten, since Keep copies whatever the
 * save file holds at that moment. StampOf and TimeOfStamp must agree on one format, or new backups
 * would not be listed.
 */
#include "game/persistence/SaveBackups.h"

#include "engine/platform/IFileStorage.h"
#include "game/persistence/PersistentDataStorage.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Larkspur::Persistence {
namespace {

// A tick is 100 nanoseconds, so an hour is 36,000,000,000 ticks. Dividing a time's ticks by one of
// these numbers its hour or day, which is how backups are grouped.
constexpr std::int64_t TicksPerHour = 3600LL * 10'000'000LL;
constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
constexpr std::string_view Extension = ".dat";
constexpr std::size_t StampLength = 16; // yyyymmddThhmmssZ

// "20261223T191020Z" from "2026-12-23T19:10:20.0000000Z".
std::string StampOf(Engine::DateTime time) {
    std::string stamp;
    // The first 19 characters end at the seconds; dropping two hyphens and two colons leaves 15,
    // and the Z makes up StampLength.
    for (const char c : time.ToIso8601().substr(0, 19)) {
        if (c != '-' && c != ':') {
            stamp += c;
        }
    }
    return stamp + "Z";
}

std::optional<Engine::DateTime> TimeOfStamp(std::string_view stamp) {
    if (stamp.size() != StampLength || stamp[8] != 'T' || stamp[15] != 'Z') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) {
            return std::nullopt;
        }
    }
    const std::string iso = std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
                            std::string(stamp.substr(6, 2)) + "T" + std::string(stamp.substr(9, 2)) + ":" +
                            std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2)) + "Z";
    return Engine::DateTime::ParseIso8601(iso);
}

} // namespace

SaveBackups::SaveBackups(Engine::IFileStorage& files, std::string saveFileName)
    : files_(files), saveFileName_(std::move(saveFileName)) {
    const std::size_t dot = saveFileName_.rfind('.');
    prefix_ = saveFileName_.substr(0, dot) + "-";
}

std::string SaveBackups::StorageName(std::string_view name) {
    return std::string(FolderName) + "/" + std::string(name);
}

std::vector<SaveBackups::Backup> SaveBackups::List() const {
    std::vector<Backup> backups;
    const std::string folder = std::string(FolderName) + "/";
    for (const std::string& stored : files_.List()) {
        if (!stored.starts_with(folder)) {
            continue;
        }
        // "<prefix><stamp>[-N].dat" directly in the folder; anything else is not ours.
        const std::string_view name = std::string_view(stored).substr(folder.size());
        // The length test keeps the subtraction below from wrapping round: with the prefix
        // "Larkspur-" (9), the stamp (16) and the extension (4), a name needs at least 29
        // characters.
        if (!name.starts_with(prefix_) || !name.ends_with(Extension) ||
            name.size() < prefix_.size() + StampLength + Extension.size()) {
            continue;
        }
        const std::string_view rest = name.substr(
            prefix_.size() + StampLength, name.size() - prefix_.size() - StampLength - Extension.size());
        if (!rest.empty() &&
            (rest.size() < 2 || rest[0] != '-' || !std::all_of(rest.begin() + 1, rest.end(), [](char c) {
                 return std::isdigit(static_cast<unsigned char>(c));
             }))) {
            continue;
        }
        if (const auto time = TimeOfStamp(name.substr(prefix_.size(), StampLength))) {
            backups.push_back({std::string(name), *time});
        }
    }
    // Within a second, "X.dat" came before "X-1.dat", which came before "X-2.dat" ... "X-10.dat".
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        if (a.time != b.time) {
            return a.time > b.time;
        }
        // Equal times mean equal prefix and stamp, so the longer name has the larger number.
        // Comparing text alone would rank "-2" as newer than "-10".
        return a.name.size() != b.name.size() ? a.name.size() > b.name.size() : a.name > b.name;
    });
    return backups;
}

std::optional<SaveBackups::Backup> SaveBackups::Find(std::string_view name) const {
    // Searching the list, instead of asking the storage for the name, means that only a file List
    // recognises as a backup can be found.
    for (const Backup& backup : List()) {
        if (backup.name == name) {
            return backup;
        }
    }
    return std::nullopt;
}

std::string SaveBackups::Read(const Backup& backup) const {
    return files_.Read(StorageName(backup.name), PersistentDataStorage::MaxFileBytes);
}

std::string SaveBackups::NameAt(Engine::DateTime time) const {
    const std::string base = prefix_ + StampOf(time);
    std::string name = base + std::string(Extension);
    // Tries the plain name, then "-1", "-2" and so on until one is free, so that Keep does not
    // replace an earlier copy of the same second.
    for (int attempt = 1; files_.Exists(StorageName(name)); ++attempt) {
        name = base + "-" + std::to_string(attempt) + std::string(Extension);
    }
    return name;
}

std::string SaveBackups::KeepBeforeReplacing(Engine::DateTime now) {
    // Clock hours are compared, not elapsed time: a backup at 19:59 does not prevent one at 20:00,
    // but one at 19:00 covers the hour until 19:59.
    const std::int64_t hour = now.Ticks() / TicksPerHour;
    for (const Backup& backup : List()) {
        if (backup.time.Ticks() / TicksPerHour == hour) {
            return {};
        }
    }
    std::string name = Keep(now);
    if (!name.empty()) {
        Prune();
    }
    return name;
}

std::string SaveBackups::Keep(Engine::DateTime now) {
    if (!files_.Exists(saveFileName_)) {
        return {};
    }
    const std::string text = files_.Read(saveFileName_, PersistentDataStorage::MaxFileBytes);
    const std::string name = NameAt(now);
    files_.Replace(StorageName(name), text);
    return name;
}

int SaveBackups::Prune() {
    const std::vector<Backup> backups = List(); // newest first
    std::set<std::string> kept;
    // Going from newest to oldest, the first backup met in a slot is its newest, and comparing
    // with the previous slot is enough to skip the others. With backups at 21:40, 21:10 and 19:05,
    // the hourly pass keeps 21:40 and 19:05; the empty hour between them uses up no slot.
    const auto keepNewestPer = [&](std::int64_t ticksPerSlot, int slots) {
        std::optional<std::int64_t> last;
        int seen = 0;
        for (const Backup& backup : backups) {
            const std::int64_t slot = backup.time.Ticks() / ticksPerSlot;
            if (last && slot == *last) {
                continue;
            }
            if (++seen > slots) {
                break;
            }
            last = slot;
            kept.insert(backup.name);
        }
    };
    // Both passes fill one set, so a backup stays when either chooses it. Both choose the newest,
    // so at most 5 + 3 - 1 = 7 remain.
    keepNewestPer(TicksPerHour, HourlyKept);
    keepNewestPer(TicksPerDay, DailyKept);
    int removed = 0;
    for (const Backup& backup : backups) {
        if (!kept.contains(backup.name) && files_.Remove(StorageName(backup.name))) {
            ++removed;
        }
    }
    return removed;
}

} // namespace Larkspur::Persistence

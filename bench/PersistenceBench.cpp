// Cost of saving and loading: the record set of a new shipped game through the real service (serialise,
// encipher, atomic write), and a store of 10,000 upgrade levels through the same pieces.
#include "ShippedGame.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/PersistentDataStorage.h"
#include "game/persistence/SaveCipher.h"
#include "platform/posix/FolderFileStorage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace Larkspur::Persistence;

// The process id in the name keeps benchmark processes that run at once apart. Within one process
// the name is always the same, so two of these alive together would share a folder, and the first
// destroyed would delete it under the other.
struct BenchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("larkspur-bench-" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() { std::filesystem::remove_all(path); }
};

void BM_SaveDefaultRecordSet(benchmark::State& state) {
    Larkspur::Bench::ShippedGame game("persistence");
    // The return matters: the code below takes the service from a started game and must not run
    // without one.
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    auto* store = PersistenceService::GetInstance();
    for (auto _ : state) {
        store->SaveGame();
    }
}
BENCHMARK(BM_SaveDefaultRecordSet)->Unit(benchmark::kMicrosecond);

void BM_LoadDefaultRecordSet(benchmark::State& state) {
    Larkspur::Bench::ShippedGame game("persistence");
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    auto* store = PersistenceService::GetInstance();
    // Puts a save in the fresh folder first, so the timed loads have a record set to read.
    store->SaveGame();
    for (auto _ : state) {
        store->LoadGame();
    }
}
BENCHMARK(BM_LoadDefaultRecordSet)->Unit(benchmark::kMicrosecond);

// Shaped like the upgrade service's record: every upgrade name with its level.
struct LevelsRecord : SaveRecord<LevelsRecord> {
    static constexpr std::string_view Tag = "Larkspur.Bench.Levels, Larkspur";
    std::vector<std::pair<std::string, int>> NameToLevel;
    // One function serves both directions, so saving and loading cannot disagree on the field's
    // name.
    void ReadWrite(SaveArchive& archive) override { archive.Field("NameToLevel", NameToLevel); }
};

// Members are built in this order and destroyed in reverse: the folder exists before files is
// given its path, and is deleted last, after the storage objects are gone.
struct LevelsFixture {
    BenchFolder folder;
    SaveTypeRegistry registry;
    JsonDataSerializer serializer{registry};
    SaveCipher cipher{std::vector<std::uint8_t>(32, 7), std::vector<std::uint8_t>(16, 9)};
    Larkspur::Platform::Posix::FolderFileStorage files{folder.path};
    PersistentDataStorage storage{"Larkspur", files};
    KeyToData data;

    LevelsFixture() {
        registry.Register<LevelsRecord>();
        auto record = std::make_shared<LevelsRecord>();
        // Numbers from 100000000 to 100009999 keep the names distinct and equally long. Levels run
        // from 0 to 49 and start again, so entry 50 is back at level 0.
        for (int i = 0; i < 10000; ++i) {
            record->NameToLevel.emplace_back("UpgradeData_" + std::to_string(100000000 + i) +
                                                 "-0000-4000-8000-000000000000-Global",
                                             i % 50);
        }
        data.Set("UpgradeServiceData", record);
    }
};

void BM_Save10000UpgradeLevels(benchmark::State& state) {
    LevelsFixture fixture;
    for (auto _ : state) {
        fixture.storage.SaveToStorage(fixture.cipher.Encipher(fixture.serializer.Serialize(fixture.data)));
    }
}
BENCHMARK(BM_Save10000UpgradeLevels)->Unit(benchmark::kMillisecond);

void BM_Load10000UpgradeLevels(benchmark::State& state) {
    LevelsFixture fixture;
    // One untimed save gives the loop its input; the load dereferences what GetFromStorage
    // returns, so something must be stored by then.
    fixture.storage.SaveToStorage(fixture.cipher.Encipher(fixture.serializer.Serialize(fixture.data)));
    for (auto _ : state) {
        // Takes the save's steps in reverse: read, decipher, deserialise.
        benchmark::DoNotOptimize(
            fixture.serializer.Deserialize(fixture.cipher.Decipher(*fixture.storage.GetFromStorage())));
    }
}
BENCHMARK(BM_Load10000UpgradeLevels)->Unit(benchmark::kMillisecond);

} // namespace

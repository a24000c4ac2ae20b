/*
 * Saves through the persistence service and checks the copies it keeps of earlier saves. A copy is
 * taken when the save file is about to be replaced, be it by the first save of an hour or by
 * ReplaceSave, and the list gives the newest first. The first test sets the wall clock before
 * building the game and moves it by hand, so the backup names follow exactly from its times.
 */
#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"
#include "platform/posix/FileSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Persistence;
using Larkspur::Testing::GameWorld;
namespace fs = std::filesystem;

std::vector<std::string> Names(const std::vector<SaveBackups::Backup>& backups) {
    std::vector<std::string> names;
    for (const auto& backup : backups) {
        names.push_back(backup.name);
    }
    return names;
}

// Three days of play saving every 20 minutes: one copy an hour, of which the newest of the last
// five hours and of the last three days stay.
TEST(SaveBackupsTest, KeepOneFromEachOfTheLastFiveHoursAndThreeDays) {
    GameWorld game;
    game.WallClock().now = *Engine::DateTime::ParseIso8601("2026-12-20T00:10:00Z");
    game.BuildGame();
    auto& store = *PersistenceService::GetInstance();
    auto& resources = *Economy::PlayerResources::GetInstance();
    // 216 saves 20 minutes apart cover 72 hours, at 10, 30 and 50 minutes past the hour; the one
    // at 10 past is the first of its hour, hence the names. The last save falls at 23:50 on the
    // 22nd.
    for (int save = 0; save < 216; ++save) {
        resources.EarnMoney(1);
        store.SaveGame();
        game.WallClock().Advance(20 * 60);
    }
    const auto backups = store.Backups().List();
    // The five hours are 23 down to 19 on the 22nd, and the 23:10 copy also stands for that day,
    // so the 21st and the 20th add only two more: seven copies, not eight.
    EXPECT_EQ(Names(backups),
              (std::vector<std::string>{"Larkspur-20261222T231000Z.dat", "Larkspur-20261222T221000Z.dat",
                                        "Larkspur-20261222T211000Z.dat", "Larkspur-20261222T201000Z.dat",
                                        "Larkspur-20261222T191000Z.dat", "Larkspur-20261221T231000Z.dat",
                                        "Larkspur-20261220T231000Z.dat"}));
    for (const auto& backup : backups) {
        const fs::path path = game.Folder() / SaveBackups::StorageName(backup.name);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600)) << backup.name;
    }
    EXPECT_EQ(fs::status(game.Folder() / "backups").permissions() & fs::perms::all, fs::perms(0700));

    // A backup holds the save as it was just before the first save of its hour.
    const auto records = store.ReadRecords(store.PlainJsonOf(store.Backups().Read(backups[0])));
    const auto money =
        std::dynamic_pointer_cast<Economy::PlayerResources::SaveData>(*records.Find("PlayerResourcesData"));
    ASSERT_TRUE(money);
    // The save at 23:10 comes 71 hours after the first, and 71 x 3 = 213 saves ran before it, each
    // after earning 1.
    EXPECT_EQ(money->Money, 213) << "as the save at 22:50 left it, before the one at 23:10 replaced it";
}

TEST(SaveBackupsTest, ReplacingTheSaveKeepsTheCurrentOneAndRefusesWhatItCannotRead) {
    GameWorld game;
    game.BuildGame();
    auto& store = *PersistenceService::GetInstance();
    Economy::PlayerResources::GetInstance()->EarnMoney(40);
    store.SaveGame();
    const std::string before = Platform::Posix::Files::ReadFile(game.SavePath(), 1 << 20);

    const std::string foreign = R"({"$type":"Other","A":1})";
    EXPECT_THROW(store.ReplaceSave(foreign), std::runtime_error);
    EXPECT_EQ(Platform::Posix::Files::ReadFile(game.SavePath(), 1 << 20), before);
    EXPECT_TRUE(store.Backups().List().empty()) << "nothing is kept for a refused replacement";

    const std::string json = store.PlainJsonOf(before);
    std::string richer = json;
    // The 12 is the length of the text being replaced. If the amount were written in another form,
    // find would give npos and replace would throw.
    richer.replace(richer.find("\"Money\":40.0"), 12, "\"Money\":99.0");
    const std::string backup = store.ReplaceSave(richer);
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(store.Backups().Read(*store.Backups().Find(backup)), before);
    game.Restart();
    game.BuildGame();
    EXPECT_EQ(Economy::PlayerResources::GetInstance()->Money().Value(), 99);
}

} // namespace

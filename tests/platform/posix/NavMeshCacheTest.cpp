// Navigation meshes kept in a folder storage: a kept mesh is loaded instead of built, changed
// content is built again under another name (the old file goes), and a damaged file is rebuilt with
// a warning.
#include "engine/navigation/NavMeshCache.h"

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationTestSupport.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace NavigationTests {
namespace {

using Engine::LogLevel;
using Engine::NavMeshBuilder;
using Engine::NavMeshCache;
using Engine::NavMeshSource;
using Larkspur::Platform::Posix::FolderFileStorage;
using testing::ElementsAre;

// Room A of the fixture market alone: a mesh that cannot be told from the fixture's by its key.
NavMeshSource RoomAOnly() {
    NavMeshSource source = FixtureMarket();
    source.floors.resize(1);
    return source;
}

class NavMeshCacheTest : public NavigationFixture {
protected:
    // Whether the mesh in use reaches room B of the fixture market.
    bool ReachesRoomB() {
        glm::vec3 onMesh;
        return Navigation().SamplePosition(glm::vec3(16.0f, 0.0f, 3.0f), glm::vec3(0.05f, 1.0f, 0.05f),
                                           onMesh);
    }
    std::shared_ptr<Engine::NavMesh> LoadOrBuild(const NavMeshSource& source) {
        auto mesh = NavMeshCache::LoadOrBuild(storage, source, {});
        Navigation().SetNavMesh(mesh);
        return mesh;
    }

    Engine::Testing::TempFolder temp;
    FolderFileStorage storage{temp / "data"};
};

TEST_F(NavMeshCacheTest, AKeptMeshIsLoadedInsteadOfBuilt) {
    const std::uint64_t key = NavMeshCache::Key(FixtureMarket(), {});
    const std::string name = NavMeshCache::FileName(key);
    EXPECT_THAT(name, testing::MatchesRegex("cache/navmesh-[0-9a-f]{16}\\.bin"));

    ASSERT_TRUE(LoadOrBuild(FixtureMarket()));
    EXPECT_THAT(storage.List(), ElementsAre(name)) << "the first start builds and keeps the mesh";
    EXPECT_TRUE(ReachesRoomB());

    // A file under the fixture's name that holds room A alone: used as it stands, so not rebuilt.
    auto roomA = NavMeshBuilder::Build(RoomAOnly());
    ASSERT_TRUE(roomA);
    storage.Replace(name, NavMeshCache::Serialize(*roomA, key));
    auto loaded = LoadOrBuild(FixtureMarket());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(ReachesRoomB());
    EXPECT_EQ(loaded->PolygonCount(), roomA->PolygonCount());
    EXPECT_EQ(loaded->BoundsMax(), roomA->BoundsMax());
    EXPECT_EQ(NavMeshCache::Serialize(*loaded, key), storage.Read(name, NavMeshCache::kMaxFileBytes));
    EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 0u);
}

TEST_F(NavMeshCacheTest, ChangedContentIsBuiltAgainAndReplacesTheOldFile) {
    ASSERT_TRUE(LoadOrBuild(RoomAOnly()));
    NavMeshSource moved = FixtureMarket();
    moved.obstacles[0].position.x += 0.5f;
    Engine::NavMeshBuildSettings smaller;
    smaller.agentRadius = 0.25f;
    EXPECT_NE(NavMeshCache::Key(FixtureMarket(), {}), NavMeshCache::Key(RoomAOnly(), {}));
    EXPECT_NE(NavMeshCache::Key(FixtureMarket(), {}), NavMeshCache::Key(moved, {}));
    EXPECT_NE(NavMeshCache::Key(FixtureMarket(), {}), NavMeshCache::Key(FixtureMarket(), smaller));
    EXPECT_EQ(NavMeshCache::Key(FixtureMarket(), {}), NavMeshCache::Key(FixtureMarket(), {}));

    ASSERT_TRUE(LoadOrBuild(FixtureMarket()));
    EXPECT_TRUE(ReachesRoomB());
    EXPECT_THAT(storage.List(), ElementsAre(NavMeshCache::FileName(NavMeshCache::Key(FixtureMarket(), {}))));
    EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 0u);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsRebuiltWithAWarning) {
    const std::uint64_t key = NavMeshCache::Key(FixtureMarket(), {});
    const std::string name = NavMeshCache::FileName(key);
    ASSERT_TRUE(LoadOrBuild(FixtureMarket()));
    const std::string good = storage.Read(name, NavMeshCache::kMaxFileBytes);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    std::string otherKey = good;
    otherKey[8] = static_cast<char>(otherKey[8] ^ 1);
    struct DamageCase {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const DamageCase cases[] = {
        {"empty", "", "not a navigation mesh cache file"},
        {"another kind of file", "{\"json\": true}", "not a navigation mesh cache file"},
        {"cut in the header", good.substr(0, 30), "cut short"},
        {"cut in the tile", good.substr(0, good.size() - 100), "cut short"},
        {"with bytes after the end", good + "extra", "wrong length"},
        {"a byte of the tile changed", flipped, "checksum"},
        {"the key in it changed", otherKey, "other content"},
    };
    for (const auto& c : cases) {
        world.GetLog().Clear();
        storage.Replace(name, c.bytes);
        ASSERT_TRUE(LoadOrBuild(FixtureMarket())) << c.what;
        EXPECT_TRUE(ReachesRoomB()) << c.what;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, c.reason)) << c.what;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, storage.Describe(name))) << c.what;
        EXPECT_EQ(storage.Read(name, NavMeshCache::kMaxFileBytes), good) << c.what << ": the file is mended";
    }
    // A folder in the way of the file cannot be read or replaced: the mesh is built and used anyway.
    storage.Remove(name);
    std::filesystem::create_directories(temp / "data" / name);
    world.GetLog().Clear();
    ASSERT_TRUE(LoadOrBuild(FixtureMarket()));
    EXPECT_TRUE(ReachesRoomB());
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "could not be kept"));
}

} // namespace
} // namespace NavigationTests

/*
 * Exercises BoosterService from activation through countdown and expiry to saving and loading.
 * Boosters are listed by id, and the multiplier of a property is the product of its running
 * boosters, or 1 when none runs. An expired booster stays in the list without counting, so list
 * size and multiplier are checked separately. The data folder chosen in Build decides whether the
 * list is saved and read back, and the save tests write or read the file directly to pin its
 * format.
 */
#include "game/economy/boosters/BoosterService.h"

#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Economy::Boosters {
namespace {

using Persistence::PersistenceService;
using Testing::GameWorld;

constexpr BoosterPropertyType Earnings = BoosterPropertyType::Earnings;
constexpr BoosterPropertyType Speed = BoosterPropertyType::Speed;

class BoosterServiceTest : public ::testing::Test {
protected:
    void Build(bool persist = true) {
        // The game's services keep boosters across runs; the other folder has boosters for one run.
        game.BuildGame(persist ? "game" : "boosters-per-run");
        service = BoosterService::GetInstance();
    }
    // Gives null for an id that is not listed, so a test may dereference the result only for an id
    // it has activated or loaded. The service's list owns the booster; look it up again after an
    // activation, which may have replaced it.
    const Booster* Find(const std::string& id) const {
        for (const auto& booster : service->Boosters()) {
            if (booster->Id == id) {
                return booster.get();
            }
        }
        return nullptr;
    }

    GameWorld game;
    BoosterService* service = nullptr;
};

TEST_F(BoosterServiceTest, RunningBoostersOfAPropertyMultiply) {
    Build();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, BoosterConfig>> activations;
        float earnings;
        float speed;
    };
    // The rows share one service, so earlier boosters keep running: 2 x 3 = 6 still holds for
    // earnings in the later rows. Booster d has a duration of 0 and never multiplies, yet it is
    // listed, which makes the final count four.
    const std::vector<Case> cases = {
        {"none", {}, 1, 1},
        {"x2 and x3 earnings", {{"a", {Earnings, 2, 30}}, {"b", {Earnings, 3, 30}}}, 6, 1},
        {"and x1.5 speed", {{"c", {Speed, 1.5f, 30}}}, 6, 1.5f},
        {"an expired one counts no more", {{"d", {Speed, 4, 0}}}, 6, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [id, config] : c.activations) {
            service->ActivateBooster(id, config);
        }
        EXPECT_EQ(service->GetMultiplierForPropertyType(Earnings), c.earnings);
        EXPECT_EQ(service->GetMultiplierForPropertyType(Speed), c.speed);
    }
    EXPECT_EQ(service->Boosters().size(), 4u);
}

TEST_F(BoosterServiceTest, ActivatingAnIdAgainReplacesItsBoosterAtTheFullDuration) {
    Build();
    service->ActivateBooster("a", {Earnings, 2, 30});
    service->ActivateBooster("other", {Speed, 2, 30});
    // 20 frames of 0.5 s take 10 s off both boosters, leaving 20 of their 30 s.
    game.Step(0.5f, 20);
    ASSERT_EQ(Find("a")->RemainingTime, 20);

    service->ActivateBooster("a", {Earnings, 3, 25});
    ASSERT_EQ(service->Boosters().size(), 2u);
    // The replacement goes to the end of the list, behind "other", instead of taking over the old
    // position.
    EXPECT_EQ(service->Boosters().back()->Id, "a");
    EXPECT_EQ(Find("a")->RemainingTime, 25);
    EXPECT_EQ(Find("a")->Multiplier, 3);
    EXPECT_EQ(service->GetMultiplierForPropertyType(Earnings), 3) << "does not stack with itself";

    // An expired booster is replaced the same way.
    game.Step(0.5f, 60);
    ASSERT_FALSE(Find("a")->Active());
    ASSERT_EQ(service->Boosters().size(), 2u) << "expired boosters stay listed";
    service->ActivateBooster("a", {Speed, 5, 10});
    EXPECT_EQ(service->Boosters().size(), 2u);
    EXPECT_EQ(service->GetMultiplierForPropertyType(Speed), 5);
}

TEST_F(BoosterServiceTest, BoostersCountDownOnScaledTime) {
    Build();
    game.World().GetTime().SetTimeScale(2);
    service->ActivateBooster("a", {Earnings, 2, 30});
    // At scale 2 these frames count as 29 s, so 1 s of the 30 is left and the booster must still
    // multiply at full strength.
    game.Step(0.5f, 29); // 14.5 real seconds
    EXPECT_TRUE(Find("a")->Active());
    EXPECT_EQ(Find("a")->RemainingTime, 1);
    EXPECT_EQ(service->GetMultiplierForPropertyType(Earnings), 2);

    // One frame of 0.5 s at scale 2 uses up exactly the last second, and a remaining time of 0
    // already means expired.
    game.Step(0.5f); // 15 real seconds
    EXPECT_FALSE(Find("a")->Active());
    EXPECT_EQ(service->GetMultiplierForPropertyType(Earnings), 1);

    game.Step(0.5f, 10);
    EXPECT_EQ(Find("a")->RemainingTime, 0) << "expired boosters stop counting";
}

TEST_F(BoosterServiceTest, PersistedBoostersResumeWithTheTimeTheyHadLeft) {
    Build(true);
    service->ActivateBooster("a", {Earnings, 2, 20});
    // Its single second is over after two of the 16 frames, so it enters the save as an expired
    // booster.
    service->ActivateBooster("spent", {Speed, 3, 1});
    game.Step(0.5f, 16); // a has 12 s left
    game.PauseAndRestart();
    // Both clocks move on by an hour between the runs, so a countdown based on either of them
    // would have ended "a" before the next build.
    game.BootClock().Advance(3600);
    game.WallClock().Advance(3600);

    Build(true);
    ASSERT_EQ(service->Boosters().size(), 2u);
    EXPECT_EQ(Find("a")->RemainingTime, 12) << "time away does not count";
    EXPECT_EQ(Find("a")->Multiplier, 2);
    EXPECT_EQ(Find("a")->PropertyType, Earnings);
    EXPECT_FALSE(Find("spent")->Active()) << "an expired booster is kept, still expired";
    EXPECT_EQ(service->GetMultiplierForPropertyType(Earnings), 2);
    game.Step(0.5f, 4);
    EXPECT_EQ(Find("a")->RemainingTime, 10);
}

TEST_F(BoosterServiceTest, WithoutPersistenceBoostersLiveForOneRunAndAreNeverSaved) {
    // A save that holds boosters (written while they persisted) is not read.
    auto saved = std::make_shared<Persistence::SaveList<Booster>>();
    saved->items.push_back(std::make_shared<Booster>());
    saved->items.back()->Id = "old";
    saved->items.back()->RemainingTime = 50;
    // The file has to be in place before Build, or the empty list would prove nothing about
    // ignoring it.
    Testing::WriteSaveFile(game, Testing::SaveWith(BoosterService::PersistenceKey, saved));
    Build(false);
    EXPECT_TRUE(service->Boosters().empty());

    game.Restart();
    // With the old save gone, a BoosterService entry in the file read below could only have been
    // written by the run that follows.
    std::filesystem::remove(game.SavePath());
    Build(false);
    service->ActivateBooster("a", {Earnings, 2, 20});
    game.PauseAndRestart();
    EXPECT_FALSE(Testing::ReadSaveFile(game).contains("BoosterService"));
    Build(false);
    EXPECT_TRUE(service->Boosters().empty());
}

TEST_F(BoosterServiceTest, SavedBoosterListsItsMembersAndReadsActiveFromTheTime) {
    Build(true);
    service->ActivateBooster("b", {Speed, 1.5f, 10});
    // Three frames of 0.25 s leave 9.25 of the 10 s, a value that float and double both hold
    // exactly, so the file can be compared without a tolerance.
    game.Step(0.25f, 3);
    PersistenceService::GetInstance()->SaveGame();

    const auto saved = Testing::ReadSaveFile(game).at("BoosterService");
    EXPECT_EQ(saved.at("$type"),
              "System.Collections.Generic.List`1[[Larkspur.Economy.Boosters.Booster, Larkspur]], mscorlib");
    ASSERT_EQ(saved.at("$values").size(), 1u);
    const auto& booster = saved.at("$values")[0];
    // The keys are collected in the order the parsed object yields them, so the comparison covers
    // their order as well as their names.
    std::vector<std::string> members;
    for (auto it = booster.begin(); it != booster.end(); ++it) {
        members.push_back(it.key());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"$type", "Id", "Multiplier", "PropertyType", "RemainingTime",
                                                 "Active"}));
    EXPECT_EQ(booster.at("$type"), "Larkspur.Economy.Boosters.Booster, Larkspur");
    EXPECT_EQ(booster.at("Id"), "b");
    EXPECT_EQ(booster.at("Multiplier").get<double>(), 1.5);
    // The property is stored as the number of its enum value, not as its name. Renumbering
    // BoosterPropertyType would change the meaning of existing saves.
    EXPECT_TRUE(booster.at("PropertyType").is_number_integer());
    EXPECT_EQ(booster.at("PropertyType").get<int>(), 1);
    EXPECT_EQ(booster.at("RemainingTime").get<double>(), 9.25);
    EXPECT_EQ(booster.at("Active"), true);

    // Active is written for readers of the file and derived again from the time when read.
    auto list = std::make_shared<Persistence::SaveList<Booster>>();
    // One time lies on each side of zero, and Active is not set on either item, so the states
    // after loading have to follow from the time.
    for (float remaining : {-0.5f, 4.0f}) {
        auto item = std::make_shared<Booster>();
        item->Id = remaining > 0 ? "running" : "over";
        item->RemainingTime = remaining;
        list->items.push_back(item);
    }
    game.Restart();
    Testing::WriteSaveFile(game, Testing::SaveWith(BoosterService::PersistenceKey, list));
    Build(true);
    ASSERT_EQ(service->Boosters().size(), 2u);
    EXPECT_FALSE(Find("over")->Active());
    // The negative time comes back as it was saved and is not raised to 0, so expiry has to be
    // tested as "not above zero" rather than "equal to zero".
    EXPECT_EQ(Find("over")->RemainingTime, -0.5f);
    EXPECT_TRUE(Find("running")->Active());
}

} // namespace
} // namespace Larkspur::Economy::Boosters

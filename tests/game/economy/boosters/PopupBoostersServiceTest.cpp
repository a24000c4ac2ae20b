/*
 * Covers popup boosters, which combine authored data, a saved entry per booster and a timed
 * booster in BoosterService. An activation marks the entry's free use as spent and starts the
 * effect; the entry outlives the effect and is kept across restarts. Whether a booster may be
 * offered depends on the total ever earned in Statistics, not on the current balance. The last
 * test changes the authored set between runs to show that saved entries do not depend on it.
 */
#include "game/economy/boosters/PopupBoostersService.h"

#include "game/economy/PlayerResources.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Economy::Boosters {
namespace {

using Testing::GameWorld;

class PopupBoostersServiceTest : public ::testing::Test {
protected:
    // Each folder below popup-boosters authors some of three popup boosters: earnings (x2 for 5 s,
    // from 200 earned), speed (x3 for 60 s, from 1000 earned) and paid (x4, never free).
    void Build(const std::string& authored) {
        game.BuildGame("popup-boosters/" + authored);
        service = PopupBoostersService::GetInstance();
        // The three pointers are set anew by each build. One stays null when the chosen folder
        // does not author that booster, so a test using such a folder must not dereference it.
        earnings = Authored("PopupBoosterData_earnings");
        speed = Authored("PopupBoosterData_speed");
        paid = Authored("PopupBoosterData_paid");
    }
    void BuildAll() { Build("all"); }
    // Searches the authored data, whereas Entries reads the saved state. The two can differ, since
    // an entry may exist for a booster that is no longer authored.
    std::shared_ptr<PopupBoosterData> Authored(const std::string& id) const {
        for (const auto& data : service->boosterDataCollection->Boosters()) {
            if (data->Id() == id) {
                return data;
            }
        }
        return nullptr;
    }

    // The state entries as (id, free activation used).
    std::vector<std::pair<std::string, bool>> Entries() const {
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& entry : service->Boosters()) {
            entries.emplace_back(entry->Id, entry->FreeBoosterActivated);
        }
        return entries;
    }

    GameWorld game;
    std::shared_ptr<PopupBoosterData> earnings;
    std::shared_ptr<PopupBoosterData> speed;
    std::shared_ptr<PopupBoosterData> paid;
    PopupBoostersService* service = nullptr;
};

TEST_F(PopupBoostersServiceTest, FirstStartHasOneEntryPerPopupBoosterWithTheFreeActivationLeft) {
    BuildAll();
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, bool>>{
                             {"PopupBoosterData_earnings", false},
                             {"PopupBoosterData_speed", false},
                             {"PopupBoosterData_paid", false},
                         }));
    EXPECT_TRUE(service->HasFreeActivation(*earnings));
    EXPECT_TRUE(service->HasFreeActivation(*speed));
    EXPECT_FALSE(service->HasFreeActivation(*paid)) << "its first activation is not free";
    EXPECT_FALSE(service->IsBoosterActive(*earnings));
    // The lookup has to return the very entry held in the list, not an equal copy, so the
    // addresses are compared.
    EXPECT_EQ(service->GetBoosterById("PopupBoosterData_speed"), service->Boosters()[1].get());
    EXPECT_EQ(service->GetBoosterById("PopupBoosterData_unknown"), nullptr);
}

TEST_F(PopupBoostersServiceTest, AnyActivationUsesUpTheFreeOneForGood) {
    BuildAll();
    service->ActivateBooster(*earnings);
    EXPECT_FALSE(service->HasFreeActivation(*earnings));
    EXPECT_TRUE(service->HasFreeActivation(*speed));
    EXPECT_TRUE(service->IsBoosterActive(*earnings));
    EXPECT_EQ(BoosterService::GetInstance()->GetMultiplierForPropertyType(BoosterPropertyType::Earnings), 2);

    // The paid booster has no free activation to lose, yet its flag is set as well: the flag
    // records that any activation took place. HasFreeActivation therefore cannot be read from the
    // flag alone.
    service->ActivateBooster(*paid); // as a reward action does it
    EXPECT_TRUE(service->GetBoosterById("PopupBoosterData_paid")->FreeBoosterActivated);

    game.PauseAndRestart();
    BuildAll();
    EXPECT_FALSE(service->HasFreeActivation(*earnings));
    EXPECT_TRUE(service->HasFreeActivation(*speed));
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, bool>>{
                             {"PopupBoosterData_earnings", true},
                             {"PopupBoosterData_speed", false},
                             {"PopupBoosterData_paid", true},
                         }));
}

TEST_F(PopupBoostersServiceTest, MayBeOfferedFromExactlyTheTotalEarnings) {
    BuildAll();
    auto* resources = PlayerResources::GetInstance();
    struct Case {
        double earn;
        bool earningsOffered;
        bool speedOffered;
    };
    // Each row earns on top of the previous ones, so the totals are 0, 199, 200, 999 and 1000. The
    // pairs 199/200 and 999/1000 show that reaching the threshold exactly is enough.
    const std::vector<Case> cases = {
        {0, false, false}, {199, false, false}, {1, true, false}, {799, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        resources->EarnMoney(c.earn);
        const double total = Statistics::GetInstance()->TotalEarnedMoney();
        EXPECT_EQ(service->CanActivateBooster(*earnings), c.earningsOffered) << "total " << total;
        EXPECT_EQ(service->CanActivateBooster(*speed), c.speedOffered) << "total " << total;
    }
    // Emptying the balance leaves the earned total at 1000, and the speed booster remains on
    // offer.
    resources->Money().SetValue(0);
    EXPECT_TRUE(service->CanActivateBooster(*speed)) << "spending does not lower the total";
}

TEST_F(PopupBoostersServiceTest, ExpiredBoosterIsNotActiveAlthoughStillListed) {
    BuildAll();
    service->ActivateBooster(*earnings); // 5 seconds
    // Nine frames make 4.5 of the 5 s, and the single frame after the first check brings the time
    // to exactly 5 s, where the booster ends.
    game.Step(0.5f, 9);
    EXPECT_TRUE(service->IsBoosterActive(*earnings));
    game.Step(0.5f);
    EXPECT_FALSE(service->IsBoosterActive(*earnings));
    // Being listed is no proof of being active, so IsBoosterActive has to look at the remaining
    // time too.
    ASSERT_EQ(BoosterService::GetInstance()->Boosters().size(), 1u);
    EXPECT_EQ(BoosterService::GetInstance()->Boosters()[0]->Id, "PopupBoosterData_earnings");

    service->ActivateBooster(*earnings);
    EXPECT_TRUE(service->IsBoosterActive(*earnings));
}

TEST_F(PopupBoostersServiceTest, EntriesOfPopupBoostersNoLongerAuthoredAreCarriedAlong) {
    BuildAll();
    service->ActivateBooster(*speed);
    game.PauseAndRestart();

    // Only the earnings booster is authored in this run. The other two entries must still be there
    // with their flags, or the save made at the next restart would lose them.
    Build("earnings-only");
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, bool>>{
                             {"PopupBoosterData_earnings", false},
                             {"PopupBoosterData_speed", true},
                             {"PopupBoosterData_paid", false},
                         }));
    game.PauseAndRestart();

    Build("reordered");
    // Speed was activated two runs ago and was not authored in between. Its spent free activation
    // must still count once it is authored again, otherwise leaving a booster out for one run
    // would hand it out a second time.
    EXPECT_FALSE(service->HasFreeActivation(*speed));
    EXPECT_TRUE(service->HasFreeActivation(*earnings));
    // Three entries show that a booster that returns is matched to its old entry by id and gets no
    // second one.
    EXPECT_EQ(service->Boosters().size(), 3u);
}

} // namespace
} // namespace Larkspur::Economy::Boosters

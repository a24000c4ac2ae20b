/*
 * Runs the ads service inside a stepped test game and pins down in which part of which frame a
 * reward callback fires. Requests are queued on one component, so they are made from within an
 * Update; a second component samples the same counters in LateUpdate, and the test reads them
 * again once the frame is over. Comparing the two samples shows on which side of LateUpdate a
 * grant fell.
 */
#include "game/services/AdsService.h"

#include "game/support/GameWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace Larkspur::Ads {
namespace {

using Testing::GameWorld;

// Stands in for a reward button: what is queued runs in its Update, as a press handler would.
class PressingComponent final : public Engine::Component {
public:
    std::vector<std::function<void()>> presses;

protected:
    void Update() override {
        // Taking the queue out first means a press that queues another one appends to the member
        // and not to the vector being looped over; the new press runs in the next Update.
        auto now = std::move(presses);
        presses.clear();
        for (auto& press : now) {
            press();
        }
    }
};

// Records, in each frame's LateUpdate, what has been granted so far.
class LateProbe final : public Engine::Component {
public:
    std::function<int()> read;
    std::vector<int> seen;

protected:
    void LateUpdate() override {
        if (read) {
            seen.push_back(read());
        }
    }
};

class AdsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.BuildGame();
        ads = AdsService::GetInstance();
        Engine::SceneObject& hud = game.World().CreateObject("HUD");
        button = &hud.AddComponent<PressingComponent>();
        probe = &hud.AddComponent<LateProbe>();
        game.Step(1.0f / 60); // everything started
    }

    // Steps frames one by one and records the value after each.
    std::vector<int> StepAndRead(int frames, const std::function<int()>& read) {
        std::vector<int> after;
        for (int i = 0; i < frames; ++i) {
            game.Step(1.0f / 60);
            after.push_back(read());
        }
        return after;
    }

    GameWorld game;
    AdsService* ads = nullptr;
    PressingComponent* button = nullptr;
    LateProbe* probe = nullptr;
};

TEST_F(AdsServiceTest, RewardIsGrantedOnceAtTheEndOfTheFrameAfterTheRequest) {
    int granted = 0;
    int grantedDuringCall = -1;
    bool availableDuringRequest = false;
    EXPECT_TRUE(ads->IsAdAvailable());
    button->presses.push_back([&] {
        ads->ShowLoadedRewardAd(button, [&] { ++granted; });
        grantedDuringCall = granted;
        availableDuringRequest = ads->IsAdAvailable();
    });
    probe->read = [&] { return granted; };
    probe->seen.clear();

    EXPECT_EQ(StepAndRead(4, [&] { return granted; }), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(grantedDuringCall, 0) << "never inside the call";
    // The request is made in frame 1. In frame 2 LateUpdate still reads 0 while the read after the
    // step gives 1, so the grant comes between the two.
    EXPECT_EQ(probe->seen, (std::vector<int>{0, 0, 1, 1})) << "granted after the second frame's updates";
    EXPECT_TRUE(availableDuringRequest);
    EXPECT_TRUE(ads->IsAdAvailable());
}

TEST_F(AdsServiceTest, RequestsCloseTogetherGrantEveryRewardOnce) {
    int first = 0;
    int second = 0;
    int third = 0;
    button->presses.push_back([&] {
        ads->ShowLoadedRewardAd(button, [&] { ++first; });
        ads->ShowLoadedRewardAd(nullptr, [&] { ++second; });
    });
    game.Step(1.0f / 60);
    button->presses.push_back([&] { ads->ShowLoadedRewardAd(button, [&] { ++third; }); });

    const auto all = [&] { return first * 100 + second * 10 + third; };
    // One decimal digit per reward: frame 1 grants the two requests of the step before (110) and
    // makes the third, which frame 2 grants (111). A reward granted twice would show as a digit of
    // 2.
    EXPECT_EQ(StepAndRead(4, all), (std::vector<int>{110, 111, 111, 111}));
}

TEST_F(AdsServiceTest, InterstitialChangesNothing) {
    int granted = 0;
    button->presses.push_back([&] { ads->ShowLoadedRewardAd(button, [&] { ++granted; }); });
    game.Step(1.0f / 60);
    // Counted while a reward is still pending, so that an interstitial that started a routine or
    // disturbed the waiting one would change the number.
    const std::size_t routines = game.World().Routines().RunningCount();
    const std::size_t logged = game.Log().Entries().size();
    for (int i = 0; i < 5; ++i) {
        ads->ShowInterstitialAd();
    }
    EXPECT_EQ(game.World().Routines().RunningCount(), routines);
    EXPECT_EQ(game.Log().Entries().size(), logged);
    EXPECT_TRUE(ads->IsAdAvailable());
    EXPECT_EQ(StepAndRead(3, [&] { return granted; }), (std::vector<int>{1, 1, 1}))
        << "a pending reward is granted as before";
}

TEST_F(AdsServiceTest, ServiceLivesOnARootObjectKeptAcrossScenes) {
    EXPECT_EQ(ads->GetSceneObject().Parent(), nullptr);
}

} // namespace
} // namespace Larkspur::Ads

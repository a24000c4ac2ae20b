#include "game/services/AdsService.h"

namespace Larkspur::Ads {

void AdsService::ShowLoadedRewardAd(const Engine::Object*, std::function<void()> onRewardedCompleted) {
    StartRoutine(RewardRoutine(std::move(onRewardedCompleted)));
}

Engine::Routine AdsService::RewardRoutine(std::function<void()> onRewardedCompleted) {
    co_await Engine::WaitForEndOfFrame{}; // the end of the request's frame
    co_await Engine::WaitForEndOfFrame{}; // the end of the next frame
    if (onRewardedCompleted) {
        onRewardedCompleted();
    }
    RewardGranted.Raise();
}

} // namespace Larkspur::Ads

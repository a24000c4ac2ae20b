// The reward action service: a reward button hands it a completion callback that grants the
// reward, and the service runs it at the end of the frame after the request's frame, never inside
// the request. Each request carries its own callback in its own routine, so two requests close
// together grant both rewards, once each.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/foundation/MonoSingleton.h"

#include <functional>

namespace Larkspur::Ads {

class AdsService : public MonoSingleton<AdsService> {
public:
    static void Describe(Engine::Content::TypeDescription<AdsService>&) {}

    bool IsAdAvailable() const { return true; }
    // adButton is the button pressed; the service neither keeps nor changes it.
    void ShowLoadedRewardAd(const Engine::Object* adButton, std::function<void()> onRewardedCompleted);
    void ShowInterstitialAd() {}

    // Raised after each reward's completion has run.
    Engine::Event<> RewardGranted;

protected:
    bool DestroyOnLoad() const override { return false; }

private:
    Engine::Routine RewardRoutine(std::function<void()> onRewardedCompleted);
};

} // namespace Larkspur::Ads

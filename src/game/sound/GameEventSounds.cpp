/*
 * Plays a sound for level-ups, unlocks, activated boosters and granted rewards. Start finds the
 * sources and subscribes to them once, so objects that appear later are not heard. Levels and
 * unlocks are properties, so their last value is remembered to tell a real change from the
 * starting state; the other two are plain events.
 */
#include "game/sound/GameEventSounds.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/MarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/services/AdsService.h"
#include "game/sound/SoundEvent.h"

namespace Larkspur::Sound {

void GameEventSounds::Describe(Engine::Content::TypeDescription<GameEventSounds>& d) {
    d.Field("levelUpSfx", &GameEventSounds::levelUpSfx);
    d.Field("unlockSfx", &GameEventSounds::unlockSfx);
    d.Field("boosterActivatedSfx", &GameEventSounds::boosterActivatedSfx);
    d.Field("rewardGrantedSfx", &GameEventSounds::rewardGrantedSfx);
}

void GameEventSounds::Start() {
    Engine::World& world = GetWorld();
    if (auto* playerLevel = world.FindObjectOfType<Economy::PlayerLevel>(true)) {
        // The property hands over its current level at once; only a rise after that is a level-up.
        auto heard = std::make_shared<int>(playerLevel->Level().Value());
        // With a starting level of 3, the first call with 3 is silent and 4 plays. A drop is
        // silent too but is remembered, so the next rise plays again.
        subscriptions.push_back(playerLevel->Level().Subscribe([this, heard](const int& level) {
            if (level > *heard) {
                Play(levelUpSfx);
            }
            *heard = level;
        }));
    }
    for (Market::MarketSection* section : world.FindObjectsOfType<Market::MarketSection>(true)) {
        ListenForUnlock(section->Unlocked());
    }
    for (Market::CashDesks::CashDesk* desk : world.FindObjectsOfType<Market::CashDesks::CashDesk>(true)) {
        ListenForUnlock(desk->Unlocked());
    }
    if (auto* boosters = world.FindObjectOfType<Economy::Boosters::BoosterService>(true)) {
        subscriptions.push_back(
            boosters->BoosterActivated.Subscribe([this](const std::string&) { Play(boosterActivatedSfx); }));
    }
    if (auto* ads = world.FindObjectOfType<Ads::AdsService>(true)) {
        subscriptions.push_back(ads->RewardGranted.Subscribe([this] { Play(rewardGrantedSfx); }));
    }
}

void GameEventSounds::ListenForUnlock(const Engine::IReadOnlyReactiveProperty<bool>& unlocked) {
    // The state is shared by pointer so that the callback can update it between calls. Something
    // already unlocked at the start stays silent, and locking it again rearms the sound.
    auto wasUnlocked = std::make_shared<bool>(unlocked.Value());
    subscriptions.push_back(unlocked.Subscribe([this, wasUnlocked](const bool& now) {
        if (now && !*wasUnlocked) {
            Play(unlockSfx);
        }
        *wasUnlocked = now;
    }));
}

// The callbacks hold this object's address, so they must be disposed of before it goes.
void GameEventSounds::OnDestroy() {
    for (Engine::Subscription& subscription : subscriptions) {
        subscription.Dispose();
    }
    subscriptions.clear();
}

// A sound left unset is simply not played.
void GameEventSounds::Play(const std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent>& sfx) {
    if (sfx) {
        sfx->Play();
    }
}

} // namespace Larkspur::Sound

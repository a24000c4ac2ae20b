// A sensible player for headless runs. Once a second of play it does what a player would do with
// the panels, through the same operations they use: levels up (with the plain reward) when it can,
// unlocks the cash desks and sections the level allows, takes the offline reward, popup boosters
// and product rewards when offered, buys section objects and then the cheapest affordable upgrade
// levels. Each level-up, unlock and purchase goes to the timeline with the play time it happened.
//
// With clicks through the interface turned on, it takes level-ups and buys cash-desk upgrades as a
// player does: it opens the level view or the desk's upgrade view through the view manager and
// clicks their buttons through the event system, a click every two frames, so the views pay and
// charge. What it cannot reach that way (no view manager, no event system, a button covered) it
// does directly, as it does by default.
#pragma once

#include "app/InterfaceClicker.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Engine {
class World;
}
namespace Larkspur::Upgrades {
class IUpgrade;
}
namespace Larkspur::Market::CashDesks {
class CashDesk;
}

namespace Larkspur::App {

class Autoplayer {
public:
    Autoplayer(Engine::World& world, std::ostream& timeline) : world_(world), timeline_(timeline) {}

    // Called every frame, after World::Step; decides once per second of play.
    void Update();
    // Off by default.
    void SetClicksThroughInterface(bool clicks) { clicksThroughInterface_ = clicks; }
    int InterfaceClicks() const { return interfaceClicks_; }

    int LevelUps() const { return levelUps_; }
    int Unlocks() const { return unlocks_; }
    int Purchases() const { return purchases_; }

private:
    void Note(const std::string& what);
    void LevelUp();
    void Unlock();
    void CollectRewards();
    void BuySectionObjects();
    void BuyUpgrades();
    // One step of a burst of level-ups and upgrade purchases made by clicking; false once the burst
    // has nothing left to do.
    bool ClickNext();
    void EndBurst();
    bool ClickLevelUp();
    bool ClickDeskUpgrade(Upgrades::IUpgrade& upgrade, const std::string& what,
                          Market::CashDesks::CashDesk& desk);
    template <class T> T* FindView() const;

    // An affordable upgrade level below its max, and the desk it belongs to (null for a section's).
    struct Candidate {
        Upgrades::IUpgrade* upgrade = nullptr;
        std::string what;
        Market::CashDesks::CashDesk* desk = nullptr;
    };
    Candidate CheapestUpgrade() const;
    bool BuyDirectly(const Candidate& candidate);
    void LevelUpOnce();

    enum class BurstStage { LevelUps, Upgrades };
    static constexpr int MaxPurchasesPerDecision = 50;

    Engine::World& world_;
    std::ostream& timeline_;
    double nextDecision_ = 0;
    int levelUps_ = 0;
    int unlocks_ = 0;
    int purchases_ = 0;
    InterfaceClicker clicker_{world_};
    bool clicksThroughInterface_ = false;
    bool clickBurst_ = false;
    // A click that did not do what it should: the rest of the burst acts directly.
    bool interfaceFailed_ = false;
    BurstStage burstStage_ = BurstStage::LevelUps;
    int burstActions_ = 0;
    int interfaceClicks_ = 0;
};

} // namespace Larkspur::App

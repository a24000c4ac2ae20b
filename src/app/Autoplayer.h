// A sensible player for headless runs. Once a second of play it does what a player would do with
// the panels, through the same operations they use: levels up (with the plain reward) when it can,
// unlocks the cash desks and sections the level allows, takes the offline reward, popup boosters
// and product rewards when offered, buys section objects and then the cheapest affordable upgrade
// levels. Each level-up, unlock and purchase goes to the timeline with the play time it happened.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Engine {
class World;
}

namespace Larkspur::App {

class Autoplayer {
public:
    Autoplayer(Engine::World& world, std::ostream& timeline) : world_(world), timeline_(timeline) {}

    // Called every frame; acts once per second of play.
    void Update();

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

    Engine::World& world_;
    std::ostream& timeline_;
    double nextDecision_ = 0;
    int levelUps_ = 0;
    int unlocks_ = 0;
    int purchases_ = 0;
};

} // namespace Larkspur::App

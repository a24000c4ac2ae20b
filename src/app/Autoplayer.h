// A sensible player that plays with the pointer. Once a second of play it decides what a player
// would do and does it by clicking the interface through the event system, a click at a time (two
// frames each): it collects the offline reward and takes the free popup boosters and product rewards
// when their buttons are offered, takes level-ups (the plain reward) from the level view the HUD's
// level button opens, unlocks the cash desks and sections the level allows with the unlock panels
// over them, buys section objects with the buttons over them, and then buys the cheapest affordable
// upgrade levels in the cash-desk view that the button over a desk opens (the desk's upgrades and
// those of the section in view). To reach a button in the market it moves the camera in front of
// the section, as a player scrolls there, and puts it back when the decision is done.
//
// It never changes money, levels or unlock states itself: what it cannot click (no interface, a
// button covered or off the screen) it leaves for the next decision. Each level-up, unlock and
// purchase that its click brought about goes to the timeline with the play time it happened.
#pragma once

#include "app/InterfaceClicker.h"
#include "engine/core/Object.h"

#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <map>
#include <string>
#include <typeindex>
#include <utility>

namespace Engine {
class Component;
class SceneObject;
class World;
namespace UI {
class Button;
}
} // namespace Engine
namespace Larkspur::Upgrades {
class IUpgrade;
}
namespace Larkspur::Market {
class IMarketSection;
class MarketSection;
namespace CashDesks {
class CashDesk;
}
} // namespace Larkspur::Market

namespace Larkspur::App {

class Autoplayer {
public:
    Autoplayer(Engine::World& world, std::ostream& timeline) : world_(world), timeline_(timeline) {}

    // Called every frame, after World::Step.
    void Update();

    int InterfaceClicks() const { return interfaceClicks_; }
    // Clicks that did not do what they were meant to (a button that moved away, say).
    int MissedClicks() const { return missedClicks_; }
    int LevelUps() const { return levelUps_; }
    int Unlocks() const { return unlocks_; }
    int Purchases() const { return purchases_; }

private:
    enum class Stage { Rewards, LevelUps, Unlocks, SectionObjects, Upgrades, Done };

    // The next click (or camera move) of the decision in hand; false when the decision is done.
    bool Act();
    bool ActOnRewards();
    bool ActOnLevelUps();
    bool ActOnUnlocks();
    bool ActOnSectionObjects();
    bool ActOnUpgrades();
    void EndDecision();

    // Clicks the button; the check runs in the frame after the release and says whether the click
    // did what it was meant to. False when the click could not start.
    bool Click(const Engine::UI::Button* button, std::function<bool()> check);
    // Clicks a button of a world canvas: when it cannot be clicked where the camera stands, moves
    // the camera in front of it (unless it was moved there already) and tries again once the move
    // has settled. The camera stays on its rail, as a drag leaves it, unless pastRailEnds lets it
    // be held beyond (a locked section). False when neither works.
    bool ClickInMarket(const Engine::UI::Button* button, std::function<bool()> check,
                       bool pastRailEnds = false);
    // Moves the camera in front of a point, or of a section; false when it was moved there for the
    // same target in this decision already.
    bool MoveCameraTo(const void* target, const glm::vec3& point, bool pastRailEnds = false);
    bool MoveCameraTo(const Market::IMarketSection& section);
    void RememberCamera();
    void RestoreCamera();
    void Note(const std::string& what);

    // A view of type T in the view manager's hierarchy, made from its template when needed; null
    // when the scene has no view manager or it does not know T.
    template <class T> T* FindView() const;
    template <class T> T* ActiveView() const;
    // The first T in the interface the HUD stands in (inactive ones included).
    template <class T> T* InInterface() const;
    // The first T under root (inactive ones included), remembered: the views and presenters live as
    // long as the interface, and looking them up in the whole hierarchy at every decision was much
    // of the autoplayer's own time. Searched again once the one found is gone.
    template <class T> T* Kept(const Engine::SceneObject& root) const;
    void HideOpenViews();

    // An affordable upgrade level below its max, with the section or desk it belongs to.
    struct Candidate {
        Upgrades::IUpgrade* upgrade = nullptr;
        std::string what;
        Market::IMarketSection* section = nullptr;
        Market::CashDesks::CashDesk* desk = nullptr;
    };
    Candidate CheapestUpgrade() const;
    bool BuyUpgrade(const Candidate& candidate);

    static constexpr int MaxPurchasesPerDecision = 50;
    // Frames a camera move is given before its section's buttons are clicked.
    static constexpr int CameraSettleFrames = 2;

    Engine::World& world_;
    std::ostream& timeline_;
    InterfaceClicker clicker_{world_};
    std::function<bool()> check_;
    double nextDecision_ = 0;
    bool deciding_ = false;
    Stage stage_ = Stage::Done;
    // What failed in this decision is not tried again until the next one.
    bool stageFailed_ = false;
    int purchasesThisDecision_ = 0;
    int waitFrames_ = 0;
    const void* cameraTarget_ = nullptr;
    bool cameraMoved_ = false;
    bool cameraWasHeld_ = false;
    glm::vec3 cameraPosition_{0, 0, 0};
    mutable std::map<std::pair<std::type_index, const Engine::SceneObject*>, Engine::Ref<Engine::Component>>
        kept_;
    float cameraRailPosition_ = 0;

    int interfaceClicks_ = 0;
    int missedClicks_ = 0;
    int levelUps_ = 0;
    int unlocks_ = 0;
    int purchases_ = 0;
};

} // namespace Larkspur::App

// CashDesk: where customers pay. It keeps an ordered queue of clients, tells each where to stand,
// serves the head of the queue over several frames, pays the sale into the player's resources and
// announces it through ServiceFinished.
//
// Set-up: the section component calls Initialize once, when the section is created; before that
// the desk is locked and serves nobody. A desk without a CashQueue (a content error, logged at
// Initialize) offers no slots (MaxClientsCount 0) and serves nobody.
//
// Every frame the desk drops destroyed clients, re-sorts the queue by squared distance to the first
// position (differences below 1 compare equal; a stable insertion sort keeps their order, so the
// frame allocates nothing), and starts the service routine when the head client stands within 0.1
// (horizontally) of the first position. A client that has not yet stood in the line (come within
// half a slot of its own slot) never overtakes one that has: a client walking to the end of the
// line may pass nearer the head than those waiting in it (coming round the counter from the far
// side), and sorted by distance alone it would go before them, again and again, so that at a busy
// desk a client in the line was passed over for good. Every other pair keeps the distance order.
// The routine advances ServiceProgress by
//     frame time / serviceTime × desk speed × speed booster × elite speed factor
// and, once complete, pays
//     (base price × section price multiplier × product multiplier + elite earnings × desk earnings)
//     × section earnings × section-object multiplier × earnings booster
// through PlayerResources::EarnMoney, raises ServiceFinished(desk, earned) and calls the client's
// OnCashServiceFinished. The elite speed factor is fixed when a service starts, the elite earnings
// factor is read when it ends.
//
// Hooks may rely on: OnCashServiceStarted is called in the frame the service starts, before the
// first progress; OnCashServiceFinished after the payment and ServiceFinished, with the client
// already out of the queue. A client without a product (GetProduct() null) pays nothing: a warning
// names the desk and its section, ServiceFinished is not raised, OnCashServiceFinished still is.
// A served client that is destroyed mid-service ends the service without payment or calls.
// Disabling the desk stops a running service; its client stays first in the queue and is served
// again from the start once the desk is enabled.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "game/market/cashdesks/CashDeskData.h"
#include "game/market/cashdesks/CashDeskUpgrades.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/cashdesks/ICashDeskClient.h"
#include "game/market/unlocking/IUnlockableSectionObject.h"
#include "game/market/unlocking/UnlockUpgradeData.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Larkspur::Economy {
class PlayerResources;
namespace Boosters {
class BoosterService;
}
} // namespace Larkspur::Economy

namespace Larkspur::Market {
class IMarketSection;
class SectionObjectsService;
} // namespace Larkspur::Market

namespace Engine {
class Transform;
}

namespace Larkspur::Market::CashDesks {

class CashDesk : public Engine::Component, public Unlocking::IUnlockableSectionObject {
public:
    static void Describe(Engine::Content::TypeDescription<CashDesk>& d);

    // Room reserved for clients at construction, so that ordinary queues never reallocate.
    static constexpr std::size_t InitialClientsCapacity = 5;
    // Horizontal distance from the first position below which the head client is served.
    static constexpr float ServiceStartDistance = 0.1f;
    // A client within this many slot spacings of its own slot stands in the line.
    static constexpr float JoinLineSlots = 0.5f;

    // Where the cashier stands; served clients turn toward it.
    Engine::Ref<Engine::SceneObject> cashierLocator;
    // Queue geometry and capacity (required).
    Engine::Ref<CashQueue> cashQueue;
    // Seconds of one service at speed factor 1.
    float serviceTime = 5;

    CashDesk();

    // Builds the upgrades and the unlock state and takes the services and the section above.
    void Initialize(std::shared_ptr<CashDeskData> cashDeskData);

    // Appends the client and re-sorts the queue. Checks neither capacity nor the unlock state (the
    // section offers only unlocked desks with a free slot). Registering a queued client again is
    // ignored.
    void RegisterCustomer(ICashDeskClient& client);
    // The client's index in the queue (0 is the head), or -1 when it is not registered.
    int GetIndexInQueue(const ICashDeskClient& client) const;
    // Where the client should stand: the queue position of its index (index -1 gives the spot one
    // slot ahead of the first position).
    glm::vec3 GetPositionInQueue(const ICashDeskClient& client) const;

    // Sets the unlock upgrade to its max level; nothing else (no guard, no event).
    void Unlock() override;
    const Unlocking::UnlockSettings& GetUnlockSettings() const override { return unlockSettings; }
    const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const override {
        return unlockState.Unlocked();
    }

    // Raised after each payment with the amount the player's resources actually added.
    Engine::Event<CashDesk&, double> ServiceFinished;

    // Progress of the current (or last) service, in [0, 1].
    float ServiceProgress() const { return serviceProgress; }
    // True while both desk upgrades are at their max level.
    const Engine::IReadOnlyReactiveProperty<bool>& IsFullyUpgraded() const { return isFullyUpgraded; }
    // Valid after Initialize.
    const CashDeskUpgrades& Upgrades() const { return *upgrades; }
    bool IsInitialized() const { return upgrades != nullptr; }
    // The cashier locator's transform, or null when it is not set.
    Engine::Transform* CashierLocator() const;
    int ClientsCount() const { return static_cast<int>(clients.size()); }
    // The queue's slots; 0 without a queue, so such a desk is never chosen.
    int MaxClientsCount() const;
    bool IsServiceInProgress() const { return servicedClient != nullptr; }
    // The client being served, or null.
    ICashDeskClient* ServicedClient() const { return servicedClient; }
    // The section above the desk, or null before Initialize.
    IMarketSection* MarketSection() const { return marketSection; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct QueueEntry {
        ICashDeskClient* client = nullptr;
        // The client's life token when it is an engine object, so a destroyed one is never touched.
        std::weak_ptr<char> lifeToken;
        bool watchesToken = false;
        // The client has come within half a slot of its own slot once: it stands in the line.
        bool inLine = false;
    };

    static bool IsAlive(const QueueEntry& entry);
    void RefreshQueueOrder();
    void UncrossNeighbours(const glm::vec3& first);
    bool IsAtFirstPosition(const ICashDeskClient& client) const;
    Engine::Routine ServeClient(QueueEntry entry);
    void FinishService(ICashDeskClient& client);
    double ComputeSaleAmount(const Products::IProduct& product, float eliteEarningsFactor) const;
    void RemoveClient(const ICashDeskClient& client);
    void ResetService();

    std::vector<QueueEntry> clients;
    IMarketSection* marketSection = nullptr;
    ICashDeskClient* servicedClient = nullptr;
    Engine::RoutineHandle serviceRoutine;
    SectionObjectsService* sectionObjectsService = nullptr;
    Economy::PlayerResources* resources = nullptr;
    Economy::Boosters::BoosterService* boosterService = nullptr;
    std::shared_ptr<CashDeskData> data;
    Unlocking::UnlockState unlockState;
    Unlocking::UnlockSettings unlockSettings;
    std::unique_ptr<CashDeskUpgrades> upgrades;
    Engine::ReactiveProperty<bool> isFullyUpgraded{false};
    Engine::Subscription fullyUpgradedSubscription;
    float serviceProgress = 0;
    bool finishingService = false;
};

} // namespace Larkspur::Market::CashDesks

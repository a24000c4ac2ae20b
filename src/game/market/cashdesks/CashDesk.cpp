#include "game/market/cashdesks/CashDesk.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/foundation/GlobalParameters.h"
#include "game/market/IMarketSection.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/products/IProduct.h"
#include "game/upgrades/UpgradeService.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::Market::CashDesks {
namespace {

using Economy::Boosters::BoosterPropertyType;
using Upgrades::UpgradeExtensions;

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

} // namespace

CashDesk::CashDesk() {
    clients.reserve(InitialClientsCapacity);
}

void CashDesk::Initialize(std::shared_ptr<CashDeskData> cashDeskData) {
    if (!cashDeskData) {
        Engine::LogError("Cash desk " + Name() + " was initialized without data", this);
        return;
    }
    data = std::move(cashDeskData);
    Upgrades::UpgradeService& upgradeService = *Upgrades::UpgradeService::GetInstance();
    auto earnings = upgradeService.GetUpgrade(data->EarningsUpgrade());
    auto speed = upgradeService.GetUpgrade(data->SpeedUpgrade());
    if (!earnings || !speed) {
        Engine::LogError("Cash desk data " + data->Id() + " lacks an upgrade definition", this);
        return;
    }
    upgrades = std::make_unique<CashDeskUpgrades>(std::move(earnings), std::move(speed));

    resources = Economy::PlayerResources::GetInstance();
    boosterService = Economy::Boosters::BoosterService::GetInstance();
    sectionObjectsService = SectionObjectsService::GetInstance();
    marketSection = GetComponentInParent<IMarketSection>(true);
    if (!marketSection) {
        Engine::LogError("Cash desk " + Name() + " has no market section above it", this);
    }
    if (!cashQueue) {
        Engine::LogError("Cash desk " + Name() + " has no cash queue", this);
    }

    unlockState.Initialize(data->Id(), data->IsUnlockedAutomatically());
    unlockSettings = data->UnlockSettings();

    auto isMaxLevel = [](Upgrades::IUpgrade& upgrade) {
        return Engine::Select(Engine::AsObservable<int>(upgrade.Level()),
                              [&upgrade](const int&) { return UpgradeExtensions::IsMaxLevel(upgrade); });
    };
    fullyUpgradedSubscription =
        Engine::CombineLatestAllTrue(
            {isMaxLevel(upgrades->EarningsUpgrade()), isMaxLevel(upgrades->SpeedUpgrade())})
            ->Subscribe([this](const bool& value) { isFullyUpgraded.SetValue(value); });
}

void CashDesk::RegisterCustomer(ICashDeskClient& client) {
    if (GetIndexInQueue(client) >= 0) {
        return;
    }
    QueueEntry entry;
    entry.client = &client;
    if (const auto* object = dynamic_cast<const Engine::Object*>(&client)) {
        entry.lifeToken = Engine::Ref<const Engine::Object>(object).Token();
        entry.watchesToken = true;
    }
    clients.push_back(std::move(entry));
    RefreshQueueOrder();
}

int CashDesk::GetIndexInQueue(const ICashDeskClient& client) const {
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (clients[i].client == &client) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

glm::vec3 CashDesk::GetPositionInQueue(const ICashDeskClient& client) const {
    if (!cashQueue) {
        return GetTransform().Position();
    }
    return cashQueue->GetPositionForIndexInQueue(GetIndexInQueue(client));
}

void CashDesk::Unlock() {
    unlockState.Unlock();
}

Engine::Transform* CashDesk::CashierLocator() const {
    Engine::SceneObject* locator = cashierLocator.Get();
    return locator ? &locator->GetTransform() : nullptr;
}

int CashDesk::MaxClientsCount() const {
    return cashQueue ? cashQueue->QueueSlots() : 0;
}

void CashDesk::Update() {
    if (!upgrades || !cashQueue) {
        return;
    }
    RefreshQueueOrder();
    if (servicedClient || clients.empty()) {
        return;
    }
    if (IsAtFirstPosition(*clients.front().client)) {
        serviceRoutine = StartRoutine(ServeClient(clients.front()));
    }
}

void CashDesk::OnDisable() {
    // A handler of the finished service may disable the desk; that service is ending anyway.
    if (servicedClient && !finishingService) {
        StopRoutine(serviceRoutine);
        ResetService();
    }
}

bool CashDesk::IsAlive(const QueueEntry& entry) {
    if (entry.watchesToken && entry.lifeToken.expired()) {
        return false;
    }
    return entry.client->IsAlive();
}

void CashDesk::RefreshQueueOrder() {
    for (std::size_t i = clients.size(); i-- > 0;) {
        if (!IsAlive(clients[i])) {
            clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (clients.size() < 2 || !cashQueue) {
        return;
    }
    const float joinDistance = cashQueue->distanceBetweenSlots * JoinLineSlots;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        QueueEntry& entry = clients[i];
        if (!entry.inLine) {
            const glm::vec3 slot = cashQueue->GetPositionForIndexInQueue(static_cast<int>(i));
            glm::vec3 offset = entry.client->Position() - slot;
            offset.y = 0;
            entry.inLine = glm::dot(offset, offset) < joinDistance * joinDistance;
        }
    }
    // Insertion sort: stable and allocation-free on a queue of a handful of clients. A client still
    // walking to the line never overtakes one standing in it; otherwise the difference of squared
    // distances is truncated toward zero, so clients less than 1 apart in squared distance compare
    // equal and keep their order.
    const glm::vec3 first = cashQueue->FirstPosition();
    for (std::size_t i = 1; i < clients.size(); ++i) {
        QueueEntry moving = std::move(clients[i]);
        const float movingDistance = SquaredDistance(moving.client->Position(), first);
        std::size_t j = i;
        while (j > 0) {
            const QueueEntry& other = clients[j - 1];
            if ((other.inLine && !moving.inLine) ||
                static_cast<int>(movingDistance - SquaredDistance(other.client->Position(), first)) >= 0) {
                break;
            }
            clients[j] = std::move(clients[j - 1]);
            --j;
        }
        clients[j] = std::move(moving);
    }
    UncrossNeighbours(first);
}

void CashDesk::UncrossNeighbours(const glm::vec3& first) {
    // The tie rule keeps two clients near the head in their old order even when the one behind
    // has stepped past the other; each then heads for the slot the other stands on, and as they
    // are closer than a slot apart they push against each other for good. Such a pair trades
    // slots: only when the client behind is strictly nearer the head, each is nearer the other's
    // slot than its own, and they are within a slot's spacing. The trade cannot undo itself, since
    // the pair is then in distance order, which the sort keeps; the client being served keeps its
    // place. A client still walking to the line that blocks one in it this way stands in the line
    // itself: both count as in the line from then on, so that the sort keeps the trade.
    const float spacing = cashQueue->distanceBetweenSlots;
    for (std::size_t i = 0; i + 1 < clients.size(); ++i) {
        if (clients[i].client == servicedClient) {
            continue;
        }
        const glm::vec3 ahead = clients[i].client->Position();
        const glm::vec3 behind = clients[i + 1].client->Position();
        if (SquaredDistance(behind, first) >= SquaredDistance(ahead, first) ||
            SquaredDistance(ahead, behind) >= spacing * spacing) {
            continue;
        }
        const int slot = static_cast<int>(i);
        const glm::vec3 slotAhead = cashQueue->GetPositionForIndexInQueue(slot);
        const glm::vec3 slotBehind = cashQueue->GetPositionForIndexInQueue(slot + 1);
        if (SquaredDistance(ahead, slotBehind) < SquaredDistance(ahead, slotAhead) &&
            SquaredDistance(behind, slotAhead) < SquaredDistance(behind, slotBehind)) {
            std::swap(clients[i], clients[i + 1]);
            clients[i].inLine = true;
            clients[i + 1].inLine = true;
        }
    }
}

bool CashDesk::IsAtFirstPosition(const ICashDeskClient& client) const {
    const glm::vec3 position = client.Position();
    const glm::vec3 first = cashQueue->FirstPosition();
    const glm::vec3 level(first.x, position.y, first.z);
    return glm::distance(position, level) < ServiceStartDistance;
}

Engine::Routine CashDesk::ServeClient(QueueEntry entry) {
    ICashDeskClient& client = *entry.client;
    servicedClient = &client;
    client.OnCashServiceStarted(*this);
    serviceProgress = 0;
    const float eliteSpeedFactor =
        isFullyUpgraded.Value() ? GlobalParameters::GetInstance()->Parameters().EliteCashierSpeedMultiplier()
                                : 1.0f;

    while (serviceProgress < 1) {
        if (!IsAlive(entry)) {
            // The client was destroyed while being served: nobody to charge or to tell.
            ResetService();
            co_return;
        }
        const float speedValue = static_cast<float>(upgrades->SpeedUpgrade().Value());
        const float speedBooster =
            boosterService ? boosterService->GetMultiplierForPropertyType(BoosterPropertyType::Speed) : 1.0f;
        const float step =
            GetWorld().GetTime().DeltaTime() / serviceTime * speedValue * speedBooster * eliteSpeedFactor;
        serviceProgress = std::clamp(serviceProgress + step, 0.0f, 1.0f);
        co_await Engine::WaitForNextFrame{};
    }
    if (!IsAlive(entry)) {
        ResetService();
        co_return;
    }
    FinishService(client);
}

void CashDesk::FinishService(ICashDeskClient& client) {
    finishingService = true;
    RemoveClient(client);
    const float eliteEarningsFactor =
        isFullyUpgraded.Value()
            ? GlobalParameters::GetInstance()->Parameters().EliteCashierEarningsMultiplier()
            : 1.0f;
    Products::IProduct* product = client.GetProduct();
    if (product) {
        const double earned = resources->EarnMoney(ComputeSaleAmount(*product, eliteEarningsFactor));
        ServiceFinished.Raise(*this, earned);
    } else {
        Engine::LogWarning("Cash desk " + Name() + " of section " +
                               (marketSection ? marketSection->SectionId() : std::string("(none)")) +
                               " served a client without a product; nothing was paid",
                           this);
    }
    client.OnCashServiceFinished(*this);
    servicedClient = nullptr;
    serviceRoutine = {};
    finishingService = false;
}

double CashDesk::ComputeSaleAmount(const Products::IProduct& product, float eliteEarningsFactor) const {
    const double basePrice = GlobalParameters::GetInstance()->Parameters().BaseProductPrice();
    const double sectionPriceMultiplier = marketSection ? marketSection->PriceMultiplier().Value() : 1.0;
    const double sectionEarnings = marketSection ? marketSection->Upgrades().EarningUpgrade().Value() : 1.0;
    const double deskEarnings = upgrades->EarningsUpgrade().Value();
    const double objectsMultiplier =
        sectionObjectsService ? sectionObjectsService->GetEarningsMultiplier() : 1.0;
    const double earningsBooster =
        boosterService ? boosterService->GetMultiplierForPropertyType(BoosterPropertyType::Earnings) : 1.0;
    return (basePrice * sectionPriceMultiplier * product.BaseValueMultiplier() +
            static_cast<double>(eliteEarningsFactor) * deskEarnings) *
           sectionEarnings * objectsMultiplier * earningsBooster;
}

void CashDesk::RemoveClient(const ICashDeskClient& client) {
    const int index = GetIndexInQueue(client);
    if (index >= 0) {
        clients.erase(clients.begin() + index);
    }
}

void CashDesk::ResetService() {
    servicedClient = nullptr;
    serviceRoutine = {};
    serviceProgress = 0;
}

void CashDesk::Describe(Engine::Content::TypeDescription<CashDesk>& d) {
    d.Field("cashierLocator", &CashDesk::cashierLocator);
    d.Field("cashQueue", &CashDesk::cashQueue).Required();
    d.Field("serviceTime", &CashDesk::serviceTime);
    d.Action("Unlock", &CashDesk::Unlock);
}

} // namespace Larkspur::Market::CashDesks

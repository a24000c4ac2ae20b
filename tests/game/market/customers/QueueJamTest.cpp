// Two clients walking on the real navigation mesh into a desk's queue from crossed places: the one
// registered first stands behind the other, both less than a metre from the head, where the
// queue's tie rule keeps their order. Each heads for its queue slot every frame, as a queued
// customer does.
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/ICashDeskClient.h"
#include "game/market/customers/CustomerTestMarket.h"

#include <gtest/gtest.h>

namespace Larkspur::Market::Customers {
namespace {

using Testing::CustomerTestMarket;
using Testing::MarketOptions;

class WalkingClient : public Engine::Component, public CashDesks::ICashDeskClient {
public:
    CashDesks::CashDesk* desk = nullptr;
    Products::IProduct* product = nullptr;
    int served = 0;

    glm::vec3 Position() const override { return GetTransform().Position(); }
    Products::IProduct* GetProduct() override { return product; }
    void OnCashServiceStarted(CashDesks::CashDesk&) override {}
    void OnCashServiceFinished(CashDesks::CashDesk&) override {
        ++served;
        desk = nullptr;
        GetSceneObject().GetComponent<Engine::NavMeshAgent>()->SetDestination(
            CustomerTestMarket::SectionExit);
    }
    bool IsAlive() const override { return true; }

protected:
    void Update() override {
        if (desk) {
            GetSceneObject().GetComponent<Engine::NavMeshAgent>()->SetDestination(
                desk->GetPositionInQueue(*this));
        }
    }
};

TEST(QueueJam, ClientsCrossedNearTheHeadAreBothServed) {
    MarketOptions options;
    options.queueSlots = 3;
    CustomerTestMarket market(options);
    CashDesks::CashDesk& desk = *market.desks.at(0);
    // The queue's head is at (0, 0, 5) and its second slot at (0, 0, 4).
    const glm::vec3 places[] = {{0, 0, 4.1f}, {0, 0, 4.7f}};
    WalkingClient* clients[2] = {};
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject& object = market.World().CreateObject("Client", &market.SectionObject());
        object.GetTransform().SetPosition(places[i]);
        object.AddComponent<Engine::NavMeshAgent>().SetSpeed(3.5f);
        clients[i] = &object.AddComponent<WalkingClient>();
        clients[i]->product = market.SectionProducts().at(0);
    }
    market.Step();
    for (WalkingClient* client : clients) {
        client->desk = &desk;
        desk.RegisterCustomer(*client);
    }

    const int frames = market.StepUntil([&] { return clients[0]->served + clients[1]->served == 2; },
                                        20 * Testing::kFramesPerSecond);
    EXPECT_GT(frames, 0) << "the two clients pushed against each other and were never both served";
    EXPECT_EQ(clients[0]->served, 1);
    EXPECT_EQ(clients[1]->served, 1);
}

} // namespace
} // namespace Larkspur::Market::Customers

// Counts what the market did during a headless run, for its summary: customers spawned, served
// and resigned, sales and the money they brought.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <iosfwd>
#include <vector>

namespace Engine {
class World;
}

namespace Larkspur::Market::Customers {
class Customer;
}

namespace Larkspur::App {

class MarketTally {
public:
    // Watches every cash desk and customer spawner of the loaded scene.
    explicit MarketTally(Engine::World& world);
    void Print(std::ostream& out) const;

    long Spawned() const { return spawned_; }
    long Served() const { return served_; }
    long Resigned() const { return resigned_; }
    double SalesMoney() const { return salesMoney_; }

private:
    void Watch(Market::Customers::Customer& customer);

    std::vector<Engine::Subscription> subscriptions_;
    // Customers alive with their resignation watch; pruned of the gone ones as it grows.
    std::vector<std::pair<Engine::Ref<Market::Customers::Customer>, Engine::Subscription>> customers_;
    long spawned_ = 0;
    long served_ = 0;
    long resigned_ = 0;
    double salesMoney_ = 0;
};

} // namespace Larkspur::App

/*
 * Keeps running totals from events instead of polling the scene. The constructor subscribes to the
 * desks and spawners it finds at that moment, and each customer spawned later is watched for
 * resigning. The callbacks hold this object's address, so it must not move while its subscriptions
 * live.
 */
#include "app/MarketTally.h"

#include "app/PlainText.h"
#include "engine/World.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSpawner.h"

#include <fmt/format.h>
#include <ostream>

namespace Larkspur::App {

MarketTally::MarketTally(Engine::World& world) {
    for (Market::CashDesks::CashDesk* desk : world.FindObjectsOfType<Market::CashDesks::CashDesk>(true)) {
        subscriptions_.push_back(
            desk->ServiceFinished.Subscribe([this](Market::CashDesks::CashDesk&, double earned) {
                ++served_;
                salesMoney_ += earned;
            }));
    }
    for (auto* spawner : world.FindObjectsOfType<Market::Customers::CustomerSpawner>(true)) {
        subscriptions_.push_back(
            spawner->CustomerSpawned.Subscribe([this](Market::Customers::Customer& customer) {
                ++spawned_;
                Watch(customer);
            }));
    }
}

void MarketTally::Watch(Market::Customers::Customer& customer) {
    // Below 512 entries nothing is pruned; from there on each new customer first sweeps out those
    // that are gone. Customers still alive stay, so the list can grow past 512.
    if (customers_.size() >= 512) {
        std::erase_if(customers_, [](const auto& entry) { return !entry.first; });
    }
    customers_.emplace_back(&customer, customer.Resigned.Subscribe([this] { ++resigned_; }));
}

void MarketTally::Print(std::ostream& out) const {
    out << fmt::format("  customers: {} spawned, {} served, {} resigned\n", spawned_, served_, resigned_);
    out << fmt::format("  sales:     {} for {}\n", served_, PlainMoney(salesMoney_));
}

} // namespace Larkspur::App

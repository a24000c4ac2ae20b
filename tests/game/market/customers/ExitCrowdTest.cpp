// Customers that leave by the same exit point at the same moment, on the real navigation mesh: they
// cannot all stand on the point, and each is held off it by the others. Every one of them must still
// leave, and a customer alone at an exit walks right up to it first.
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/market/customers/CustomerTestMarket.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur::Market::Customers {
namespace {

using Testing::CustomerTestMarket;
using Testing::HorizontalDistance;
using Testing::kFramesPerSecond;
using Testing::MarketOptions;

struct ExitCase {
    const char* name;
    int customers;
    // Gave up waiting for a desk (resignation exit) rather than served (section exit).
    bool resigned;
};

void PrintTo(const ExitCase& row, std::ostream* os) {
    *os << row.name;
}

class ExitCrowd : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCrowd, EveryCustomerLeavingByOnePointAtOnceLeaves) {
    const ExitCase& row = GetParam();
    MarketOptions options = Testing::EatingMarket();
    options.desksUnlocked = false;
    CustomerTestMarket market(options);
    // A block of customers 0.8 m apart, six to a row, that all turn to the exit in the same frame.
    std::vector<Engine::Ref<Customer>> customers;
    for (int i = 0; i < row.customers; ++i) {
        const glm::vec3 place(-8.0f + 0.8f * static_cast<float>(i % 6), 0,
                              -4.0f + 0.8f * static_cast<float>(i / 6));
        Customer& customer = market.AddCustomer(place);
        customers.emplace_back(&customer);
    }
    market.Step();
    for (const Engine::Ref<Customer>& ref : customers) {
        Customer& customer = *ref.Get();
        if (row.resigned) {
            customer.OnResign();
        } else {
            customer.SetBehavior(customer.behaviors.ExitingBehavior());
        }
    }
    const glm::vec3 exit =
        row.resigned ? CustomerTestMarket::ResignationExit : CustomerTestMarket::SectionExit;
    std::vector<glm::vec3> last(customers.size());
    const int frames = market.StepUntil(
        [&] {
            bool anyLeft = false;
            for (std::size_t i = 0; i < customers.size(); ++i) {
                if (const Customer* customer = customers[i].Get()) {
                    last[i] = customer->GetTransform().Position();
                    anyLeft = true;
                }
            }
            return !anyLeft;
        },
        40 * kFramesPerSecond);
    int stillThere = 0;
    for (const Engine::Ref<Customer>& ref : customers) {
        stillThere += ref.Get() ? 1 : 0;
    }
    EXPECT_GT(frames, 0) << stillThere << " of " << row.customers << " customers circle the exit for good";
    if (row.customers == 1) {
        EXPECT_LT(HorizontalDistance(last[0], exit), 0.15f) << "a customer alone leaves on arrival";
    }
    for (std::size_t i = 0; i < last.size(); ++i) {
        EXPECT_LT(HorizontalDistance(last[i], exit), 1.3f) << "customer " << i << " left away from the exit";
    }
}

INSTANTIATE_TEST_SUITE_P(OnePoint, ExitCrowd,
                         ::testing::Values(ExitCase{"OneServed", 1, false}, ExitCase{"OneResigned", 1, true},
                                           ExitCase{"TwelveResigned", 12, true},
                                           ExitCase{"TwentyServed", 20, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace Larkspur::Market::Customers

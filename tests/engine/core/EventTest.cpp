/*
 * Pins down the lifetime and ordering rules of event subscriptions and of the reactive streams
 * that start from a current value. A subscription lasts as long as its handle, so the tests keep
 * handles in named variables even where the variable is not used again. Callbacks record what they
 * receive, and the recorded sequence is compared as a whole.
 */
#include "engine/core/Event.h"

#include "engine/core/ReactiveProperty.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(EventTest, RaisesInSubscriptionOrderAndSurvivesUnsubscribeDuringRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first callback, which captures it by reference and disposes it while the
    // event is being raised.
    Subscription second;
    auto first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Dispose();
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    auto third = event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    event.Raise(1);
    event.Raise(2);
    // "second 1" is absent: a handler removed mid-raise is skipped in that same raise, and the
    // third still runs. The second raise disposes the handle again, which must do nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "first 2", "third 2"}));
}

TEST(EventTest, SubscriptionEndsWhenHandleDies) {
    Event<> event;
    int calls = 0;
    {
        auto subscription = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, HandleMayOutliveEvent) {
    Subscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
    }
    // The event is already destroyed, so disposing must not reach into it.
    subscription.Dispose();
}

TEST(ReactivePropertyTest, GivesCurrentValueThenDistinctChanges) {
    ReactiveProperty<int> level(1);
    std::vector<int> seen;
    auto s = level.Subscribe([&](const int& v) { seen.push_back(v); });
    level.SetValue(1);
    level.SetValue(2);
    level.SetValueAndForceNotify(2);
    // Subscribing delivers 1 at once, setting an equal 1 is silent, and the forced call repeats 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST(ReactivePropertyTest, DerivedStreams) {
    ReactiveProperty<double> money(0);
    ReactiveProperty<bool> unlocked(false);
    auto affordable = Select(AsObservable<double>(money), [](const double& m) { return m >= 100; });
    auto canBuy = CombineLatestAllTrue({affordable, AsObservable<bool>(unlocked)});
    std::vector<bool> seen;
    auto s = canBuy->Subscribe([&](const bool& v) { seen.push_back(v); });
    money.SetValue(150);
    unlocked.SetValue(true);
    money.SetValue(50);
    // The combined stream repeats equal results: raising money to 150 while still locked emits the
    // second false.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));

    std::vector<double> big;
    auto t = Where(AsObservable<double>(money), [](const double& m) {
                 return m > 100;
             })->Subscribe([&](const double& m) { big.push_back(m); });
    money.SetValue(500);
    money.SetValue(20);
    // The filter applies to the value delivered on subscribing too, so the current 50 is not
    // recorded.
    EXPECT_EQ(big, (std::vector<double>{500}));
}

} // namespace

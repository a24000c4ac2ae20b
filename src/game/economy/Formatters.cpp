#include "game/economy/Formatters.h"

#include "game/economy/AliasNumberFormatter.h"
#include "game/economy/LimitedNumberFormatter.h"

#include <memory>

namespace Larkspur::Economy {

namespace {

constexpr double kStartAliasingAt = 10000.0;

} // namespace

const INumberFormatter& Formatters::NumberFormatter() {
    static const LimitedNumberFormatter formatter(std::make_shared<const AliasNumberFormatter>(),
                                                  kStartAliasingAt);
    return formatter;
}

} // namespace Larkspur::Economy

// Questions about a cash desk that the upgrade panels poll.
#pragma once

namespace Larkspur::Economy {
class PlayerResources;
}

namespace Larkspur::Market::CashDesks {

class CashDesk;

class CashDeskExtensions {
public:
    // True when the earnings upgrade is below its max level and affordable, or else the speed
    // upgrade is; false for a desk that is not initialized.
    static bool CanPurchaseAnyUpgrade(const CashDesk& cashDesk,
                                      const Economy::PlayerResources& playerResources);
};

} // namespace Larkspur::Market::CashDesks

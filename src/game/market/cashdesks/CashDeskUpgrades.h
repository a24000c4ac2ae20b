// A cash desk's two upgrades. The earnings upgrade's value is a money amount added to the product
// price of each sale; the speed upgrade's value multiplies the service speed.
#pragma once

#include "game/upgrades/IUpgrade.h"

#include <memory>

namespace Larkspur::Market::CashDesks {

class CashDeskUpgrades {
public:
    CashDeskUpgrades(std::shared_ptr<Upgrades::IUpgrade> earningsUpgrade,
                     std::shared_ptr<Upgrades::IUpgrade> speedUpgrade)
        : earningsUpgrade_(std::move(earningsUpgrade)), speedUpgrade_(std::move(speedUpgrade)) {}

    Upgrades::IUpgrade& EarningsUpgrade() const { return *earningsUpgrade_; }
    Upgrades::IUpgrade& SpeedUpgrade() const { return *speedUpgrade_; }

private:
    std::shared_ptr<Upgrades::IUpgrade> earningsUpgrade_;
    std::shared_ptr<Upgrades::IUpgrade> speedUpgrade_;
};

} // namespace Larkspur::Market::CashDesks

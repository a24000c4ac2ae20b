// The sections that are enabled, in the order they were enabled (each section registers itself
// when enabled and leaves when disabled).
#pragma once

#include "game/foundation/MonoRepository.h"
#include "game/market/IMarketSection.h"

namespace Larkspur::Market {

class MarketSectionService : public MonoRepository<MarketSectionService, IMarketSection*> {};

} // namespace Larkspur::Market

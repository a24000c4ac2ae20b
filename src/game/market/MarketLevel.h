// Sits on the parent object of a market section's objects and holds the section's data; a section
// finds its data through the nearest one above it.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"
#include "game/market/MarketSectionData.h"

#include <memory>

namespace Larkspur::Market {

class MarketLevel : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<MarketLevel>& d);

    std::shared_ptr<MarketSectionData> sectionData;

    const std::shared_ptr<MarketSectionData>& SectionData() const { return sectionData; }
};

} // namespace Larkspur::Market

/*
 * Gathers a section's points once and keeps track of which are claimed. GetRandomFreePoint only
 * chooses; the caller must follow it with MarkPointAsOccupied, or the same point can be drawn
 * again, and later with ReleasePoint.
 */
#include "game/market/customers/interactions/InteractionPointsCollection.h"

#include "engine/World.h"
#include "game/foundation/CollectionExtensions.h"
#include "game/market/customers/interactions/IInteraction.h"

#include <algorithm>

namespace Larkspur::Market::Customers::Interactions {

InteractionPointsCollection::InteractionPointsCollection(Engine::SceneObject& marketSection)
    : world(marketSection.GetWorld()) {
    marketSection.GetComponentsInChildren<IInteraction>(points, true);
    pointRefs.reserve(points.size());
    for (IInteraction* point : points) {
        // The raw pointers cannot show that a point was destroyed, so a reference that can is kept
        // beside each one.
        pointRefs.emplace_back(point);
    }
    occupiedPoints.reserve(points.size());
    freePoints.reserve(points.size());
}

IInteraction* InteractionPointsCollection::GetRandomFreePoint() {
    freePoints.clear();
    for (const InterfaceRef<IInteraction>& ref : pointRefs) {
        IInteraction* point = ref.Get();
        // The null test must come first, as the other two need a living point.
        if (point && !IsOccupied(*point) && point->IsEnabled()) {
            freePoints.push_back(point);
        }
    }
    return Orlo::Modules::CollectionUtils::CollectionExtensions::Random(freePoints, world.GetRandom());
}

void InteractionPointsCollection::MarkPointAsOccupied(IInteraction& point) {
    // Duplicates are not filtered: a point marked twice stays occupied until it is released twice.
    occupiedPoints.push_back(&point);
}

void InteractionPointsCollection::ReleasePoint(IInteraction& point) {
    const auto found = std::find(occupiedPoints.begin(), occupiedPoints.end(), &point);
    if (found != occupiedPoints.end()) {
        occupiedPoints.erase(found);
    }
}

bool InteractionPointsCollection::IsOccupied(const IInteraction& point) const {
    return std::find(occupiedPoints.begin(), occupiedPoints.end(), &point) != occupiedPoints.end();
}

} // namespace Larkspur::Market::Customers::Interactions

// InteractionPointsCollection: a section's interaction points and which of them are occupied.
// Built once by the section component when it is created, from every IInteraction component
// below the section's scene object, inactive ones included, in hierarchy order.
//
// A point is free, occupied (claimed by a customer walking to it, MarkPointAsOccupied), or in use
// (between StartInteraction and FinishInteraction); it is free again when the customer releases it
// (ReleasePoint). GetRandomFreePoint hands out, with equal chances, one of the points that are not
// occupied and whose IsEnabled is true; a point whose object has been destroyed is never handed out.
//
// Customers ask for a free point every frame while they wait for one, so that call allocates
// nothing: its scratch list is sized to the points at construction. Random draws come from the
// section's World.
#pragma once

#include "game/market/customers/InterfaceRef.h"

#include <vector>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Larkspur::Market::Customers::Interactions {

class IInteraction;

class InteractionPointsCollection {
public:
    // marketSection: the scene object below which the points are found.
    explicit InteractionPointsCollection(Engine::SceneObject& marketSection);

    // A free enabled point, or null.
    IInteraction* GetRandomFreePoint();
    // Appends the point to the occupied points.
    void MarkPointAsOccupied(IInteraction& point);
    // Removes the first occurrence of the point from the occupied points (its object may be gone).
    void ReleasePoint(IInteraction& point);

    // Every point gathered at construction (destroyed ones included), in hierarchy order.
    const std::vector<IInteraction*>& Points() const { return points; }
    const std::vector<IInteraction*>& OccupiedPoints() const { return occupiedPoints; }
    bool IsOccupied(const IInteraction& point) const;

private:
    Engine::World& world;
    std::vector<IInteraction*> points;
    std::vector<InterfaceRef<IInteraction>> pointRefs; // the same points, with their life tokens
    std::vector<IInteraction*> occupiedPoints;
    std::vector<IInteraction*> freePoints; // scratch of GetRandomFreePoint
};

} // namespace Larkspur::Market::Customers::Interactions

// MonoRepository<T, TEntity>: a service singleton that keeps a list of entities in registration
// order (market sections, views). It owns the list, not the entities.
#pragma once

#include "game/foundation/MonoSingleton.h"

#include <algorithm>
#include <vector>

namespace Larkspur {

template <class T, class TEntity> class MonoRepository : public MonoSingleton<T> {
public:
    const std::vector<TEntity>& Entities() const { return entities; }
    void RegisterEntity(TEntity entity) { entities.push_back(std::move(entity)); }
    void UnregisterEntity(const TEntity& entity) {
        const auto it = std::find(entities.begin(), entities.end(), entity);
        if (it != entities.end()) {
            entities.erase(it);
        }
    }
    auto begin() const { return entities.begin(); }
    auto end() const { return entities.end(); }

protected:
    std::vector<TEntity> entities;
};

} // namespace Larkspur

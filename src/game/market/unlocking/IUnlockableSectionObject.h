// What unlock panels need of a section or cash desk.
#pragma once

#include "engine/core/ReactiveProperty.h"
#include "game/market/unlocking/UnlockSettings.h"

namespace Larkspur::Market::Unlocking {

class IUnlockableSectionObject {
public:
    virtual ~IUnlockableSectionObject() = default;
    virtual const UnlockSettings& GetUnlockSettings() const = 0;
    // True once the object is unlocked.
    virtual const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const = 0;
    virtual void Unlock() = 0;
};

} // namespace Larkspur::Market::Unlocking

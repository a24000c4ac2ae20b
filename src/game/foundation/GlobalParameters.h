// The service that hands out the global tuning values. Without authored data it serves the
// defaults, so a scene that forgot to assign them still runs.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/GlobalParametersData.h"
#include "game/foundation/MonoSingleton.h"

#include <memory>

namespace Larkspur {

class GlobalParameters : public MonoSingleton<GlobalParameters> {
public:
    static void Describe(Engine::Content::TypeDescription<GlobalParameters>& d);

    std::shared_ptr<GlobalParametersData> globalParametersData;

    const GlobalParametersData& Parameters() const;
};

} // namespace Larkspur

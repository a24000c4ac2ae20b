#include "game/foundation/GlobalParameters.h"

namespace Larkspur {

const GlobalParametersData& GlobalParameters::Parameters() const {
    static const GlobalParametersData defaults;
    return globalParametersData ? *globalParametersData : defaults;
}

} // namespace Larkspur

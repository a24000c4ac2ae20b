// DataScriptableObject: an authored data asset with a stable string id. The id keys everything
// saved about the asset (upgrade names, unlocked objects, products, popup boosters), so changing
// it orphans what existing saves hold under the old id.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"

#include <string>

namespace Larkspur {

class DataScriptableObject : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<DataScriptableObject>& d);

    std::string id;

    virtual const std::string& Id() const { return id; }
    // Authoring-time: a new id of the form "<TypeName>_<guid>".
    virtual void RegenerateId();
};

} // namespace Larkspur

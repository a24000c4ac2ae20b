// Asset: authored, shared, read-only configuration loaded from content (curves, upgrade data,
// section data, sound events, ...). Assets are owned by the content that loaded them (or by the code
// or test that made them) and held by others through std::shared_ptr or Engine::Ref.
#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace Engine {

class Asset : public Object {
public:
    // The content type name, e.g. "UpgradeData"; also the prefix of generated ids.
    virtual std::string_view TypeName() const = 0;
    // Called once the loader has set every authored field.
    virtual void OnAfterLoad() {}
    // Called before an authoring tool writes the asset back.
    virtual void OnBeforeSave() {}

    // Where the asset came from, relative to the content folder ("" when made in code).
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::string assetPath_;
};

// A new stable id for an asset of the type: the type name, an underscore and a new GUID
// ("UpgradeData_3f2b...-..."), as the authoring tools give every id-bearing asset they create.
std::string NewAssetId(std::string_view typeName);

} // namespace Engine

// The save as a file "<storageName>.dat" in the game's private data folder. Each save replaces the
// file atomically (temporary file, flush, rename), created readable by its owner only.
#pragma once

#include "game/persistence/ISerializedDataStorage.h"

#include <filesystem>

namespace Larkspur::Persistence {

class PersistentDataStorage final : public ISerializedDataStorage {
public:
    static constexpr std::size_t MaxFileBytes = 16u << 20;

    PersistentDataStorage(std::string storageName, std::filesystem::path dataFolder);

    const std::filesystem::path& StoragePath() const { return storagePath_; }

    void SaveToStorage(const std::string& data) override;
    std::optional<std::string> GetFromStorage() override;
    bool HasStoredData() const override;
    void ClearStorage() override;
    void Initialize() override {}
    std::string KeepUnreadableData() override;
    std::string Describe() const override { return storagePath_.string(); }

private:
    std::string storageName_;
    std::filesystem::path storagePath_;
};

} // namespace Larkspur::Persistence

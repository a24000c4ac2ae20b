// Where the serialised save lives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Larkspur::Persistence {

class ISerializedDataStorage {
public:
    virtual ~ISerializedDataStorage() = default;
    // Failures are logged; the in-memory game is unaffected and the next save tries again.
    virtual void SaveToStorage(const std::string& data) = 0;
    // Nothing when there is no stored data or it is unusable (logged); throws Engine::FileAccessError
    // when the data is there but cannot be reached at all, so that it is left as it is.
    virtual std::optional<std::string> GetFromStorage() = 0;
    virtual bool HasStoredData() const = 0;
    virtual void ClearStorage() = 0;
    virtual void Initialize() = 0;
    // Moves stored data that could not be loaded out of the way (kept, never deleted), so that the
    // next save does not destroy what the player had, with companion (the cipher key it was written
    // with) kept beside it when not empty. Returns where it was kept, or "" if nowhere.
    virtual std::string KeepUnreadableData(std::string_view companion) = 0;
    // For messages and tools.
    virtual std::string Describe() const = 0;
};

} // namespace Larkspur::Persistence

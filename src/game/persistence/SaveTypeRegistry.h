// The record types a save file may name. Reading a save resolves every "$type" against this
// registry only; any other tag makes the load fail, so a save file can never make the game build
// objects of types it did not expect.
#pragma once

#include "game/persistence/ISaveRecord.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Larkspur::Persistence {

class SaveTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<ISaveRecord>()>;

    // Tags of the containers; one fixed form each, for writing and reading alike.
    static constexpr std::string_view RootTag = "System.Collections.Generic.Dictionary`2[[System.String, "
                                                "mscorlib],[System.Object, mscorlib]], mscorlib";
    static std::string ListTag(std::string_view elementTag);
    static std::string StringNumberMapTag(std::string_view numberType);

    template <class R> void Register() {
        Add(std::string(R::Tag), [] { return std::make_shared<R>(); });
    }
    void Add(std::string tag, Factory factory);
    // A new record for the tag, or null when the tag is not accepted.
    std::shared_ptr<ISaveRecord> Create(std::string_view tag) const;
    bool Accepts(std::string_view tag) const;

private:
    std::unordered_map<std::string, Factory> factories_;
};

// Every record type of the game's save file.
void RegisterGameSaveTypes(SaveTypeRegistry& registry);

} // namespace Larkspur::Persistence

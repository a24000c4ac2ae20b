// The save store as compact JSON with a "$type" tag on every object and container.
//
// Reading refuses, before parsing, text over MaxBytes or nested deeper than MaxDepth, so a hostile
// or damaged file cannot exhaust memory or the stack; and it resolves type tags only against the
// registry it was given.
#pragma once

#include "game/persistence/IPersistentDataSerializer.h"
#include "game/persistence/SaveArchive.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <atomic>

namespace Larkspur::Persistence {

class JsonDataSerializer final : public IPersistentDataSerializer {
public:
    static constexpr std::size_t MaxBytes = 16u << 20; // 16 MiB: thousands of times a real save
    static constexpr int MaxDepth = 64;

    explicit JsonDataSerializer(const SaveTypeRegistry& registry) : registry_(registry) {}

    std::string Serialize(const KeyToData& data) const override;
    KeyToData Deserialize(std::string_view serializedData) const override;

    Json ToJson(const KeyToData& data) const;

private:
    const SaveTypeRegistry& registry_;
    // The length of the last text written: the next one is written into a buffer of about that
    // size, so it is not copied as it grows.
    mutable std::atomic<std::size_t> lastLength_{0};
};

} // namespace Larkspur::Persistence

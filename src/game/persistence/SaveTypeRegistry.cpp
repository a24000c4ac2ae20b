/*
 * Builds the container tags and maps each record tag to the factory that makes an empty record for
 * it.
 */
#include "game/persistence/SaveTypeRegistry.h"

namespace Larkspur::Persistence {

std::string SaveTypeRegistry::ListTag(std::string_view elementTag) {
    return "System.Collections.Generic.List`1[[" + std::string(elementTag) + "]], mscorlib";
}

// Adds the assembly name itself, so it takes a bare "System.Int32"; ListTag inserts its element
// tag unchanged.
std::string SaveTypeRegistry::StringNumberMapTag(std::string_view numberType) {
    return "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[" + std::string(numberType) +
           ", mscorlib]], mscorlib";
}

// Adding a tag again replaces its earlier factory.
void SaveTypeRegistry::Add(std::string tag, Factory factory) {
    factories_[std::move(tag)] = std::move(factory);
}

std::shared_ptr<ISaveRecord> SaveTypeRegistry::Create(std::string_view tag) const {
    const auto it = factories_.find(std::string(tag));
    return it == factories_.end() ? nullptr : it->second();
}

bool SaveTypeRegistry::Accepts(std::string_view tag) const {
    return factories_.contains(std::string(tag));
}

} // namespace Larkspur::Persistence

// Turns the whole save store into text and back.
#pragma once

#include "game/persistence/KeyToData.h"

#include <string>
#include <string_view>

namespace Larkspur::Persistence {

class IPersistentDataSerializer {
public:
    virtual ~IPersistentDataSerializer() = default;
    virtual std::string Serialize(const KeyToData& data) const = 0;
    // Throws on text that is not a valid save (the message says why).
    virtual KeyToData Deserialize(std::string_view serializedData) const = 0;
};

} // namespace Larkspur::Persistence

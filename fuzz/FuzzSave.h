// Shared by the save fuzz targets: reads a save's JSON as the game does and checks the promise the
// store makes, that whatever it reads it can write again and read back.
#pragma once

#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <cstdlib>
#include <string_view>

namespace Larkspur::Fuzz {

inline const Persistence::SaveTypeRegistry& GameRegistry() {
    static const Persistence::SaveTypeRegistry registry = [] {
        Persistence::SaveTypeRegistry made;
        Persistence::RegisterGameSaveTypes(made);
        return made;
    }();
    return registry;
}

inline void ReadWriteAndReadAgain(std::string_view json) {
    const Persistence::JsonDataSerializer serializer(GameRegistry());
    Persistence::KeyToData data;
    try {
        data = serializer.Deserialize(json);
    } catch (const std::exception&) {
        return; // refused: a failed load, which is fine
    }
    // Anything read must write, and what is written must read.
    const std::string written = serializer.Serialize(data);
    const std::string again = serializer.Serialize(serializer.Deserialize(written));
    if (again != written) {
        std::abort();
    }
}

} // namespace Larkspur::Fuzz

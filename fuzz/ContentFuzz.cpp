// libFuzzer target: one content file, loaded with the game's types as `content validate` does. The
// first byte picks the folder it is loaded from (data, templates or scenes); the rest is the file.
// The file is held in memory and the type registry is built once, so an execution costs one load.
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/GameContentTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const Engine::Content::TypeRegistry& Registry() {
    static Engine::Content::TypeRegistry registry;
    static const bool registered = (Larkspur::RegisterGameContentTypes(registry), true);
    (void)registered;
    return registry;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::Current().SetEcho(false);
    Engine::Log::Current().SetCapture(false);
    (void)Registry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr const char* Folders[] = {"data", "templates", "scenes"};
    Engine::Content::MemoryContentSource source;
    source.Set(std::string(Folders[data[0] % 3]) + "/fuzz.json",
               std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    Engine::Content::ContentDatabase content(Registry());
    (void)content.Load(source);
    return 0;
}

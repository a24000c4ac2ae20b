// libFuzzer target: one content file, loaded with the game's types as `content validate` does. The
// first byte picks the folder it is loaded from (data, templates or scenes); the rest is the file.
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/GameContentTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::filesystem::path folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "larkspur-content-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::abort();
    }
    folder = pattern;
    Engine::Log::Current().SetEcho(false);
    Engine::Log::Current().SetCapture(false);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr const char* Folders[] = {"data", "templates", "scenes"};
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / Folders[data[0] % 3] / "fuzz.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    Engine::Content::TypeRegistry registry;
    Larkspur::RegisterGameContentTypes(registry);
    Engine::Content::ContentDatabase content(registry);
    (void)content.Load(folder);
    return 0;
}

// libFuzzer target: a save file as a development build keeps it, plain JSON.
#include "FuzzSave.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Larkspur::Fuzz::ReadWriteAndReadAgain(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

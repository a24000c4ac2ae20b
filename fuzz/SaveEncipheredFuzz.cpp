// libFuzzer target: a save file as a player's build keeps it, Base64 of AES-256-CBC, deciphered with
// the fixed key and vector below (the seeds in fuzz/corpus/save-enciphered use them too).
#include "FuzzSave.h"
#include "game/persistence/SaveCipher.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Larkspur::Persistence::SaveCipher cipher(std::vector<std::uint8_t>(32, 0x4c),
                                                          std::vector<std::uint8_t>(16, 0x49));
    std::string json;
    try {
        json = cipher.Decipher(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0; // not Base64, or not enciphered with this key: a failed load
    }
    Larkspur::Fuzz::ReadWriteAndReadAgain(json);
    return 0;
}

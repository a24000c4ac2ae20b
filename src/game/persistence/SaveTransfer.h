// A save as one line of portable text, to move a game to another installation or keep it by hand:
//
//     LarkspurSave/1 <CRC-32 of the JSON, 8 lower-case hex digits> <standard Base64 of the JSON>
//
// The JSON is the save's plain text, so the line does not depend on the cipher key of the
// installation that wrote it. Reading tolerates what editors and mail do to a long line (a line
// break at the end, the Base64 broken into lines) and nothing else: another format, another
// version, text that is not Base64 or a checksum that does not match is refused with a message
// that says which. The JSON itself is the save store's to check.
#pragma once

#include "game/persistence/PersistentDataStorage.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Larkspur::Persistence::SaveTransfer {

inline constexpr std::string_view Magic = "LarkspurSave/";
inline constexpr int Version = 1;
// The longest exported text of a save the store would read: Base64 is a third longer than the
// JSON, and the header short.
inline constexpr std::size_t MaxTextBytes = PersistentDataStorage::MaxFileBytes / 3 * 4 + 4096;

class TransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The exported line for the save's JSON, ending in a line break.
std::string Export(std::string_view json);
// The JSON of an exported line; throws TransferError saying what is wrong with the text.
std::string Import(std::string_view text);

} // namespace Larkspur::Persistence::SaveTransfer

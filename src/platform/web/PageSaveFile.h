// PageSaveFile: the save as a file the player takes out of the web page or brings into it (the
// page's save menu, PageShell.html).
//
// Out, the file is the save in its portable form (SaveTransfer: one line of text, the save's JSON
// as stored, with a checksum), which any installation loads: the desktop with `larkspur save
// import FILE`, another browser through its page. The file as the page stores it is enciphered
// with the page's own key, kept in its preferences, and no other installation could read it.
//
// In, the file is read as the game reads a save: the portable form (written by a page or by
// `larkspur save export`), or a save file as stored, plain (a development save) or enciphered with
// this page's key; then every record is read as a load reads it. Nothing is replaced here: the
// check says what the file holds, or why it cannot be loaded.
#pragma once

#include "app/SaveSummary.h"

#include <string>
#include <string_view>

namespace Larkspur::Persistence {
class PersistenceService;
}

namespace Larkspur::Platform::Web {

struct SaveFileCheck {
    // The save's JSON, checked; empty when the file cannot be loaded.
    std::string json;
    // Why it cannot, for the player; empty when it can.
    std::string problem;
    App::SaveSummary summary;

    bool Readable() const { return problem.empty(); }
};

// store reads with this page's key and checks the records.
SaveFileCheck CheckSaveFile(const Persistence::PersistenceService& store, std::string_view bytes);

} // namespace Larkspur::Platform::Web

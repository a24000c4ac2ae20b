#include "platform/web/PageSaveFile.h"

#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveTransfer.h"

namespace Larkspur::Platform::Web {
namespace {

// Where the file's text begins, past the blank lines and spaces an editor may have put first.
std::string_view TextOf(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

} // namespace

SaveFileCheck CheckSaveFile(const Persistence::PersistenceService& store, std::string_view bytes) {
    SaveFileCheck check;
    const std::string_view text = TextOf(bytes);
    if (text.empty()) {
        check.problem = "the file is empty";
        return check;
    }
    if (bytes.size() > Persistence::SaveTransfer::MaxTextBytes) {
        check.problem = "the file is larger than any save";
        return check;
    }
    const bool portable = text.starts_with(Persistence::SaveTransfer::Magic);
    try {
        check.json = portable ? Persistence::SaveTransfer::Import(text) : store.PlainJsonOf(text);
        check.summary = App::SummarizeSave(store.ReadRecords(check.json));
    } catch (const std::exception& e) {
        check.json.clear();
        check.problem = e.what();
        if (!portable) {
            // Most likely the desktop's own Larkspur.dat, enciphered with that installation's key.
            check.problem += ". A save from the desktop game loads here once it is exported there with "
                             "`larkspur save export FILE`";
        }
    }
    return check;
}

} // namespace Larkspur::Platform::Web

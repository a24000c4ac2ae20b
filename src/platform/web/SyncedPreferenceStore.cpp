#include "platform/web/SyncedPreferenceStore.h"

namespace Larkspur::Platform::Web {

void SyncedPreferenceStore::Save() {
    try {
        store_.Save();
    } catch (...) {
        // A refused save (a file that could not be read) wrote nothing; a failed one kept the old file.
        sync_.Changed();
        throw;
    }
    sync_.Written(file_);
}

} // namespace Larkspur::Platform::Web

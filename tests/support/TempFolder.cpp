/*
 * Creates a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace Engine::Testing {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "larkspur-test-XXXXXX").string();
    // mkdtemp replaces the six X's inside pattern itself, so afterwards pattern holds the real
    // folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
    }
    root = pattern;
}

TempFolder::~TempFolder() {
    // A test may have made folders read-only; give them back first.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Permissions are added before the iterator advances, because advancing is what opens this
        // folder.
        if (it->is_directory(error)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
    }
    // The walk yields only entries below root, so root needs its own call.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    std::filesystem::remove_all(root, error);
}

} // namespace Engine::Testing

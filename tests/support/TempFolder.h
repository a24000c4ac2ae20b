// A fresh, private folder under the system temp directory for one test, removed with everything
// in it when the test ends.
#pragma once

#include <filesystem>

namespace Engine::Testing {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return root; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root / relative; }

private:
    std::filesystem::path root;
};

} // namespace Engine::Testing

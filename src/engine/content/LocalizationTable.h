// LocalizationTable: the texts of one language, read from content/locale/<language>.json, a flat
// object of terms and texts: {"Sections/Bakery": "Bakery", "Hud/LevelUp": "Level up!"}.
// Translate gives the text of a term; a term the table does not hold comes back unchanged (so the
// interface shows something readable) and is logged as a warning once per table and term.
#pragma once

#include "engine/content/ContentProblem.h"
#include "engine/content/JsonText.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine::Content {

class LocalizationTable {
public:
    LocalizationTable() = default;
    explicit LocalizationTable(std::string language) : language_(std::move(language)) {}

    // Adds the terms of a parsed locale file; problems (a value that is not a string) are located in
    // file. Returns whether there were none.
    bool Read(const Json& json, const std::string& file, std::vector<ContentProblem>& problems);

    const std::string& Language() const { return language_; }
    void Set(std::string term, std::string text);
    bool Contains(std::string_view term) const;
    std::string Translate(std::string_view term) const;
    std::size_t Size() const { return texts_.size(); }

private:
    std::string language_;
    std::unordered_map<std::string, std::string> texts_;
    mutable std::unordered_set<std::string> reportedMissing_;
};

} // namespace Engine::Content

/*
 * Keeps a map from terms to texts, filled from a locale object or one entry at a time, and answers
 * lookups with the term itself when no text is held.
 */
#include "engine/content/LocalizationTable.h"

#include "engine/core/Log.h"

namespace Engine::Content {

bool LocalizationTable::Read(const Json& json, const std::string& file,
                             std::vector<ContentProblem>& problems) {
    if (!json.is_object()) {
        problems.push_back(
            {file, "", "", "expected an object of terms and texts, got " + JsonKindName(json)});
        return false;
    }
    bool sound = true;
    for (const auto& [term, text] : json.items()) {
        if (!text.is_string()) {
            problems.push_back({file, "", term, "expected a string, got " + JsonKindName(text)});
            sound = false;
            // A bad entry is reported and left out, while the rest of the file still loads.
            continue;
        }
        Set(term, text.get<std::string>());
    }
    return sound;
}

void LocalizationTable::Set(std::string term, std::string text) {
    // A term set again takes the newer text, so a file read later overrides an earlier one.
    texts_.insert_or_assign(std::move(term), std::move(text));
}

bool LocalizationTable::Contains(std::string_view term) const {
    return texts_.contains(std::string(term));
}

std::string LocalizationTable::Translate(std::string_view term) const {
    const std::string key(term);
    if (const auto it = texts_.find(key); it != texts_.end()) {
        return it->second;
    }
    // The insertion succeeds only for a term not yet reported, which limits the warning to once.
    // This const method therefore changes the table.
    if (reportedMissing_.insert(key).second) {
        LogWarning("No " + (language_.empty() ? std::string("") : language_ + " ") +
                   "translation for the term '" + key + "'");
    }
    return key;
}

} // namespace Engine::Content

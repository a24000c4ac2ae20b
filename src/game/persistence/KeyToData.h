// The in-memory save store: record key to record object, in insertion order (the order the file
// lists them in). A handful of keys, so lookups are a linear walk.
#pragma once

#include "game/persistence/ISaveRecord.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::Persistence {

class KeyToData {
public:
    using Entry = std::pair<std::string, std::shared_ptr<ISaveRecord>>;

    void Set(const std::string& key, std::shared_ptr<ISaveRecord> data) {
        for (auto& [existing, value] : entries_) {
            if (existing == key) {
                value = std::move(data);
                return;
            }
        }
        entries_.emplace_back(key, std::move(data));
    }
    const std::shared_ptr<ISaveRecord>* Find(const std::string& key) const {
        for (const auto& [existing, value] : entries_) {
            if (existing == key) {
                return &value;
            }
        }
        return nullptr;
    }
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace Larkspur::Persistence

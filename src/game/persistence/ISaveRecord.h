// A record of the save file: an object that the save store keeps under a key and that writes and
// reads its fields through one function (ReadWrite), so saving and loading cannot drift apart.
//
// Each record type names its type tag, the namespace-qualified name of the record type with a
// nested type joined by "+", then ", Larkspur" (e.g. "Larkspur.Economy.PlayerResources+SaveData,
// Larkspur"). The tag is written first in the record's JSON object as "$type".
#pragma once

#include <string_view>

namespace Larkspur::Persistence {

class SaveArchive;

class ISaveRecord {
public:
    virtual ~ISaveRecord() = default;
    virtual std::string_view TypeTag() const = 0;
    virtual void ReadWrite(SaveArchive& archive) = 0;
};

// Gives a record type its tag from a static member: struct SaveData : SaveRecord<SaveData> {
// static constexpr std::string_view Tag = "..."; void ReadWrite(SaveArchive&) override; };
template <class Derived> class SaveRecord : public ISaveRecord {
public:
    std::string_view TypeTag() const override { return Derived::Tag; }
};

} // namespace Larkspur::Persistence

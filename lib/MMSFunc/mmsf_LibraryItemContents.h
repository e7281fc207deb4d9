#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "klib/KVariant.h"

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;

// Captures and re-applies the model values of a table of path patterns such as
// "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Type:0": the first part names the field, every further part
// a name with an optional ":index" ("*" covers the level); tokens are replaced per use.
// No lock of its own: values are read and written under the fields' locks.
class LibraryItemContents {
public:
    using ValueMap = std::map<std::string, std::vector<KVariant>>;
    using TokenMap = std::map<std::string, std::string>;

    LibraryItemContents();
    virtual ~LibraryItemContents();
    LibraryItemContents(const LibraryItemContents&) = delete;
    LibraryItemContents& operator=(const LibraryItemContents&) = delete;

    // The table is borrowed. 0x80000000 without a table or entries; may be called again.
    int32_t initialize(
        FieldCollection* collection, const char* channelType, const char* const* pathTable, uint32_t pathCount);

    // 0x80000000 (address untouched) for fewer than two parts; an unknown field or path leaves
    // the address without a field, so every access through it fails; an index beyond its level
    // clears the address and answers 0x80000000.
    int32_t resolve(MMSAddress& address, const char* pattern, const TokenMap& tokens) const;
    // One entry per pattern (the first of duplicated patterns wins); the OR of the resolve
    // results, 0x80000000 without a collection.
    int32_t captureDefaults(ValueMap& values, const TokenMap& tokens);
    int32_t captureValues(ValueMap& values, const TokenMap& tokens);
    // Writes each pattern's entry with origin 0; failed writes are not reported. 0, or
    // 0x80000000 without a collection.
    int32_t apply(const ValueMap& values, const TokenMap& tokens);

    // The defaults of every element the address covers.
    virtual int32_t readValues(std::vector<KVariant>& values, const MMSAddress& address);

    const std::string& channelType() const { return m_channelType; }

private:
    int32_t capture(ValueMap& values, const TokenMap& tokens, bool defaults);

    FieldCollection* m_collection = nullptr;
    std::string m_channelType;
    const char* const* m_pathTable = nullptr;
    uint32_t m_pathCount = 0;
};

} // namespace MMSFUNC

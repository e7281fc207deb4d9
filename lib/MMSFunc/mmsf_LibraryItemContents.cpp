/*
 * Translates path patterns into model addresses and moves values between those addresses and a
 * map. capture and apply both walk the borrowed path table, let resolve turn each pattern plus the
 * caller's tokens into an MMSAddress, and then read or write through it. The map is keyed by the
 * pattern before its tokens are replaced, so values captured with one set of tokens can be applied
 * with another, for instance to a different channel. initialize has to come first, since it
 * supplies the collection and the table.
 */
#include "MMSFunc/mmsf_LibraryItemContents.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include <cstdlib>

namespace MMSFUNC {

namespace {

    // Empty parts are dropped, so a leading, doubled or trailing slash adds nothing:
    // "/Mixing/Gate:0" gives "Mixing" and "Gate:0".
    std::vector<std::string> splitParts(const std::string& pattern)
    {
        std::vector<std::string> parts;
        std::string::size_type start = 0;
        while (start <= pattern.size()) {
            std::string::size_type slash = pattern.find('/', start);
            if (slash == std::string::npos)
                slash = pattern.size();
            if (slash > start)
                parts.push_back(pattern.substr(start, slash - start));
            start = slash + 1;
        }
        return parts;
    }

    // Replaces only the first occurrence of each token. Tokens are taken in the map's key order,
    // so a later one can also match text that an earlier one inserted.
    void substituteTokens(std::string& text, const LibraryItemContents::TokenMap& tokens)
    {
        for (const auto& token : tokens) {
            // An empty key would be found at position 0 and put its value in front of the text.
            if (token.first.empty())
                continue;
            const std::string::size_type found = text.find(token.first);
            if (found != std::string::npos)
                text.replace(found, token.first.size(), token.second);
        }
    }

    std::string trimmed(const std::string& text)
    {
        const std::string::size_type first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return std::string();
        const std::string::size_type last = text.find_last_not_of(" \t");
        return text.substr(first, last - first + 1);
    }

    // Turns "*" into -1, the index that covers a whole level. Other text goes through strtol, so
    // "12" gives 12 and text without leading digits gives 0.
    int32_t indexOf(const std::string& text)
    {
        if (text == "*")
            return -1;
        return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    }

    MMS::IField* fieldNamed(const FieldCollection* collection, const std::string& name)
    {
        if (collection == nullptr)
            return nullptr;
        for (int32_t index = 0; index < collection->fieldCount(); ++index) {
            const FieldInfo* info = collection->fieldInfo(index);
            if (info != nullptr && info->fieldName != nullptr && name == info->fieldName)
                return collection->facade(index);
        }
        return nullptr;
    }

} // namespace

LibraryItemContents::LibraryItemContents() = default;

LibraryItemContents::~LibraryItemContents() = default;

int32_t LibraryItemContents::initialize(
    FieldCollection* collection, const char* channelType, const char* const* pathTable, uint32_t pathCount)
{
    // Checked before anything is assigned, so a refused call leaves an earlier set-up in force.
    if (pathTable == nullptr || pathCount == 0)
        return kResultFailed;
    m_collection = collection;
    m_channelType = channelType ? channelType : "";
    m_pathTable = pathTable;
    m_pathCount = pathCount;
    return kResultOk;
}

// Builds the path and its indexes side by side, one index per name. With #TYPE as "Input" and #CH
// as "4", "/Mixing/#TYPE:#CH/Gate:0" selects the field "Mixing", the path "Input/Gate" and the
// indexes 4 and 0.
int32_t LibraryItemContents::resolve(MMSAddress& address, const char* pattern, const TokenMap& tokens) const
{
    const std::vector<std::string> parts = splitParts(pattern ? pattern : "");
    if (parts.size() < 2)
        return kResultFailed;
    std::string path;
    std::vector<int32_t> indexes;
    for (size_t i = 1; i < parts.size(); ++i) {
        // The part is split at its colon before tokens are replaced, so a colon inside a token's
        // value does not start an index.
        const std::string::size_type colon = parts[i].find(':');
        std::string name = parts[i].substr(0, colon);
        std::string index = colon == std::string::npos ? std::string("0") : parts[i].substr(colon + 1);
        substituteTokens(name, tokens);
        substituteTokens(index, tokens);
        if (!path.empty())
            path += '/';
        path += trimmed(name);
        indexes.push_back(indexOf(index));
    }
    address.clear();
    MMS::IField* field = fieldNamed(m_collection, parts[0]);
    if (field == nullptr || address.setPath(field, nullptr, path.c_str()) != kResultOk)
        return kResultOk;
    // An index beyond its level would leave that level at 0: another element than the one named.
    if (address.setIndexArray(indexes.data(), static_cast<uint32_t>(indexes.size())) != kResultOk) {
        address.clear();
        return kResultFailed;
    }
    return kResultOk;
}

int32_t LibraryItemContents::readValues(std::vector<KVariant>& values, const MMSAddress& address)
{
    return address.getValues(MMSAddress::kAccessDefault, values);
}

// Shared by both captures. Only the defaults go through the virtual readValues, so a derived class
// can change how they are read without touching current values.
int32_t LibraryItemContents::capture(ValueMap& values, const TokenMap& tokens, bool defaults)
{
    values.clear();
    if (m_collection == nullptr)
        return kResultFailed;
    int32_t result = kResultOk;
    for (uint32_t i = 0; i < m_pathCount; ++i) {
        const char* pattern = m_pathTable[i] ? m_pathTable[i] : "";
        MMSAddress address;
        const int32_t resolved = resolve(address, pattern, tokens);
        result |= resolved;
        // A failed pattern gets no entry but does not stop the rest; its code stays in the result.
        if (resolved != kResultOk || values.count(pattern) != 0)
            continue;
        std::vector<KVariant> list;
        const int32_t read = defaults ? readValues(list, address) : address.getValues(MMSAddress::kAccessValue, list);
        // A failed read is still recorded, as an empty list without partial values, and does not
        // alter the result.
        if (read < 0)
            list.clear();
        values.emplace(pattern, std::move(list));
    }
    return result;
}

int32_t LibraryItemContents::captureDefaults(ValueMap& values, const TokenMap& tokens)
{
    return capture(values, tokens, true);
}

int32_t LibraryItemContents::captureValues(ValueMap& values, const TokenMap& tokens)
{
    return capture(values, tokens, false);
}

int32_t LibraryItemContents::apply(const ValueMap& values, const TokenMap& tokens)
{
    if (m_collection == nullptr)
        return kResultFailed;
    for (uint32_t i = 0; i < m_pathCount; ++i) {
        const char* pattern = m_pathTable[i] ? m_pathTable[i] : "";
        const auto entry = values.find(pattern);
        // Patterns absent from the map are left alone, so a partial map writes only part of the
        // table.
        if (entry == values.end())
            continue;
        MMSAddress address;
        if (resolve(address, pattern, tokens) != kResultOk)
            continue;
        static_cast<void>(address.setValues(entry->second, 0, 1, 0, 0, 0));
    }
    return kResultOk;
}

} // namespace MMSFUNC

/*
 * Reads and writes one scene bank's columns in the model through addresses. bind must run first,
 * because it sets up the addresses and the slot count that the other methods use. Those methods
 * work on copies of the addresses, narrowed to one scene number or widened to the whole column, so
 * the bound ones stay unchanged. Names read from the model pass through acceptedOutsideFileName
 * before they reach the caller, while names written go out as given.
 */
#include "MMSFunc/mmsf_SceneBankContents.h"

#include "MMSFunc/mmsf_ISceneListImpl.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_Result.h"
#include "mms/WriteFlags.h"

namespace MMSFUNC {

namespace {

    MMSAddress wholeColumn(const MMSAddress& base)
    {
        // Only level 1, the scene number, becomes a wildcard; the bank in level 0 stays as bound.
        MMSAddress column = base;
        column.setWildcard(1);
        return column;
    }

    KVariant textValue(const std::string& text)
    {
        return KVariant(text.c_str(), static_cast<uint32_t>(text.size()));
    }

} // namespace

void SceneBankContents::bind(ISceneListImpl& impl, int32_t bank, FieldCollection* collection, uint32_t slotCount)
{
    using Setter = int32_t (ISceneListImpl::*)(MMSAddress&, int32_t, FieldCollection*);
    // The order must match the Column enum, since one index picks both the setter and the address
    // it fills.
    static const Setter kSetters[kColumnCount]
        = { &ISceneListImpl::setFileNameAddress, &ISceneListImpl::setDataTypeAddress,
              &ISceneListImpl::setProtectAddress, &ISceneListImpl::setTitleAddress, &ISceneListImpl::setCommentAddress,
              &ISceneListImpl::setYearAddress, &ISceneListImpl::setMonthAddress, &ISceneListImpl::setDayAddress,
              &ISceneListImpl::setHourAddress, &ISceneListImpl::setMinuteAddress, &ISceneListImpl::setSecondAddress };
    for (int32_t column = 0; column < kColumnCount; ++column)
        (impl.*kSetters[column])(m_columns[column], bank, collection);
    m_slotCount = slotCount;
}

int32_t SceneBankContents::readFileNames(std::vector<std::string>& names) const
{
    // Sized before the read, so names has one empty entry per slot even when the read fails. With
    // 3 slots and 2 values the third name stays empty; a fourth value would be ignored.
    names.assign(m_slotCount, std::string());
    std::vector<KVariant> values;
    if (wholeColumn(m_columns[kFileName]).getValues(MMSAddress::kAccessValue, values) < 0)
        return kResultFailed;
    for (size_t i = 0; i < values.size() && i < names.size(); ++i)
        names[i] = acceptedOutsideFileName(values[i].getString(), "SceneList::readFileNames");
    return kResultOk;
}

std::string SceneBankContents::readFileNameEntry(uint32_t number) const
{
    MMSAddress entry = m_columns[kFileName];
    if (entry.setIndex(1, static_cast<int32_t>(number)) < 0)
        return std::string();
    KVariant value;
    if (entry.getValue(value) < 0)
        return std::string();
    return acceptedOutsideFileName(value.getString(), "SceneList::readFileNameEntry");
}

int32_t SceneBankContents::writeFileNameEntry(uint32_t number, const std::string& name)
{
    MMSAddress entry = m_columns[kFileName];
    if (entry.setIndex(1, static_cast<int32_t>(number)) < 0)
        return kResultFailed;
    return entry.setValue(textValue(name), 0) < 0 ? kResultFailed : kResultOk;
}

int32_t SceneBankContents::writeFileNames(const std::vector<std::string>& names)
{
    std::vector<KVariant> column;
    column.reserve(names.size());
    for (const std::string& name : names)
        column.push_back(textValue(name));
    return wholeColumn(m_columns[kFileName]).setValues(column, 0) < 0 ? kResultFailed : kResultOk;
}

int32_t SceneBankContents::writeRows(const std::vector<Row>& rows)
{
    std::vector<KVariant> columns[kColumnCount];
    for (const Row& row : rows) {
        const FILECACHE::FileTimeStamp& stamp = row.stamp;
        columns[kDataType].push_back(KVariant(static_cast<uint32_t>(row.used ? 1 : 0)));
        columns[kProtect].push_back(KVariant(static_cast<uint32_t>(row.isProtected ? 1 : 0)));
        columns[kTitle].push_back(row.title);
        columns[kComment].push_back(row.comment);
        const uint32_t parts[] = { stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second };
        // Relies on the six time columns following kYear in the order of parts: part 2, the day,
        // lands in column 5 + 2 = 7, kDay. Unused rows write 0.
        for (int32_t part = 0; part < 6; ++part)
            columns[kYear + part].push_back(KVariant(row.used ? parts[part] : 0u));
    }
    // What a scene is, each side reads from its own bank files: the link does not carry it.
    int32_t result = kResultOk;
    // Starts after kFileName, whose entries have their own write methods. A failed column does not
    // stop the rest, but makes the result kResultFailed.
    for (int32_t column = kDataType; column < kColumnCount; ++column) {
        if (wholeColumn(m_columns[column]).setValues(columns[column], 0, 1, 0, MMS::kWriteFlagUnlinked) < 0)
            result = kResultFailed;
    }
    return result;
}

} // namespace MMSFUNC

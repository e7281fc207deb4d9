/*
 * Opens a facade through the broker for each of the first 18 rows of the field table and keeps the
 * pointers in an array indexed by field, with an optional filter for the same field in a parallel
 * array. The call to initialize must come first, because building and releasing both refuse to
 * work without an owner name. buildFacade releases what is open, then runs openOne and, if wanted,
 * makeFilter for each field; releaseFacade undoes both and is also what the destructor runs. There
 * is no locking inside, so the calls must not overlap.
 */
#include "ZephraCoreServices/ZephraFacadeCollection.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/ThreadLogger.h"
#include "ZephraCore/ZephraMMSFieldInfo.h"
#include "ZephraCore/ZephraMMSFieldTable.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "klib/KVariant.h"

#include <cstdarg>
#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kOk = 0;
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Guards both arrays, which are shorter than the field table: index 17 passes, while 18 has a
    // table row but no slot.
    bool isFacadeIndex(int32_t fieldIndex)
    {
        return fieldIndex >= 0 && fieldIndex < ZephraFacadeCollection::kFacadeCount;
    }

} // namespace

ZephraFacadeCollection::ZephraFacadeCollection() = default;

ZephraFacadeCollection::~ZephraFacadeCollection()
{
    // Without a prior initialize this returns at once, which leaks nothing because buildFacade
    // needs the owner name as well.
    releaseFacade();
}

const ZephraMMSFieldInfo* ZephraFacadeCollection::getFieldInfo(int32_t fieldIndex)
{
    return ZephraMMSFieldTable::getFieldInfo(fieldIndex);
}

int32_t ZephraFacadeCollection::initialize(const char* ownerName, TMS::ThreadLogger* logSink)
{
    // Only the pointers are stored. The name and the sink must stay valid until after the
    // destructor, which still logs through them.
    m_OwnerName = ownerName;
    m_LogSink = logSink;
    return kOk;
}

int32_t ZephraFacadeCollection::buildFacade(
    uint8_t subscribe, uint32_t subscriptionKind, uint32_t subscriberId, bool withFilters)
{
    // The owner name doubles as the mark of initialisation, so initialising with a null name
    // leaves the collection unusable.
    if (!m_OwnerName)
        return kFailed;
    // The result is not needed: a facade that could not be closed stays in its slot, and openOne
    // keeps it instead of opening a second one over it.
    releaseFacade();

    int32_t result = kOk;
    for (int32_t i = 0; i < kFacadeCount; ++i) {
        const ZephraMMSFieldInfo* row = getFieldInfo(i);
        // The slot is chosen by i but the field name comes from the row, so a row out of place
        // would put the wrong facade in the slot. Such a field is skipped and the loop goes on.
        if (!row || row->index != i) {
            printLog("[E] ZephraFacadeCollection[%s]::buildFacade - MMS configuration is wrong!.\n", m_OwnerName);
            result = kFailed;
            continue;
        }
        // A failure is only remembered, so one missing field does not keep the later ones from
        // being opened.
        if (openOne(i, *row, subscribe, subscriptionKind, subscriberId) < 0)
            result = kFailed;
        // The order of the tests matters: makeFilter stands last because it does the work, and
        // runs just for an open facade whose filter slot is free and whose row lists paths.
        if (m_Facades[i] && withFilters && !m_Filters[i] && row->filterPathCount > 0 && makeFilter(i, *row) < 0)
            result = kFailed;
    }
    if (result < 0)
        return kFailed;
    printLog("[i] ZephraFacadeCollection[%s]::buildFacade - got all MMS Facade [subscribeID = %08X].\n", m_OwnerName,
        subscriberId);
    return kOk;
}

int32_t ZephraFacadeCollection::openOne(int32_t fieldIndex, const ZephraMMSFieldInfo& row, uint8_t subscribe,
    uint32_t subscriptionKind, uint32_t subscriberId)
{
    if (m_Facades[fieldIndex])
        return kOk;
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    DeviceControl::IFacade* facade = nullptr;
    // A null broker ends the test before it is used, and a successful call that delivers no facade
    // counts as a failure too.
    if (!broker
        || broker->openFacade(&facade, row.fieldName, subscribe, subscriptionKind, 1, subscriberId) < 0
        || !facade) {
        printLog("[E] ZephraFacadeCollection[%s]::buildFacade - Cannot get 'MMS Facade[%s]'!\n", m_OwnerName,
            row.fieldName);
        return kFailed;
    }
    m_Facades[fieldIndex] = facade;
    return kOk;
}

// Mode 1 marks the listed paths (not sent live); mode 2 marks everything but them.
int32_t ZephraFacadeCollection::makeFilter(int32_t fieldIndex, const ZephraMMSFieldInfo& row)
{
    // The flag also picks the starting state handed to the filter. For mode 2 all paths start
    // marked and deselect takes out the listed ones; for mode 1 none do and select adds them.
    const bool listedOnlySent = row.filterMode == ZephraMMSFieldInfo::kOnlyListedPathsSent;
    // Any other mode is no error: the field just has no filter, and getFilterData answers null for
    // it.
    if (!listedOnlySent && row.filterMode != ZephraMMSFieldInfo::kListedPathsNotSent)
        return kOk;
    const MMSFUNC::FieldCollectionForPZ collection;
    auto* filter = new (std::nothrow) MMSFUNC::AbstractFilter;
    // A failed allocation and a failed initialisation share this path; deleting a null pointer is
    // harmless.
    if (!filter || filter->initialize(&collection, fieldIndex, listedOnlySent) < 0) {
        delete filter;
        printLog("[E] ZephraFacadeCollection[%s]::buildFacade - Cannot make 'MMS Comm Filter[%s]'!\n", m_OwnerName,
            row.fieldName);
        return kFailed;
    }
    for (uint32_t n = 0; n < row.filterPathCount; ++n) {
        MMSFUNC::MMSAddress address(&collection, fieldIndex, row.fieldName, row.filterPaths[n]);
        address.setAllWildcards();
        const int32_t marked = listedOnlySent ? filter->deselect(address) : filter->select(address);
        // An unknown path costs only a warning; the remaining paths are still applied and the
        // filter is kept.
        if (marked < 0)
            printLog("[W] ZephraFacadeCollection[%s]::buildFacade - no path '%s' in 'MMS Comm Filter[%s]'.\n",
                m_OwnerName, row.filterPaths[n], row.fieldName);
    }
    // Stored only once the marking is finished; from here on the collection owns the filter until
    // releaseFacade deletes it.
    m_Filters[fieldIndex] = filter;
    return kOk;
}

int32_t ZephraFacadeCollection::releaseFacade()
{
    if (!m_OwnerName)
        return kFailed;
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    int32_t result = kOk;
    for (int32_t i = 0; i < kFacadeCount; ++i) {
        const ZephraMMSFieldInfo* row = getFieldInfo(i);
        if (!row)
            continue;
        if (row->index != i) {
            printLog("[E] ZephraFacadeCollection[%s]::releaseFacade - MMS configuration is wrong!.\n", m_OwnerName);
            result = kFailed;
            continue;
        }
        if (m_Facades[i]) {
            // On failure the pointer stays in its slot, so a later releaseFacade tries again.
            if (!broker || broker->closeFacade(&m_Facades[i], row->fieldName) < 0) {
                printLog("[E] ZephraFacadeCollection[%s]::releaseFacade - Cannot release 'MMS Facade[%s]'!\n",
                    m_OwnerName, row->fieldName);
                result = kFailed;
            } else {
                printLog("[i] ZephraFacadeCollection[%s]::releaseFacade - 'MMS Facade[%s]' was released.\n",
                    m_OwnerName, row->fieldName);
                m_Facades[i] = nullptr;
            }
        }
        // The filter goes even if its facade could not be closed. Setting the slot to null
        // prevents a second delete and lets the next buildFacade make a new one.
        delete m_Filters[i];
        m_Filters[i] = nullptr;
    }
    return result;
}

int32_t ZephraFacadeCollection::prepareFacadesForSync()
{
    for (DeviceControl::IFacade* facade : m_Facades) {
        if (!facade)
            continue;
        // A value query of the root itself names no parameter, so the model answers without
        // touching a change flag; the result is of no use here.
        KVariant value;
        uint8_t status = 0;
        static_cast<void>(facade->getValue(&value, &status, nullptr, nullptr, nullptr, 0, 1));
    }
    return kOk;
}

DeviceControl::IFacade* ZephraFacadeCollection::getFacade(int32_t fieldIndex) const
{
    return isFacadeIndex(fieldIndex) ? m_Facades[fieldIndex] : nullptr;
}

const char* ZephraFacadeCollection::getFieldName(int32_t fieldIndex)
{
    // Field 18 gives null here although getFieldInfo knows its row, so the names match the
    // facades.
    const ZephraMMSFieldInfo* row = isFacadeIndex(fieldIndex) ? getFieldInfo(fieldIndex) : nullptr;
    return row ? row->fieldName : nullptr;
}

const MMSFUNC::AbstractFilter* ZephraFacadeCollection::filterAt(int32_t fieldIndex) const
{
    return isFacadeIndex(fieldIndex) ? m_Filters[fieldIndex] : nullptr;
}

const uint8_t* ZephraFacadeCollection::getFilterData(int32_t fieldIndex) const
{
    // The data belongs to the filter, so the pointer must not be used after releaseFacade or
    // another buildFacade.
    const MMSFUNC::AbstractFilter* filter = filterAt(fieldIndex);
    return filter ? filter->data() : nullptr;
}

uint32_t ZephraFacadeCollection::getFilterSize(int32_t fieldIndex) const
{
    const MMSFUNC::AbstractFilter* filter = filterAt(fieldIndex);
    return filter ? filter->size() : 0;
}

int32_t ZephraFacadeCollection::printLog(const char* format, ...)
{
    // The callers in this class ignore the result, so a missing sink silences the log without
    // changing their outcome.
    if (!m_LogSink)
        return kFailed;
    va_list args;
    va_start(args, format);
    const int32_t result = m_LogSink->vlog(format, args);
    // Must run before the function returns, which is why the result is held in a variable first.
    va_end(args);
    return result;
}

} // namespace ZEPHRA

/*
 * Gives link nodes their common parameter access: reading, writing and counting elements through
 * one accessor, copying a parameter from one channel to another, and handing a change to a list of
 * observers. The accessor has to be set first, because without it the record helpers and the
 * recursive copy fail before they reach a parameter. Failures are negative answers. Successful
 * writes are added to a counter that belongs to the caller and is never reset here.
 */
#include "ZephraMMS/ZephraMMSPluginNode.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"
#include "mms/CollectionWrapper.h"

#include <cstring>

namespace ZEPHRA {

ZephraMMSPluginNode::~ZephraMMSPluginNode() = default;

// A node that does not override this counts as one that may act on any change.
bool ZephraMMSPluginNode::watchedCollections(std::vector<uint32_t>*) const
{
    return false;
}

int32_t ZephraMMSPluginNode::setAccessor(MMS::CollectionWrapper* accessor)
{
    m_accessor = accessor;
    return kLinkOk;
}

int32_t ZephraMMSPluginNode::copyIndexes(uint32_t* destination, uint32_t count, const uint32_t* source)
{
    if (destination == nullptr || source == nullptr)
        return kLinkFailed;
    // The two arrays may overlap. The count is not checked, so both must hold at least that many
    // indexes.
    std::memmove(destination, source, count * sizeof(uint32_t));
    return kLinkOk;
}

int32_t ZephraMMSPluginNode::copyAll(uint32_t source, uint32_t destination, const uint32_t* ids, uint32_t depth,
    MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    // The depth limit matters because the index arrays here and in copyRecursive have
    // kMaxAddressDepth elements.
    if (ids == nullptr || context == nullptr || counter == nullptr || depth == 0 || depth > MMS::kMaxAddressDepth)
        return kLinkFailed;
    uint32_t indexes[MMS::kMaxAddressDepth] = {};
    return copyRecursive(source, destination, ids, indexes, depth, 1, context, counter);
}

// Levels below the channel are looped over, the channel itself is not. With depth 3, level 1 runs
// through the second index, level 2 through the third, and level 3 copies one element. With depth
// 1 the single element is copied at once.
int32_t ZephraMMSPluginNode::copyRecursive(uint32_t source, uint32_t destination, const uint32_t* ids,
    uint32_t* indexes, uint32_t depth, uint32_t level, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    if (m_accessor == nullptr)
        return kLinkFailed;
    if (level < depth) {
        uint32_t count = 0;
        if (m_accessor->getArraySize(&count, ids, level + 1, context) < 0)
            return kLinkFailed;
        for (uint32_t i = 0; i < count; ++i) {
            // Each branch fills its own array, so the change of index 0 at the last level does not
            // reach its siblings.
            uint32_t deeper[MMS::kMaxAddressDepth] = {};
            static_cast<void>(copyIndexes(deeper, level, indexes));
            deeper[level] = i;
            // A failing branch is dropped and the others go on, so kLinkOk does not mean that
            // everything was copied; the counter tells how much was.
            static_cast<void>(copyRecursive(source, destination, ids, deeper, depth, level + 1, context, counter));
        }
        return kLinkOk;
    }
    KVariant value;
    indexes[0] = source;
    if (m_accessor->getPrmValue(&value, 0, ids, indexes, depth, context) < 0)
        return kLinkOk;
    indexes[0] = destination;
    if (m_accessor->setPrmValue(&value, 0, ids, indexes, depth, context) >= 0)
        ++*counter;
    return kLinkOk;
}

int32_t ZephraMMSPluginNode::readRecord(
    KVariant& value, const AddressRecord* record, const uint32_t* indexes, MMS::MMS_PLUGIN_STRUCT* context) const
{
    if (m_accessor == nullptr || record == nullptr || record->resolved == 0)
        return kLinkFailed;
    return m_accessor->getPrmValue(&value, 0, record->ids, indexes, record->depth, context) < 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraMMSPluginNode::writeRecord(
    const KVariant& value, const AddressRecord* record, const uint32_t* indexes, MMS::MMS_PLUGIN_STRUCT* context) const
{
    if (m_accessor == nullptr || record == nullptr || record->resolved == 0)
        return kLinkFailed;
    const int32_t result = m_accessor->setPrmValue(&value, 0, record->ids, indexes, record->depth, context);
    // The accessor's negative code is passed on, while readRecord turns it into kLinkFailed. Other
    // results become kLinkOk, the value writeCounted tests for.
    return result < 0 ? result : kLinkOk;
}

void ZephraMMSPluginNode::writeCounted(const KVariant& value, const AddressRecord* record, const uint32_t* indexes,
    MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter) const
{
    if (writeRecord(value, record, indexes, context) == kLinkOk && counter != nullptr)
        ++*counter;
}

int32_t ZephraMMSPluginNode::elementCount(const AddressRecord* record, MMS::MMS_PLUGIN_STRUCT* context) const
{
    uint32_t count = 0;
    if (m_accessor == nullptr || record == nullptr || record->resolved == 0
        || m_accessor->getArraySize(&count, record->ids, record->depth, context) < 0)
        return -1;
    return static_cast<int32_t>(count);
}

void ZephraMMSPluginNodeSubject::addObserver(ZephraMMSPluginNodeObserver* observer)
{
    if (observer != nullptr)
        m_observers.push_back(observer);
}

int32_t ZephraMMSPluginNodeSubject::notifyObservers(
    const KVariant& value, const char* path, uint32_t pathLength, const LinkAddress& address)
{
    LinkTally tally;
    // Observers must not call addObserver from their answer, since a growing vector would
    // invalidate this loop. One added twice is called twice.
    for (ZephraMMSPluginNodeObserver* observer : m_observers)
        tally.add(observer->onSubjectChanged(value, path, pathLength, address));
    return tally.result();
}

} // namespace ZEPHRA

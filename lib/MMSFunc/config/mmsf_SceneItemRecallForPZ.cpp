// The console's scene item recalled into the live model, with the captures and restores of the
// recall's undo, and the repairs of stereo pairs the recall leaves half linked.
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ_p.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_Isolate.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "MMSFunc/mmsf_Result.h"

#include "klib/KVariant.h"

#include <string>
#include <vector>

namespace MMSFUNC {

using namespace SceneItemShared;

namespace {

    constexpr int32_t kStaleHash = 6;
    // Relation values of a linked pair: the first channel holds 128 and the channel right after it
    // holds 1.
    constexpr int32_t kPairFirst = 128;
    constexpr int32_t kPairSecond = 1;

    // Reads the parameter for all its indices in one go. A failure sets *result and success leaves
    // it alone, so one variable can collect several reads; after a failure the vector may be
    // short, and callers bound their loops by its size.
    std::vector<KVariant> readAll(MMS::IField* field, const char* path, int32_t* result)
    {
        std::vector<KVariant> values;
        MMSAddress address;
        if (!pointAt(address, field, nullptr, path, nullptr, 0) || isFailure(address.setAllWildcards())
            || isFailure(address.getValues(MMSAddress::kAccessValue, values)))
            *result = kResultFailed;
        return values;
    }

    // A channel past the end has no flag, which lets isOrphan ask for the neighbour of the last
    // channel.
    bool hasPairFlag(const std::vector<KVariant>& relations, size_t channel, int32_t flag)
    {
        return channel < relations.size() && relations[channel].toInt() == flag;
    }

    // A channel is an orphan when it claims a pair its neighbour does not confirm. With relations
    // 128, 1, 128, 0 channels 0 and 1 confirm each other, while channel 2 is an orphan because
    // channel 3 does not hold 1. A channel 0 that holds 1 is an orphan too, having nothing before
    // it.
    bool isOrphan(const std::vector<KVariant>& relations, size_t channel)
    {
        const int32_t relation = relations[channel].toInt();
        if (relation == kPairFirst)
            return !hasPairFlag(relations, channel + 1, kPairSecond);
        if (relation == kPairSecond)
            return channel == 0 || !hasPairFlag(relations, channel - 1, kPairFirst);
        return false;
    }

    // Unlinks one orphaned channel in a scratch copy, then writes its whole Signal collection
    // back in one block so that no reader sees half a repair.
    int32_t unlinkChannel(MMS::IField* live, MMS::IField* scratch, const std::string& signalPath, int32_t channel)
    {
        int32_t result = 0;
        // Input channels have no pan link: a leaf the layout lacks is skipped.
        for (const char* leaf : { "/Relation", "/PanLink" }) {
            MMSAddress parameter;
            if (pointAt(parameter, scratch, kScratchRoot, (signalPath + leaf).c_str(), &channel, 1)
                && isFailure(parameter.setValue(KVariant(int32_t(0)), 0)))
                result = kResultFailed;
        }
        // The block written to the live field holds everything the scratch has for this channel's
        // Signal, not just the two leaves cleared above, so the scratch must carry the values the
        // other parameters are to keep.
        MMSAddress inScratch;
        MMSAddress inLive;
        DataSnapshot block;
        if (!pointAt(inScratch, scratch, kScratchRoot, signalPath.c_str(), &channel, 1)
            || !pointAt(inLive, live, nullptr, signalPath.c_str(), &channel, 1)
            || isFailure(block.capture(scratch, kScratchRoot, inScratch, 0))
            || isFailure(block.restore(live, nullptr, inLive, nullptr, 0, kNoGroup, true, kLastWrite)))
            result = kResultFailed;
        return result;
    }

} // namespace

// Sets to 0 the relation of channels that are half of a pair, as a filtered recall can leave them.
// The work is the same for each signalPath; a missing collection or mixing field gives
// kResultFailed.
int32_t repairOrphanPairs(FieldCollection* collection, const char* signalPath)
{
    MMS::IField* live = collection ? collection->facade(FieldCollectionForPZ::kMixingRow) : nullptr;
    if (!live)
        return kResultFailed;
    int32_t result = 0;
    const std::string path(signalPath);
    const std::vector<KVariant> relations = readAll(live, (path + "/Relation").c_str(), &result);
    // The orphans are collected from one reading before any of them is written, so a repair cannot
    // influence the judgement of its neighbour. Relations 128, 128, 1 give channel 0 as the one
    // orphan; channels 1 and 2 stay a pair.
    std::vector<int32_t> orphans;
    for (size_t channel = 0; channel < relations.size(); ++channel)
        if (isOrphan(relations, channel))
            orphans.push_back(static_cast<int32_t>(channel));
    // With nothing to repair no scratch field is made, but a failed reading is still returned.
    if (orphans.empty())
        return result;
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    for (int32_t channel : orphans)
        result |= unlinkChannel(live, scratch, path, channel);
    wrapper.releaseField(&scratch);
    return isFailure(result) ? kResultFailed : 0;
}

// Makes the monitor source switches of a linked bus pair agree, the first bus deciding. The
// relations come from the mixing field and the switches from the setup field, and busKind names
// the branch in both.
int32_t pairMonitorSources(FieldCollection* collection, const char* busKind)
{
    MMS::IField* mixing = collection ? collection->facade(FieldCollectionForPZ::kMixingRow) : nullptr;
    MMS::IField* setup = collection ? collection->facade(FieldCollectionForPZ::kSetupRow) : nullptr;
    if (!mixing || !setup)
        return kResultFailed;
    int32_t result = 0;
    const std::string kind(busKind);
    const std::vector<KVariant> relations = readAll(mixing, (kind + "/Signal/Relation").c_str(), &result);
    const std::string flagPath = "Monitor/Source/" + kind + "/On";
    std::vector<KVariant> flags = readAll(setup, flagPath.c_str(), &result);
    bool changed = false;
    // Written as bus + 1 < size, so that an empty list ends the loop at once and flags[bus + 1]
    // stays in range.
    for (size_t bus = 0; bus + 1 < flags.size() && bus < relations.size(); ++bus) {
        // Relations 128, 1 with switches on, off become on, on; off, on becomes off, off.
        if (relations[bus].toInt() == kPairFirst && flags[bus + 1] != flags[bus]) {
            flags[bus + 1] = flags[bus];
            changed = true;
        }
    }
    if (!changed)
        return result;
    // The whole list goes back in one write, and only when a switch really changed.
    MMSAddress all;
    if (!pointAt(all, setup, nullptr, flagPath.c_str(), nullptr, 0) || isFailure(all.setAllWildcards())
        || isFailure(all.setValues(flags, 0)))
        return kResultFailed;
    return result;
}

// Restores the scene's rows into the live model, then repairs what a partial restore can leave
// inconsistent. A row that fails does not stop the others, so a kResultFailed at the end can mean
// a model that is partly recalled.
int32_t SceneItemImplForPZ::recall(
    RecallSafe* recallSafe, Isolate*, const DataHash* expectedHash, uint32_t origin, int32_t, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    if (!isLoaded()) {
        const int32_t reloaded = reload();
        if (isFailure(reloaded))
            return reloaded;
    }
    // Compared after the reload, so that the hash belongs to the contents about to be written. A
    // mismatch ends the recall before the live model is touched.
    if (expectedHash && !m_hash.matches(expectedHash))
        return kStaleHash;
    const bool safeActive = recallSafe && recallSafe->isActive();
    const bool focusActive = m_focus.isActive();
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount(); ++row) {
        if (!isInScene(row))
            continue;
        if (focusActive && safeActive) {
            recallSafe->apply(row);
            // With both filters active the merge goes into a copy, because m_focus must keep its
            // own filter for the next recall. recallSafe->apply comes first, as it prepares the
            // filter read here.
            AbstractFilter merged(m_focus.filter(row));
            if (isFailure(merged.merge(recallSafe->filter(row))))
                result = kResultFailed;
            result |= restoreRow(row, &merged, origin);
        } else if (focusActive) {
            result |= restoreRow(row, &m_focus.filter(row), origin);
        } else if (safeActive) {
            recallSafe->apply(row);
            result |= restoreRow(row, &recallSafe->filter(row), origin);
        } else {
            // Null stands for no filter at all, which restores the row whole.
            result |= restoreRow(row, nullptr, origin);
        }
    }
    MMS::IField* sceneInfo = m_collection->facade(FieldCollectionForPZ::kSceneInfoRow);
    if (sceneInfo)
        result |= copyInfo(m_infoField, kInfoRoot, sceneInfo, nullptr);
    // A filter can let one channel of a pair through and hold back the other, so the pairs are
    // checked once all rows are written.
    for (const char* signal : { "InputChannel/Signal", "Mix/Signal", "Matrix/Signal" })
        result |= repairOrphanPairs(m_collection, signal);
    // Must follow the repairs above: it reads the relations, and an orphaned first channel would
    // still pass for a pair.
    for (const char* bus : { "Mix", "Matrix" })
        result |= pairMonitorSources(m_collection, bus);
    return isFailure(result) ? kResultFailed : 0;
}

int32_t SceneItemImplForPZ::restoreRow(int32_t row, const AbstractFilter* filter, uint32_t origin)
{
    const DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(row)];
    // A row without stored data leaves the live field as it is and counts as success.
    if (!snapshot.isValid())
        return 0;
    return isFailure(snapshot.restore(m_collection->facade(row), nullptr, filter, origin, kNoGroup, true, kLastWrite))
        ? kResultFailed
        : 0;
}

// Takes the live state in the form restoreSnapshots expects, one entry per row. The vector is
// resized and reused, so rows outside the scene are cleared to keep an older capture from coming
// back.
int32_t SceneItemImplForPZ::captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    snapshots.resize(static_cast<size_t>(rowCount()));
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount(); ++row) {
        DataSnapshot& snapshot = snapshots[static_cast<size_t>(row)];
        if (!isInScene(row))
            snapshot.clear();
        else if (isFailure(snapshot.capture(m_collection->facade(row), nullptr)))
            result = kResultFailed;
    }
    return result;
}

// Counterpart of captureCurrent. Invalid entries are skipped, and so are rows beyond the end of a
// shorter vector.
int32_t SceneItemImplForPZ::restoreSnapshots(
    const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource, uint32_t origin, int32_t, int32_t)
{
    if (!m_collection)
        return kResultBadArgument;
    int32_t result = 0;
    for (int32_t row = 0; row < rowCount() && row < static_cast<int32_t>(snapshots.size()); ++row) {
        const DataSnapshot& snapshot = snapshots[static_cast<size_t>(row)];
        if (!isInScene(row) || !snapshot.isValid())
            continue;
        // A row the filter source does not select is restored without a filter.
        const AbstractFilter* filter
            = filterSource && filterSource->isSelected(row) ? &filterSource->filter(row) : nullptr;
        if (isFailure(snapshot.restore(m_collection->facade(row), nullptr, filter, origin, kNoGroup, true, kLastWrite)))
            result = kResultFailed;
    }
    return result;
}

} // namespace MMSFUNC

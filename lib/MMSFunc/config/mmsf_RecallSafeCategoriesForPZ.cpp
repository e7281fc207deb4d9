/*
 * Turns "this category of this channel is safe" into selected addresses in a set of field-kind
 * filters. setAddresses resolves the table rows on a collection and has to run before mark, which
 * walks only the stored entries. For each entry of the wanted category, mark puts the channel
 * index into the address as the row's index mode says and selects the result. The whole channel
 * and its input also follow the patch to the port feeding the channel.
 */
#include "MMSFunc/config/mmsf_RecallSafeCategoriesForPZ.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_FieldKindFiltersForPZ.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "klib/Report.h"

namespace MMSFUNC {

namespace {

    constexpr uint32_t kMaxIndexedAddresses = 2;

    // Puts the channel index into a row's address as its index mode says. Answers the number of
    // addresses to mark; an address whose index is refused is left out.
    uint32_t indexedAddresses(MMSAddress (&out)[kMaxIndexedAddresses], const MMSAddress& base, uint32_t mode,
                              uint32_t kind, uint32_t index)
    {
        const int32_t channel = static_cast<int32_t>(index);
        MMSAddress& first = out[0];
        first = base;
        int32_t result = 0;
        switch (mode) {
        case kIndexUnchanged:
            break;
        case kIndexChannelAllBelow:
            // The wildcards go in before the channel; the other way round they would overwrite the
            // index at level 0.
            first.setAllWildcards();
            result = first.setIndex(0, channel);
            break;
        case kIndexRack:
            // Outside the FX bus kind, two neighbouring indices share one rack: 4 and 5 both give
            // 2.
            result = first.setIndex(0, kind == kRefFxBus ? channel : channel / 2);
            break;
        case kIndexChannelEverySend:
            result = first.setIndex(0, channel);
            first.setWildcard(1);
            break;
        case kIndexEverySourceToBus:
            first.setWildcard(0);
            result = first.setIndex(1, kind == kRefFxReturn ? channel / 2 : channel);
            break;
        case kIndexSecondLevel:
            result = first.setIndex(1, channel);
            break;
        case kIndexEveryChannel:
            first.setWildcard(0);
            break;
        case kIndexEveryPort:
        case kIndexEveryLinkGroup:
            first.setWildcard(1);
            break;
        // One index stands for two neighbours: index 3 gives 6 and 7. count moves on only when a
        // member is accepted, so a refused one is overwritten or left beyond the returned count.
        case kIndexChannelPair: {
            uint32_t count = 0;
            for (int32_t member = 0; member < 2; ++member) {
                out[count] = base;
                if (out[count].setIndex(0, 2 * channel + member) >= 0)
                    ++count;
            }
            return count;
        }
        default:
            K_DBGBRK();
            return 0;
        }
        // A refused index gives 0 addresses, so a half-filled address is not selected. Modes that
        // set no index keep result at 0 and give 1.
        return result < 0 ? 0 : 1;
    }

} // namespace

void RecallSafeCategoriesForPZ::setAddresses(FieldCollection* collection)
{
    m_collection = collection;
    for (uint32_t kind = 0; kind < kRecallSafeKindCount; ++kind) {
        m_entries[kind].clear();
        const RecallSafeCategoryRow* rows = recallSafeCategoryRows(kind);
        // The list ends at the first null path; the row limit bounds the scan as well.
        for (uint32_t row = 0; row < kRecallSafeMaxCategoryRows && rows[row].path; ++row) {
            if (rows[row].kind != kind) {
                K_DBGBRK();
                continue;
            }
            // The entry keeps a pointer to the table row, not a copy, so the table has to outlive
            // this object.
            m_entries[kind].push_back(
                { &rows[row],
                  MMSAddress(collection, static_cast<int32_t>(rows[row].fieldKind), nullptr, rows[row].path) });
        }
    }
    m_builtInInputPort.setPathInCollection(collection, ISceneFilterImpl::kFieldKindProcessing, nullptr,
                                           kBuiltInInputPortPath);
    m_danteInputPort.setPathInCollection(collection, ISceneFilterImpl::kFieldKindProcessing, nullptr,
                                         kDanteInputPortPath);
}

void RecallSafeCategoriesForPZ::mark(FieldKindFiltersForPZ& filters, uint32_t kind, uint32_t index,
                                     uint32_t category) const
{
    if (kind >= kRecallSafeKindCount)
        return;
    for (const Entry& entry : m_entries[kind]) {
        if (entry.row->category == category)
            markRow(filters, entry, kind, index);
    }
    // The port lies outside the channel's own rows, so it has to be found through the patch and
    // marked separately.
    if (category == kCategoryWholeChannel || category == kCategoryInput)
        markPatchedPort(filters, kind, index);
}

void RecallSafeCategoriesForPZ::markRow(FieldKindFiltersForPZ& filters, const Entry& entry, uint32_t kind,
                                        uint32_t index) const
{
    if (entry.address.depth() == 0)
        return;
    MMSAddress addresses[kMaxIndexedAddresses];
    const uint32_t count = indexedAddresses(addresses, entry.address, entry.row->indexMode, kind, index);
    for (uint32_t n = 0; n < count; ++n)
        filters.select(static_cast<int32_t>(entry.row->fieldKind), addresses[n]);
}

void RecallSafeCategoriesForPZ::markPatchedPort(FieldKindFiltersForPZ& filters, uint32_t kind, uint32_t index) const
{
    if (kind != kRefInput && kind != kRefStereoInput && kind != kRefFxReturn)
        return;
    ChannelRef source;
    // A channel whose source cannot be determined keeps its row marks; only the port goes
    // unmarked.
    if (channelInputSource(m_collection, source, ChannelRef(kind, index)) < 0)
        return;
    if (source.kind() == kSourceInput)
        markInputPort(filters, kBuiltInPort, static_cast<int32_t>(source.index()));
    else if (source.kind() == kSourceDante)
        markInputPort(filters, kDantePort, static_cast<int32_t>(source.index()));
}

void RecallSafeCategoriesForPZ::markInputPort(FieldKindFiltersForPZ& filters, InputPort port, int32_t number) const
{
    // Works on a copy, because setIndex changes the address and the member has to stay a template
    // for the next port.
    MMSAddress address = port == kBuiltInPort ? m_builtInInputPort : m_danteInputPort;
    if (address.depth() == 0 || address.setIndex(kInputPortLevel, number) < 0)
        return;
    filters.select(ISceneFilterImpl::kFieldKindProcessing, address);
}

} // namespace MMSFUNC

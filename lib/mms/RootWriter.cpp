/*
 * Writes single values and ranges into a running root and carries each change on to plug-ins and
 * linked channels. A single write goes through writeAt, which stores the value and then runs the
 * plug-ins if it changed; setValue repeats this for the linked partners of the address. A range is
 * stored by RangePass, again once per linked range, or split into setValue calls when the linker
 * does not accept it as a pair. One DirtyFlagHolder serves a whole write with its partners, so its
 * change kinds must be switched before each follow-up step. Success words are combined bit by bit,
 * and a failed store ends the write without undoing earlier ones.
 */
#include "mms/RootWriter.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/CollectionNode.h"
#include "mms/DirtyFlagHolder.h"
#include "mms/ElementPath.h"
#include "mms/IChannelLinker.h"
#include "mms/IndexTuple.h"
#include "mms/LinkedVisit.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterType.h"
#include "mms/ParameterValueAccess.h"
#include "mms/RangeValueWalk.h"
#include "mms/RootParts.h"
#include "mms/SetValueWalk.h"
#include "mms/TreeNavigator.h"
#include "mms/ValueReadWalk.h"
#include "mms/WriteArguments.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    // The change kind set on the holder for what follows from a write, that is plug-in passes and
    // partner stores, in place of the kinds the caller asked for.
    constexpr uint32_t kLinkChange = 1;

    // The result keeps pointers to the images, the holder and the notifier, so these must outlive
    // it.
    WriteSetup setupOf(const RootParts& parts, const ValueImages& images, const WriteArguments& arguments,
        DirtyFlagHolder* holder, SetOrderNotifyWrapper* notifier)
    {
        return WriteSetup { &images, parts.pluginTable(),
            WriteContext { arguments.writerTag, arguments.rangeMode, arguments.writeFilter, holder, notifier } };
    }

    // After a store that changed the value with a plug-in on the path: the plug-in pass with the
    // value as it was stored, read back from the element the store located. 0x800 (and 0x400 when
    // the plug-ins' partners changed something) or the pass's failure.
    int32_t runPluginPass(
        const LocatedWrite& located, const NodeAddress& address, const KVariant& previous, const WriteSetup& setup)
    {
        KVariant stored;
        // The value may differ from the one the caller passed, so it is read back. If the kept
        // copy is gone, it is decoded from the data image at the position recorded for the last
        // level of the path.
        if (located.kept.stillThere()) {
            located.kept.readBack(&stored);
        } else {
            const int32_t read = ParameterValueAccess::decode(*located.parameter, *setup.images,
                located.levels[located.depth - 1].entered.value, located.index, &stored);
            if (isFailure(read))
                return read;
        }
        const int32_t run = SetValueWalk::runPlugins(located, address, stored, &previous, setup);
        if (isFailure(run))
            return run;
        int32_t result = kResultOk;
        // In a plug-in pass kStatusChanged speaks of the partners, so it is translated to
        // kStatusLinkChanged and cannot be taken for a change of the written element. Without
        // kStatusLinkReported it is dropped, and the pass yields kResultOk.
        if ((run & kStatusLinkReported) != 0) {
            result |= kStatusLinkReported;
            if ((run & kStatusChanged) != 0)
                result |= kStatusLinkChanged;
        }
        return result;
    }

    // The array a range write collects previous values in: one element per value, of the
    // parameter's type, over memory of its own. Empty for a text parameter without maximum.
    class PreviousValues {
    public:
        PreviousValues(const ParameterNode* parameter, uint64_t count)
        {
            // Leaves array() null, which later makes the range write skip the plug-in pass. The
            // upper limit is there because KVariantArray takes a 32-bit count.
            if (parameter == nullptr || count == 0 || count > 0xFFFFFFFFull)
                return;
            uint32_t type = KVariant::TypeEmpty;
            uint32_t size = 0;
            switch (parameter->type()) {
            case kTypeInt8:
            case kTypeInt16:
            case kTypeInt32:
                type = KVariant::TypeInt32;
                // For the integer types the low byte of the type code serves as the element size
                // in bytes; kTypeBit gets one byte explicitly.
                size = parameter->type() & 0xFF;
                break;
            case kTypeBit:
            case kTypeUInt8:
            case kTypeUInt16:
            case kTypeUInt32:
                type = KVariant::TypeUInt32;
                size = parameter->type() == kTypeBit ? 1 : parameter->type() & 0xFF;
                break;
            case kTypeString:
                type = KVariant::TypeString;
                size = parameter->textMaximum();
                break;
            case kTypeFloat:
                type = KVariant::TypeFloat;
                size = 4;
                break;
            default:
                return;
            }
            // Tested before any memory is taken. A refused combination of type and size leaves the
            // array null.
            if (isFailure(KVariantArray::checkType(type, size)))
                return;
            // The array works directly on this buffer, so the vector must not be resized
            // afterwards. Ten float elements take 10 * 4 = 40 bytes.
            m_memory.assign(static_cast<std::size_t>(count) * size, 0);
            m_array = std::make_unique<KVariantArray>(m_memory.data(), type, size, static_cast<uint32_t>(count));
        }

        KVariantArray* array() const { return m_array.get(); }

    private:
        // Declared before the array that points into it: members are destroyed in reverse order,
        // so the memory outlives the array.
        std::vector<uint8_t> m_memory;
        std::unique_ptr<KVariantArray> m_array;
    };

} // namespace

// Stores one value at one address and runs the plug-ins on its path. A failed plug-in pass is
// returned as the result although the value is already stored.
int32_t RootWriter::writeAt(
    const NodeAddress& address, const KVariant& value, const WriteSetup& storing, DirtyFlagHolder& holder)
{
    bool pluginOnPath = false;
    KVariant previous;
    LocatedWrite located;
    const int32_t result
        = SetValueWalk::probe(*m_parts.rootCollection, address, value, storing, &pluginOnPath, &previous, located);
    // An unchanged value stops here, so plug-ins run only for real changes.
    if (isFailure(result) || (result & kStatusChanged) == 0 || !pluginOnPath)
        return result;
    holder.setChangeKinds(kLinkChange);
    // The pass works on a copy without the notifier. The caller's setup must keep its own, because
    // setValue uses it again for the next partner.
    WriteSetup plugins = storing;
    plugins.write.notifier = nullptr;
    const int32_t pass = runPluginPass(located, address, previous, plugins);
    return isFailure(pass) ? pass : (result | pass);
}

// Writes the element and then its linked partners one after another, until the linker has no
// further channel or a store fails.
int32_t RootWriter::setValue(const KVariant& value, const NodeAddress& address, const WriteArguments& arguments)
{
    DirtyFlagHolder holder(&m_parts.subscriptions, arguments.changeKinds, arguments.notifyOrigin, arguments.originKey);
    const ValueImages images = m_parts.images();
    const WriteSetup storing = setupOf(m_parts, images, arguments, &holder, &m_parts.notifier);
    IChannelLinker* linker = m_parts.linker;
    if (linker == nullptr)
        return writeAt(address, value, storing, holder);

    // Made only for a linked channel: most writes have none.
    std::optional<KVariant> converted; // the group's value, when the written channel is linked
    std::optional<KVariant> relative; // a relative partner's value
    const KVariant* toStore = &value;
    // Relative partners are calculated from this value and not from the previous partner's result,
    // so their offsets do not add up along the chain.
    const KVariant* base = &value;
    LinkedVisit visit(linker);
    IChannelLinker::ILinkedChannel* channel
        = visit.track(linker->firstLinkedChannel(address.ids, address.indexes, address.depth, nullptr, nullptr));
    // For a linked channel even the first store uses the converted value, so the channel has to be
    // looked up before anything is written.
    if (channel != nullptr) {
        channel->originValue(&converted.emplace(), value);
        toStore = &*converted;
        base = &*converted;
    }
    NodeAddress current = address;
    int32_t word = kResultOk;
    for (bool firstPass = true;; firstPass = false) {
        const int32_t result = writeAt(current, *toStore, storing, holder);
        if (isFailure(result))
            return result;
        word |= result;
        // The first partner is already known from the lookup before the loop. Later ones are asked
        // for with the address that was just written.
        if (!firstPass)
            channel = visit.track(linker->nextLinkedChannel(current.ids, current.indexes, current.depth, channel));
        if (channel == nullptr)
            return word;
        if (channel->isRelative()) {
            // fresh for every partner, as the channel may leave it unset
            channel->relativeValue(&relative.emplace(), *base);
            toStore = &*relative;
        }
        // Partners are addressed with the depth of the original address, so their ids and indexes
        // must have as many levels.
        current = NodeAddress { channel->nodeIds(), channel->indexes(), address.depth };
        holder.setChangeKinds(kLinkChange);
    }
}

// Holds what stays the same while setValues goes from one linked range to the next. Apart from the
// fill flag these are references, so the objects must outlive the pass.
class RootWriter::RangePass {
public:
    RangePass(RootParts& parts, const KVariantArray& values, bool fillFromFirst, const WriteSetup& setup,
        DirtyFlagHolder& holder)
        : m_parts(parts)
        , m_values(values)
        , m_fillFromFirst(fillFromFirst)
        , m_setup(setup)
        , m_holder(holder)
    {
    }

    // Stores the ranges at one address and runs the plug-ins for the elements that changed.
    int32_t write(const RangeAddress& address, KVariantArray* previous)
    {
        bool pluginOnPath = false;
        uint64_t skipped = 0;
        const RangeStart start { m_parts.rootCollection, ElementPositions { 0, 0, 0, 0 }, 0, 0 };
        int32_t result = RangeValueWalk::set(
            start, address, m_values, m_fillFromFirst, m_setup, previous, &pluginOnPath, &skipped);
        // Without previous values there is no way to tell which elements changed, so the plug-ins
        // are left out.
        if (isFailure(result) || (result & kStatusChanged) == 0 || !pluginOnPath || previous == nullptr)
            return result;
        m_holder.setChangeKinds(kLinkChange);
        // Ends the pending mode that setValues switched on for the range store, before the
        // plug-ins make changes of their own.
        m_holder.setPending(false);
        return result | pluginsForChanges(address, *previous);
    }

private:
    // The plug-in pass for every element whose new value differs from its previous one and
    // whose previous value differs from what is stored now; only non-negative answers count.
    int32_t pluginsForChanges(const RangeAddress& address, const KVariantArray& previous)
    {
        uint32_t tuple[kMaxAddressDepth];
        for (uint32_t k = 0; k < address.depth; ++k)
            tuple[k] = address.firstIndexes[k];
        int32_t combined = kResultOk;
        uint32_t taken = 0;
        const ValueImages images = *m_setup.images;
        do {
            const NodeAddress element { address.ids, tuple, address.depth };
            ElementPath path;
            // In this loop continue still moves the tuple on, but no position is used up. If the
            // second of three elements does not exist, the third one takes position 1, in step
            // with the store.
            if (isFailure(path.descend(*m_parts.rootCollection, element)))
                continue; // a collection element beyond its array: the walk took no value
            // Counted before the reads below, so an element that is skipped there still uses its
            // position and the following ones stay aligned.
            const uint32_t position = taken++;
            KVariant written;
            KVariant before;
            KVariant stored;
            if (isFailure(m_values.getAt(&written, m_fillFromFirst ? 0 : position))
                || isFailure(previous.getAt(&before, position))
                || isFailure(
                    ValueReadWalk::getValue(*m_parts.rootCollection, element, images, &stored, nullptr, nullptr)))
                continue;
            // With 5 before, writing 5 is skipped, and so is writing 9 if 5 is still stored. If 9
            // was written and 8 is stored, the plug-ins run and are given 8.
            if (written.equals(before) || before.equals(stored))
                continue;
            const int32_t run = SetValueWalk::runPlugins(*m_parts.rootCollection, element, stored, &before, m_setup);
            if (!isFailure(run))
                combined |= run;
        } while (mmsNextIndexTuple(tuple, address.firstIndexes, address.lastIndexes, address.depth) == kResultOk);
        return combined;
    }

    RootParts& m_parts;
    const KVariantArray& m_values;
    bool m_fillFromFirst;
    const WriteSetup& m_setup;
    DirtyFlagHolder& m_holder;
};

// Stores the whole range at once and then the same values in each linked range. With noLinkGroup
// the linker is ignored and only the given range is written.
int32_t RootWriter::setValues(const KVariantArray& values, const RangeAddress& address, bool fillFromFirst,
    bool noLinkGroup, const WriteArguments& arguments)
{
    IChannelLinker* linker = noLinkGroup ? nullptr : m_parts.linker;
    // When the low byte of the answer is zero, the range cannot be followed as one block. Each
    // element then goes through setValue and finds its own partners.
    if (linker != nullptr
        && (linker->isLinkedPair(address.ids, address.firstIndexes, address.depth, address.lastIndexes) & 0xFF) == 0)
        return setValuesOneByOne(values, address, fillFromFirst, arguments);

    const ParameterNode* parameter = nullptr;
    NodeLocation location;
    // The parameter is needed only to collect previous values for plug-ins, so a root without
    // plug-ins saves the lookup and the buffer. A failed lookup is not reported here, as the store
    // walks the same path itself.
    if (m_parts.pluginsInUse > 0
        && !isFailure(TreeNavigator::find(
            *m_parts.rootCollection, NodeAddress { address.ids, nullptr, address.depth }, &location)))
        parameter = location.parameter;
    // Sized once for the given range and used again for every linked range.
    const PreviousValues previous(parameter, RangeValueWalk::span(address, 0));
    DirtyFlagHolder holder(&m_parts.subscriptions, arguments.changeKinds, arguments.notifyOrigin, arguments.originKey);
    // Must be set before the first store; RangePass::write ends it when it goes on to the
    // plug-ins.
    holder.setPending(true);
    const ValueImages images = m_parts.images();
    const WriteSetup setup = setupOf(m_parts, images, arguments, &holder, &m_parts.notifier);
    RangePass pass(m_parts, values, fillFromFirst, setup, holder);

    RangeAddress current = address;
    int32_t word = kResultOk;
    IChannelLinker::ILinkedChannel* channel = nullptr;
    LinkedVisit visit(linker);
    for (bool first = true;; first = false) {
        const int32_t result = pass.write(current, previous.array());
        if (isFailure(result))
            return result;
        word |= result;
        if (linker == nullptr)
            return word;
        // Every lookup uses the original address, and the previous channel marks how far the
        // search has come.
        channel
            = visit.track(first ? linker->firstLinkedChannel(
                              address.ids, address.firstIndexes, address.depth, address.lastIndexes, nullptr)
                                : linker->nextLinkedChannel(address.ids, address.firstIndexes, address.depth, channel));
        if (channel == nullptr)
            return word;
        // The partner's indexes() and maxIndexes() take the place of the first and last indexes.
        current = RangeAddress { channel->nodeIds(), channel->indexes(), channel->maxIndexes(), address.depth };
        holder.setChangeKinds(kLinkChange);
    }
}

int32_t RootWriter::setValuesOneByOne(
    const KVariantArray& values, const RangeAddress& address, bool fillFromFirst, const WriteArguments& arguments)
{
    // The tuple below has a fixed size, so a deeper address would write past its end.
    if (address.depth > kMaxAddressDepth)
        return kResultBadArgument;
    uint32_t tuple[kMaxAddressDepth];
    for (uint32_t k = 0; k < address.depth; ++k)
        tuple[k] = address.firstIndexes[k];
    int32_t word = kResultOk;
    uint32_t position = 0;
    do {
        KVariant value;
        // With 3 values for 4 elements, three are stored and the fourth step returns
        // kResultBadArgument. When filling, position 0 is read each time and the values cannot run
        // out.
        if (isFailure(values.getAt(&value, fillFromFirst ? 0 : position)))
            return kResultBadArgument;
        ++position;
        // Each call makes its own holder with the caller's change kinds and follows the links of
        // this one element.
        const int32_t result = setValue(value, NodeAddress { address.ids, tuple, address.depth }, arguments);
        if (isFailure(result))
            return result;
        // The bits add up over the range, so a single changed element is enough to set
        // kStatusChanged in the final word.
        word |= result;
    } while (mmsNextIndexTuple(tuple, address.firstIndexes, address.lastIndexes, address.depth) == kResultOk);
    return word;
}

} // namespace MMS

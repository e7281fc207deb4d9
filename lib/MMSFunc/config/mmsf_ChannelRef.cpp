/*
 * Converts between the console's channel description and a compact kind and index pair, and keeps
 * that pair within the valid range where a channel is meant. The checks rest on isValidChannelRef,
 * so their answer follows the current mixer configuration.
 */
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "ZephraCore/ZephraChInfo.h"

namespace MMSFUNC {

ChannelRef::ChannelRef(uint32_t kind, uint32_t index)
{
    // A refused pair needs no else branch, because the member initialisers already made the
    // reference empty.
    if (kind != kRefNone && isValidChannelRef(kind, index)) {
        m_kind = kind;
        m_index = index;
    }
}

ChannelRef::ChannelRef(const ZEPHRA::ZephraChInfo& channel)
{
    assignChInfo(channel);
}

int32_t ChannelRef::assignChInfo(const ZEPHRA::ZephraChInfo& channel)
{
    using ZEPHRA::ZephraChInfo;
    clear();
    if (!channel.isValid() || channel.getNumber() < 0)
        return 0;
    const uint32_t kind = channelRefKindOf(channel.getKind());
    if (kind == kRefNone)
        return kResultFailed;
    const uint32_t number = static_cast<uint32_t>(channel.getNumber());
    m_kind = kind;
    // kInput2 channels are numbered from their own start, so they are moved behind the first input
    // block: with 48 input channels, number 3 becomes index 51.
    m_index = channel.getKind() == ZephraChInfo::kInput2
        ? number + static_cast<uint32_t>(ZephraChInfo::getInputChCount())
        : number;
    return 0;
}

int32_t ChannelRef::set(uint32_t kind, uint32_t index)
{
    if (kind == kRefNone) {
        clear();
        return 0;
    }
    if (!isValidChannelRef(kind, index))
        return kResultFailed;
    m_kind = kind;
    m_index = index;
    return 0;
}

int32_t ChannelRef::setInputSource(uint32_t sourceKind, uint32_t number)
{
    if (sourceKind < kSourceInput || sourceKind > kSourceDante)
        return kResultFailed;
    m_kind = sourceKind;
    m_index = number;
    return 0;
}

void ChannelRef::clear()
{
    m_kind = kRefNone;
    m_index = 0;
}

bool ChannelRef::isValid() const
{
    return isValidChannelRef(m_kind, m_index);
}

const char* ChannelRef::kindName() const
{
    return channelKindName(m_kind);
}

bool ChannelRef::isInputSourceKind() const
{
    // Looks at the kind alone. Kind 1 is also the channel kind "CH", so true doesn't tell which of
    // the two uses the pair has.
    return m_kind >= kSourceInput && m_kind <= kSourceDante;
}

} // namespace MMSFUNC

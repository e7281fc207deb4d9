/*
 * Turns the bit mask stored in a scene's settings field into marks in the inherited filters, where
 * a marked parameter is left alone and an unmarked one is recalled. initialize checks the data
 * format, sizes the filters and resolves the addresses once. update then reads the mask afresh and
 * rebuilds the marks from a full or empty state, so nothing from an earlier mask survives. It must
 * be called again whenever the mask changes.
 */
#include "MMSFunc/config/mmsf_FocusRecallImplForPZ.h"

#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    constexpr const char* kDataFormat = "PZ";

    // The order must follow the Channel enum, since setAddresses uses one index for both: kInput
    // is entry 0 and kMono is entry 8.
    constexpr const char* kChannelPaths[] = {
        "InputChannel", "StInChannel", "FxRtnChannel", "Group", "DCA", "Mix", "StMix", "Stereo", "Mono",
    };

    // The order is free because the sends are handled as one group, but the number of paths must
    // match kSendCount, which sizes m_sends and bounds the loop over this array.
    constexpr const char* kSendPaths[] = {
        "InputChannel/ToMix",   "StInChannel/ToMix", "FxRtnChannel/ToMix", "Group/ToMix",
        "DCA/ToMix",            "InputChannel/ToStMix", "StInChannel/ToStMix", "FxRtnChannel/ToStMix",
        "DCA/ToStMix",          "InputChannel/ToFX", "Group/ToFX",         "InputChannel/ToMono",
    };

    // Levels given as bits (bit 0 level 0 ...) that cover every element.
    constexpr uint32_t kEveryChannel = 1u << 0;
    constexpr uint32_t kEveryPort = 1u << 1;
    // The value is 3, which makes both level 0 and level 1 wildcards.
    constexpr uint32_t kEverySend = kEveryChannel | kEveryPort;

    MMSAddress everyElement(const MMSAddress& address, uint32_t everyLevels)
    {
        // Works on a copy so that the stored address keeps its own levels. For everyLevels 2, only
        // level 1 becomes a wildcard and level 0 stays as resolved.
        MMSAddress expanded = address;
        for (uint32_t level = 0; level < MMSAddress::kMaxDepth; ++level) {
            if ((everyLevels & (1u << level)) != 0)
                expanded.setWildcard(level);
        }
        return expanded;
    }

} // namespace

int32_t FocusRecallImplForPZ::initialize(FieldCollection* collection, int32_t reserved, MMS::IField* settingsField)
{
    // A second call on an initialized object is refused before the settings field or the addresses
    // are touched.
    if (!settingsField || isInitialized())
        return kResultFailed;
    m_settingsField = settingsField;
    m_dataFormat.setPath(settingsField, nullptr, "Focus/DataFormat");
    int32_t result = kResultOk;
    const KVariant format = m_dataFormat.value(&result);
    const char* text = format.getString();
    // The null test must come before strcmp, which may not be given a null pointer.
    if (result < 0 || !text || std::strcmp(text, kDataFormat) != 0) {
        K_DBGBRK();
        return kResultFailed;
    }
    if (setUp(collection, true) < 0) {
        reportErrorAt(__FILE__, __LINE__, "[E] FocusRecallImplForPZ::initialize - Cannot size the filters!\n");
        return kResultFailed;
    }
    // Done after setUp because setAddresses takes the collection from collection() instead of an
    // argument.
    setAddresses();
    return kResultOk;
}

void FocusRecallImplForPZ::setAddresses()
{
    // The mask lives in the scene's settings field, unlike the addresses below, which are resolved
    // in the collection. Each of those must later be marked in the filter of the same kind it is
    // resolved with here.
    m_target.setPath(m_settingsField, nullptr, "Focus/PZ/Target");
    FieldCollection* fields = collection();
    // Paths this console's model lacks stay unresolved; marking through them is ignored.
    for (int32_t channel = 0; channel < kChannelCount; ++channel)
        m_channels[channel].setPathInCollection(fields, kFieldKindMixing, nullptr, kChannelPaths[channel]);
    for (int32_t send = 0; send < kSendCount; ++send)
        m_sends[send].setPathInCollection(fields, kFieldKindMixing, nullptr, kSendPaths[send]);
    m_effects.setPathInCollection(fields, kFieldKindFx, nullptr, "FX");
    m_insertEffects.setPathInCollection(fields, kFieldKindFx, nullptr, "InsFX");
    m_builtInInputPort.setPathInCollection(fields, kFieldKindProcessing, nullptr, "BuiltIn/InputPort");
    m_builtInOutputPort.setPathInCollection(fields, kFieldKindProcessing, nullptr, "BuiltIn/OutputPort");
    m_slotInputPort.setPathInCollection(fields, kFieldKindProcessing, nullptr, "Slot/InputPort");
}

uint32_t FocusRecallImplForPZ::readTarget() const
{
    int32_t result = kResultOk;
    const KVariant target = m_target.value(&result);
    if (result < 0) {
        // An unreadable focus limits nothing: the scene is recalled whole.
        reportErrorAt(__FILE__, __LINE__, "[W] FocusRecallImplForPZ::update - Cannot read the focus target!\n");
        return 0;
    }
    // Unsigned, so that kTargetSends in bit 31 is tested like the other bits and not taken as a
    // sign.
    return static_cast<uint32_t>(target.getInteger());
}

void FocusRecallImplForPZ::recall(int32_t fieldKind, const MMSAddress& address, uint32_t everyLevels)
{
    // Recalling means removing the mark, since a marked parameter is the one left alone.
    filters().deselect(fieldKind, everyElement(address, everyLevels));
}

void FocusRecallImplForPZ::recallChannels(std::initializer_list<Channel> channels)
{
    for (Channel channel : channels)
        recall(kFieldKindMixing, m_channels[channel], kEveryChannel);
}

void FocusRecallImplForPZ::keepChannels(std::initializer_list<Channel> channels)
{
    // The reverse of recallChannels: marks the channels again, so the later of the two calls
    // decides.
    for (Channel channel : channels)
        filters().select(kFieldKindMixing, everyElement(m_channels[channel], kEveryChannel));
}

int32_t FocusRecallImplForPZ::update(int32_t argument)
{
    if (!isInitialized())
        return kResultFailed;
    const uint32_t target = readTarget();
    if (target == 0) {
        // With no marks the filters hold nothing back, and the limit is switched off as well.
        filters().clearAll();
        setActive(false);
        return kResultOk;
    }
    // Everything starts out left alone and the set bits open sections. Target 33 (1 + 32) unmarks
    // the two effect addresses and then kMix, kStMix, kStereo and kMono, and leaves the rest
    // marked.
    filters().selectAll();
    setActive(true);
    if (target & kTargetEffects) {
        recall(kFieldKindFx, m_effects, kEveryChannel);
        recall(kFieldKindFx, m_insertEffects, kEveryChannel);
    }
    if (target & kTargetInputsWithPorts) {
        recallChannels({ kInput, kStIn, kFxRtn });
        recall(kFieldKindProcessing, m_builtInInputPort, kEveryPort);
        recall(kFieldKindProcessing, m_slotInputPort, kEveryPort);
    }
    if (target & kTargetInputs)
        recallChannels({ kInput, kStIn });
    if (target & kTargetGroups) {
        recallChannels({ kInput, kStIn, kFxRtn, kGroup, kDCA });
        if ((target & kTargetInputsWithPorts) == 0)
            keepChannels({ kInput, kStIn, kFxRtn });
        if ((target & kTargetInputs) == 0)
            keepChannels({ kInput, kStIn });
    }
    if (target & kTargetOutputBuses)
        recallChannels({ kMix, kStMix, kStereo, kMono });
    if (target & kTargetOutputPorts)
        recall(kFieldKindProcessing, m_builtInOutputPort, kEveryPort);
    // Placed after the channel steps because those work in the same mixing filter on the parent
    // paths of these sends, and a parent marked later could cover them again.
    if (target & kTargetSends) {
        for (const MMSAddress& send : m_sends)
            recall(kFieldKindMixing, send, kEverySend);
    }
    return kResultOk;
}

} // namespace MMSFUNC

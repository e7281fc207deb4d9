#include "MMSFunc/config/mmsf_HeadAmpLinkerHooks.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_IChannelLinkEngine.h"
#include "MMSFunc/config/mmsf_IHeadAmpLinker.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "klib/Report.h"
#include "mms/IField.h"

#include <atomic>
#include <cstring>

namespace MMSFUNC {

namespace {
    constexpr int32_t kProcessingField = FieldCollectionForPZ::kProcessingRow;
    constexpr int32_t kStatusField = FieldCollectionForPZ::kStatusRow;
    constexpr const char* kHeadAmpGainSwitch = "ChannelLink/Input/HeadAmp/Gain";

    std::atomic<HeadAmpLinkerFactory> g_factory { nullptr };

    IHeadAmpLinker* headAmpLinkerOf(IChannelLinkEngine* engine)
    {
        return engine != nullptr ? dynamic_cast<IHeadAmpLinker*>(engine->specialLinker()) : nullptr;
    }

    bool isExcluded(int32_t fieldIndex, const int32_t* excludedFields, uint32_t excludedCount)
    {
        if (excludedFields == nullptr)
            return false;
        for (uint32_t i = 0; i < excludedCount; ++i) {
            if (excludedFields[i] == fieldIndex)
                return true;
        }
        return false;
    }

    // The engine then hears of the head-amp changes that the Status field reports.
    void subscribeOnStatus(IChannelLinkEngine& engine, FieldCollection& collection)
    {
        MMS::IField* status = collection.facade(kStatusField);
        if (status != nullptr && status->subscribe(0, engine.subscriberId(), 1, 0) < 0)
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                "[E] createHeadAmpLinker - Cannot subscribe on the Status field!\n");
    }

} // namespace

void setHeadAmpLinkerFactory(HeadAmpLinkerFactory factory)
{
    g_factory.store(factory);
}

int32_t createHeadAmpLinker(
    IChannelLinkEngine* engine, int32_t flag, const int32_t* excludedFields, uint32_t excludedCount)
{
    if (engine == nullptr)
        return kResultFailed;
    if (flag != 0 || engine->specialLinker() != nullptr || isExcluded(kProcessingField, excludedFields, excludedCount))
        return 0;
    FieldCollection* collection = engine->fieldCollection();
    MMS::IField* processing = collection != nullptr ? collection->facade(kProcessingField) : nullptr;
    if (processing == nullptr)
        return kResultNoAccess;
    const HeadAmpLinkerFactory factory = g_factory.load();
    std::unique_ptr<IHeadAmpLinker> linker = factory != nullptr ? factory() : nullptr;
    if (!linker)
        return kResultFormat;
    int32_t result = linker->attach(*engine, *processing);
    if (result >= 0)
        result = linker->initialize();
    if (result < 0)
        return result;
    IHeadAmpLinker* installed = linker.get();
    engine->setSpecialLinker(std::move(linker));
    if (processing->setChannelLinker(nullptr, installed) < 0)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] createHeadAmpLinker - Cannot set the channel linker of the Processing field!\n");
    subscribeOnStatus(*engine, *collection);
    return 0;
}

int32_t headAmpStepToFollowedChannel(
    IChannelLinkEngine* engine, int32_t* position, int32_t linkKind, const int32_t* members, uint32_t count)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->stepToFollowedChannel(position, linkKind, members, count) : 0;
}

int32_t headAmpGroupSwitchChanged(
    IChannelLinkEngine* engine, int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->groupSwitchChanged(linkKind, group, channel, switchName, flag) : 0;
}

int32_t headAmpGroupSwitchCaptured(
    IChannelLinkEngine* engine, int32_t linkKind, int32_t group, int32_t channel, const char* switchName, int32_t flag)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->groupSwitchCaptured(linkKind, group, channel, switchName, flag) : 0;
}

int32_t updateHeadAmpLinker(IChannelLinkEngine* engine, int32_t linkKind)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->updateLinks(linkKind) : 0;
}

int32_t resetHeadAmpSwitches(IChannelLinkEngine* engine, const uint8_t* entries, uint32_t count)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    if (linker == nullptr)
        return 0;
    if (entries == nullptr)
        return kResultMissing;
    int32_t result = 0;
    for (uint32_t channel = 0; channel < count; ++channel) {
        if (entries[channel] != 0 && linker->resetHeadAmpSwitch(static_cast<int32_t>(channel)) < 0)
            result = kResultFailed;
    }
    return result;
}

int32_t onHeadAmpSwitchChanged(IChannelLinkEngine* engine, int32_t linkKind, const char* switchName)
{
    IHeadAmpLinker* linker = headAmpLinkerOf(engine);
    if (linker == nullptr || switchName == nullptr || std::strcmp(switchName, kHeadAmpGainSwitch) != 0)
        return 0;
    return linker->headAmpSwitchChanged(linkKindIsBus(linkKind), switchName);
}

} // namespace MMSFUNC

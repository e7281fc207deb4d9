/*
 * Creates the engine's head-amp linker and passes later engine events on to it. Creation takes a
 * linker from the installed factory, prepares it against the Processing field, gives it to the
 * engine and then connects the fields to it. The forwarding hooks keep no linker pointer of their
 * own: they ask the engine each time and do nothing when its special linker is missing or of
 * another type. The factory pointer is the one piece of state shared between engines, and it has
 * to be installed before creation is attempted.
 */
#include "MMSFunc/config/mmsf_HeadAmpLinkerHooks.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_IChannelLinkEngine.h"
#include "MMSFunc/config/mmsf_ChannelLinkerHooks.h"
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

    // Atomic, so the factory can be installed or removed while another thread creates a linker.
    std::atomic<HeadAmpLinkerFactory> g_factory { nullptr };

    ISpecialChannelLinker* headAmpLinkerOf(IChannelLinkEngine* engine)
    {
        // The engine hands out its linker by the general interface, so the cast decides whether it
        // is one these hooks can drive. A null pointer from the engine also casts to null.
        return engine != nullptr ? dynamic_cast<ISpecialChannelLinker*>(engine->specialLinker()) : nullptr;
    }

    bool isExcluded(int32_t fieldIndex, const int32_t* excludedFields, uint32_t excludedCount)
    {
        // A null list excludes nothing, whatever the count says.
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
        // A missing Status field is passed over silently and a refused subscription is only
        // reported, so neither undoes the creation.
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
    // These cases count as success, so a second call for the same engine keeps the existing
    // linker. They are checked before the field is looked up and thus need no Processing field.
    if (flag != 0 || engine->specialLinker() != nullptr || isExcluded(kProcessingField, excludedFields, excludedCount))
        return 0;
    FieldCollection* collection = engine->fieldCollection();
    MMS::IField* processing = collection != nullptr ? collection->facade(kProcessingField) : nullptr;
    if (processing == nullptr)
        return kResultNoAccess;
    const HeadAmpLinkerFactory factory = g_factory.load();
    // No factory and a factory that returns null end the same way, in kResultFormat.
    std::unique_ptr<ISpecialChannelLinker> linker = factory != nullptr ? factory() : nullptr;
    if (!linker)
        return kResultFormat;
    // The linker is attached before it is initialised, and both happen while it is still owned
    // here. On an error the local owner destroys it and the engine keeps no trace of it.
    int32_t result = linker->attach(*engine, *processing);
    if (result >= 0)
        result = linker->initialize();
    if (result < 0)
        return result;
    // The plain pointer must be taken before the move, which empties linker. From then on the
    // engine owns the object, and the field is given a pointer that is valid only while the engine
    // keeps it.
    ISpecialChannelLinker* installed = linker.get();
    engine->setSpecialLinker(std::move(linker));
    // The engine already holds the linker at this point, so a refusal is reported and creation
    // still returns 0.
    if (processing->setChannelLinker(nullptr, installed) < 0)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] createHeadAmpLinker - Cannot set the channel linker of the Processing field!\n");
    subscribeOnStatus(*engine, *collection);
    return 0;
}

int32_t headAmpStepToFollowedChannel(
    IChannelLinkEngine* engine, int32_t* position, int32_t category, const int32_t* members, uint32_t count)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->preferBuiltInMember(position, category, members, count) : 0;
}

int32_t headAmpGroupSwitchChanged(
    IChannelLinkEngine* engine, int32_t category, int32_t group, int32_t leader, const char* switchName, int32_t flag)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->groupChanged(category, group, leader, switchName, flag) : 0;
}

int32_t headAmpGroupSwitchCaptured(
    IChannelLinkEngine* engine, int32_t category, int32_t group, int32_t member, const char* switchName, int32_t flag)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->captureGroup(category, group, member, switchName, flag) : 0;
}

int32_t updateHeadAmpLinker(IChannelLinkEngine* engine, int32_t category)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr ? linker->refreshPorts(category) : 0;
}

int32_t resetHeadAmpSwitches(IChannelLinkEngine*, const uint8_t*, uint32_t)
{
    return 0;
}

int32_t onHeadAmpSwitchChanged(IChannelLinkEngine* engine, int32_t linkKind, const char* switchName)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    // The null test must precede strcmp, which may not be given a null pointer.
    if (linker == nullptr || switchName == nullptr || std::strcmp(switchName, kHeadAmpGainSwitch) != 0)
        return 0;
    return linker->captureAll(linkKindIsBus(linkKind), switchName);
}

bool takeHeadAmpStaleFlag(IChannelLinkEngine* engine)
{
    ISpecialChannelLinker* linker = headAmpLinkerOf(engine);
    return linker != nullptr && linker->takeStaleFlag();
}

} // namespace MMSFUNC

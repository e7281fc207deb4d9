/*
 * Provides the shared factories for the two information fields and fills a field with its starting
 * values. Filling prefers the installed initialiser and falls back to the field's own defaults.
 */
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"

#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_Result.h"

#include "mms/IField.h"

#include <atomic>

namespace MMSFUNC {

namespace {

    constexpr uint8_t kNoWriterTag = 0;
    constexpr uint8_t kNoNotifyOrigin = 0;
    constexpr uint32_t kNoOriginKey = 0;

    std::atomic<FieldInitializer> g_fieldInitializer { nullptr };

} // namespace

LockedFieldFactory& sceneInfoFactory()
{
    // A local static is constructed once, on the first call, even when several threads arrive
    // together.
    static LockedFieldFactory factory("SceneInfo", "mms_SceneInfo.xml");
    return factory;
}

LockedFieldFactory& presetInfoFactory()
{
    static LockedFieldFactory factory("PresetInfo", "mms_PresetInfo.xml");
    return factory;
}

void setFieldInitializer(FieldInitializer initializer)
{
    g_fieldInitializer.store(initializer);
}

int32_t fillInitialValues(MMS::IField* field, const char* rootName, int32_t fieldIndex)
{
    if (!field)
        return kResultFailed;
    // The pointer is loaded once, so removing the initialiser meanwhile cannot turn it null
    // between the test and the call.
    const FieldInitializer initializer = g_fieldInitializer.load();
    if (initializer != nullptr)
        return initializer(fieldIndex, field) < 0 ? kResultFailed : 0;
    // The root name matters only on this path, as the initialiser is not given it.
    return field->resetToDefaults(rootName, kNoWriterTag, kNoNotifyOrigin, kNoOriginKey) < 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC

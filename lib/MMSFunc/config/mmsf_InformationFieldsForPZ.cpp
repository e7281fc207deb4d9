#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"

#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_Result.h"

#include "mms/IField.h"

namespace MMSFUNC {

namespace {

    constexpr uint8_t kNoWriterTag = 0;
    constexpr uint8_t kNoNotifyOrigin = 0;
    constexpr uint32_t kNoOriginKey = 0;

} // namespace

LockedFieldFactory& sceneInfoFactory()
{
    static LockedFieldFactory factory("SceneInfo", "mms_SceneInfo.xml");
    return factory;
}

LockedFieldFactory& presetInfoFactory()
{
    static LockedFieldFactory factory("PresetInfo", "mms_PresetInfo.xml");
    return factory;
}

int32_t fillInitialValues(MMS::IField* field, const char* rootName)
{
    if (!field)
        return kResultFailed;
    return field->resetToDefaults(rootName, kNoWriterTag, kNoNotifyOrigin, kNoOriginKey) < 0 ? kResultFailed : 0;
}

} // namespace MMSFUNC

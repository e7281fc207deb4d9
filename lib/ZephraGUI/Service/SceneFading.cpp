#include "ZephraGUI/Service/SceneItemCacheList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"

#include <string>

namespace ZEPHRA {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr const char* kSceneInfoRoot = "SceneInfo";
constexpr const char* kConsoleStatusRoot = "ConsoleStatus";
constexpr const char* kGuiPrefix = "GUI/View_ServiceScene/";
// Levels in front of "Fading" in the status path.
constexpr uint32_t kGuiPrefixLevels = 2;
// The collection below "Fading" that carries the element number.
constexpr uint32_t kElementLevel = 1;

// A fade setting of a scene, mirrored on the scene screen; GUI values are scene values times
// the scale (milliseconds against tenths of a second for the fade time).
struct FadingRecord {
    const char* scenePath;
    uint32_t scale;
    int32_t elements;
};

constexpr FadingRecord kFadingRecords[] = { { "Fading/FadeTime", 100, 1 }, { "Fading/On", 1, 1 },
    { "Fading/InputChannel/On", 1, 16 }, { "Fading/StInChannel/On", 1, 2 }, { "Fading/FxRtnChannel/On", 1, 4 },
    { "Fading/Mix/On", 1, 6 }, { "Fading/Matrix/On", 1, 2 }, { "Fading/FxBus/On", 1, 2 },
    { "Fading/Stereo/On", 1, 2 } };

MMSFUNC::MMSAddress guiAddress(const MMSFUNC::FieldCollection& fields, const FadingRecord& record)
{
    const std::string path = std::string(kGuiPrefix) + record.scenePath;
    return MMSFUNC::MMSAddress(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, kConsoleStatusRoot, path.c_str());
}

// The value as the other side stores it: scaled up into the GUI, down out of it.
KVariant scaled(const KVariant& value, uint32_t scale, bool toGui)
{
    if (scale == 1)
        return value;
    const auto number = static_cast<uint32_t>(value.toInt());
    return KVariant(toGui ? number * scale : number / scale);
}

// Every element of every record with the screen's status address pointing at it; an element
// that cannot be addressed ends its record.
template <typename Visit>
void forEachFadingElement(Visit visit)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    for (const FadingRecord& record : kFadingRecords) {
        MMSFUNC::MMSAddress gui = guiAddress(fields, record);
        for (int32_t element = 0; element < record.elements; ++element) {
            if (gui.depth() == 0 || gui.setIndex(kGuiPrefixLevels + kElementLevel, element) < 0)
                break;
            visit(record, element, gui);
        }
    }
}

// The screen's values in the scene's scale, handed to write (record, element, value).
template <typename Write>
void forEachGuiValue(Write write)
{
    forEachFadingElement([&write](const FadingRecord& record, int32_t element, const MMSFUNC::MMSAddress& gui) {
        KVariant value;
        if (gui.getValue(value) >= 0)
            write(record, element, scaled(value, record.scale, false));
    });
}

int32_t writeFadingToItem(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle)
{
    int32_t result = 0;
    forEachGuiValue([&](const FadingRecord& record, int32_t element, const KVariant& value) {
        const int32_t indexes[] = { 0, element };
        if (list.setInfo(handle, record.scenePath, indexes, 2, value, 0) != 0)
            result = kFailed;
    });
    return result;
}

} // namespace

int32_t storeSceneItemInfo(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title, const char* comment)
{
    if (!handle.isValid() || title == nullptr || comment == nullptr)
        return kFailed;
    MMSFUNC::ISceneList* list = ZephraSceneListFacade().getSceneList(bank == 0 ? 0 : 1);
    if (list == nullptr || list->openItem(handle) != 0)
        return kFailed;
    int32_t result = list->setInfoText(handle, "Info/Title", nullptr, 0, title, 0);
    if (result == 0)
        result = list->setInfoText(handle, "Info/Comment", nullptr, 0, comment, 0);
    if (result == 0)
        result = writeFadingToItem(*list, handle);
    const int32_t closed = list->closeItem(handle);
    return result == 0 && closed == 0 ? 0 : kFailed;
}

int32_t loadSceneFading(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle)
{
    forEachFadingElement([&list, &handle](const FadingRecord& record, int32_t element, MMSFUNC::MMSAddress& gui) {
        const int32_t indexes[] = { 0, element };
        KVariant value;
        if (list.getInfo(handle, record.scenePath, indexes, 2, value, 0) == 0)
            gui.setValue(scaled(value, record.scale, true), 0);
    });
    return 0;
}

int32_t applyFadingToSceneInfo()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    forEachGuiValue([&fields](const FadingRecord& record, int32_t element, const KVariant& value) {
        MMSFUNC::MMSAddress info(&fields, MMSFUNC::FieldCollectionForPZ::kSceneInfoRow, kSceneInfoRoot, record.scenePath);
        if (info.depth() != 0 && info.setIndex(kElementLevel, element) == 0)
            info.setValue(value, 0);
    });
    return 0;
}

int32_t storeScene(int32_t bank, const char* name, const char* title, const char* comment)
{
    if (name == nullptr || title == nullptr)
        return kFailed;
    MMSFUNC::ISceneList* list = ZephraSceneListFacade().getSceneList(bank == 0 ? 0 : 1);
    if (list == nullptr)
        return kFailed;
    applyFadingToSceneInfo();
    const int32_t stored = list->store(name, title, comment != nullptr ? comment : "", "", 0, 0);
    if (stored == MMSFUNC::kResultDiskFull)
        return stored;
    return stored == 0 ? 0 : kFailed;
}

} // namespace ZEPHRA

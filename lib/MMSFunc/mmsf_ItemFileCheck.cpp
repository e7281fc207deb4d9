#include "MMSFunc/mmsf_ItemFileCheck.h"

#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_SceneItem.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "klib/Report.h"

namespace MMSFUNC {

namespace {

    bool keepIfWhole(bool whole, const std::string& folder, const std::string& name)
    {
        if (whole)
            return true;
        const std::string path = FILECACHE::joinPath(folder, name);
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] ItemFileCheck - [%s] is damaged!\n", path.c_str());
        FILECACHE::FileAccessor::remove(path.c_str(), false);
        return false;
    }

} // namespace

bool keepSceneFileIfWhole(FieldCollection* fields, const std::string& folder, const std::string& name)
{
    SceneItem scene;
    const bool whole = scene.initialize(fields, folder.c_str()) >= 0 && scene.load(nullptr, name.c_str(), false) >= 0;
    return keepIfWhole(whole, folder, name);
}

bool keepPresetFileIfWhole(FieldCollection* fields, const std::string& folder, const std::string& name)
{
    LibraryItem preset;
    const bool whole = preset.initialize(fields, folder.c_str()) >= 0 && preset.load(name.c_str(), false) >= 0;
    return keepIfWhole(whole, folder, name);
}

} // namespace MMSFUNC

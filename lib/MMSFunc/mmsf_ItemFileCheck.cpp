/*
 * Tests a bank file by loading it as the item it should be, and deletes it when that fails. Both
 * checks load into a temporary item and pass the outcome to one shared step that reports and
 * removes. For a scene the title is rescued in between, by reading the archive's blocks directly,
 * since the scene's own load has just failed.
 */
#include "MMSFunc/mmsf_ItemFileCheck.h"

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_SceneItem.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    // Told to the user by the load that named the item: a warning here.
    bool keepIfWhole(bool whole, const std::string& folder, const std::string& name)
    {
        if (whole)
            return true;
        const std::string path = FILECACHE::joinPath(folder, name);
        reportErrorAt(
            KLIB::sourceBaseName(__FILE__), __LINE__, "[W] ItemFileCheck - [%s] is damaged: removed\n", path.c_str());
        FILECACHE::FileAccessor::remove(path.c_str(), false);
        return false;
    }

    // The row is found by its fieldName, whereas the archive's block is matched by the row's
    // shortName. Null when the collection has no such row.
    const FieldInfo* sceneInfoRow(const FieldCollection& fields)
    {
        for (int32_t row = 0; row < fields.fieldCount(); ++row)
            if (std::strcmp(fields.fieldInfo(row)->fieldName, "SceneInfo") == 0)
                return fields.fieldInfo(row);
        return nullptr;
    }

} // namespace

// The record is the file's first block.
std::string sceneTitleAsFarAsItReads(FieldCollection* fields, const std::string& folder, const std::string& name)
{
    const FieldInfo* row = fields ? sceneInfoRow(*fields) : nullptr;
    if (row == nullptr)
        return std::string();
    FILECACHE::MBDF archive;
    // Fails at the damage: the blocks before it stay read.
    archive.load(FILECACHE::joinPath(folder, name).c_str(), true, nullptr, nullptr);
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // A block counts only if it is a field block, bears the record's name and had its data
        // read; one cut off before its data is passed over.
        if (block.signature() != MBDFMMSFieldBlock::kSignature || block.name() != row->shortName
            || !block.isDataBLoaded())
            continue;
        DataSnapshot record;
        SceneItem scene;
        KVariant title;
        // The bytes become a title by way of a snapshot and a temporary scene, in this order: the
        // scene needs its collection before it can take the record, and the record before it can
        // answer the path. The null test guards the std::string built below. A failure ends the
        // search with an empty title.
        if (record.setData(fields->facade(row->index), nullptr, block.dataB(), static_cast<uint32_t>(block.sizeB())) < 0
            || scene.initialize(fields, folder.c_str()) < 0 || scene.setInfoSnapshot(record) < 0
            || scene.getValue("Info/Title", nullptr, 0, title, 0) < 0 || title.getString() == nullptr)
            return std::string();
        return title.getString();
    }
    return std::string();
}

bool keepSceneFileIfWhole(
    FieldCollection* fields, const std::string& folder, const std::string& name, std::string* title)
{
    SceneItem scene;
    const bool whole = scene.initialize(fields, folder.c_str()) >= 0 && scene.load(nullptr, name.c_str(), false) >= 0;
    // Must run before keepIfWhole, which deletes the file. For a whole scene *title is not
    // written, so it keeps whatever the caller had in it.
    if (!whole && title != nullptr)
        *title = sceneTitleAsFarAsItReads(fields, folder, name);
    return keepIfWhole(whole, folder, name);
}

bool keepPresetFileIfWhole(FieldCollection* fields, const std::string& folder, const std::string& name)
{
    LibraryItem preset;
    // The load is tried only on an initialised item; a failed initialize therefore also counts as
    // not whole, and the file is removed.
    const bool whole = preset.initialize(fields, folder.c_str()) >= 0 && preset.load(name.c_str(), false) >= 0;
    return keepIfWhole(whole, folder, name);
}

} // namespace MMSFUNC

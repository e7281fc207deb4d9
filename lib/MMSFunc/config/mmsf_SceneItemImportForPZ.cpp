// The console's scene item importing a scene of the other family: its field blocks converted
// into this console's layout and written back as this console's scene.
#include "MMSFunc/config/mmsf_SceneItemImplForPZ.h"
#include "MMSFunc/config/mmsf_SceneItemImplForPZ_p.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <vector>

namespace MMSFUNC {

using namespace SceneItemShared;

// Takes the file over as it stands when its product tag is this console's, and converts and
// rewrites it when the tag is the other family's; a file of neither gives kResultOtherDocument.
// converted is cleared at the start and becomes 1 only once the converted scene has been written
// and m_fileName names it.
int32_t SceneItemImplForPZ::loadOrImport(
    const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    if (converted)
        *converted = 0;
    if (!m_collection || !fileName)
        return kResultBadArgument;
    if (!m_fileName.empty() && m_fileName != fileName) {
        deleteFile(pathOf(m_fileName));
        m_fileName.clear();
    }
    FILECACHE::MBDF archive;
    int32_t result = openArchive(archive, fileName, false);
    if (isFailure(result))
        return result;
    if (archive.isProduct(productName())) {
        m_fileName = fileName;
    } else if (archive.isProduct(kOtherFamily)) {
        result = convertOtherFamily(fileName);
        // Without newFileName the converted scene goes under the source's own name; with a
        // different one, the source is deleted, but not before the new file has been written.
        const std::string target = newFileName ? newFileName : fileName;
        if (!isFailure(result))
            result = writeFile(target);
        // A failed conversion keeps the user's file.
        if (isFailure(result))
            return kResultFailed;
        if (target != fileName)
            deleteFile(pathOf(fileName));
        m_fileName = target;
        if (converted)
            *converted = 1;
    } else {
        return kResultOtherDocument;
    }
    m_key = key ? key : "";
    // Without keepData the contents are dropped here; recall reloads the item when it finds it
    // unloaded.
    if (!keepData)
        unload();
    return 0;
}

// Fills this item from the archive and leaves the writing to loadOrImport. A block that fails does
// not stop the loop: the codes collect in result, which becomes kResultFailed at the end.
int32_t SceneItemImplForPZ::convertOtherFamily(const std::string& name)
{
    FILECACHE::MBDF archive;
    const int32_t opened = openArchive(archive, name, true);
    if (isFailure(opened))
        return opened;
    if (!archive.isProduct(kOtherFamily))
        return kResultOtherDocument;
    // Rows the archive has no block for must not keep what an earlier scene left in this item.
    resetContents();
    int32_t result = 0;
    const char* infoName = m_collection->fieldInfo(FieldCollectionForPZ::kSceneInfoRow)->shortName;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string blockName = block.name();
        const uint32_t size = static_cast<uint32_t>(block.sizeB());
        if (blockName == infoName) {
            result |= loadInfoImage(block.dataB(), size);
            continue;
        }
        // Blocks find their row by short name, so a block whose name matches no row of the scene
        // is ignored.
        for (int32_t row = 0; row < rowCount(); ++row)
            if (isInScene(row) && blockName == m_collection->fieldInfo(row)->shortName)
                result |= convertFieldBlock(row, block.dataB(), size);
    }
    MMSAddress format;
    KVariant formatDefault;
    // The info image read in the loop describes the other family's scene. Product, mixer type and
    // data format are overwritten after the loop, because an info block read later would bring the
    // old ones back.
    result |= writeInfo("Info/ProductName", KVariant(productName(), KVariant::kMaxStringSize), 0);
    result |= writeInfo("Info/ProductSubName", KVariant(mixerTypeName(), KVariant::kMaxStringSize), 0);
    if (!pointAt(format, m_infoField, kInfoRoot, "Focus/DataFormat", nullptr, 0)
        || isFailure(format.getDefaultValue(formatDefault)) || isFailure(format.setValue(formatDefault, 0)))
        result = kResultFailed;
    // The other family's scenes carry no focus maps of this console: rebuild from the settings.
    m_focus.update();
    m_hash.set(archive.fileId(), archive.fileIdSize());
    return isFailure(result) ? kResultFailed : 0;
}

// Works in a scratch field made from the live one, so the live model is not written: stored block
// into scratch, conversion there, then a capture into the row's snapshot.
int32_t SceneItemImplForPZ::convertFieldBlock(int32_t row, const uint8_t* data, uint32_t size)
{
    MMS::IField* live = m_collection->facade(row);
    if (!live || !data || size == 0) {
        K_DBGBRK();
        return kResultFailed;
    }
    // The head amp clamp changes bytes in place, so it gets a copy and the archive's block stays
    // as read.
    std::vector<uint8_t> image(data, data + size);
    if (row == FieldCollectionForPZ::kProcessingRow && isFailure(headAmpGainClampForTROV(image.data(), size)))
        return kResultFailed;
    FieldFactory wrapper(live);
    MMS::IField* scratch = wrapper.createField(kScratchRoot);
    if (!scratch)
        return kResultFailed;
    DataSnapshot stored;
    // Initial values go in before the block, so a parameter the block does not set still has a
    // defined value.
    int32_t result = fillInitialValues(scratch, kScratchRoot, row);
    if (isFailure(stored.setData(scratch, kScratchRoot, image.data(), size))
        || isFailure(stored.restore(scratch, kScratchRoot, nullptr, 0, kNoGroup, false, kLastWrite)))
        result = kResultFailed;
    // These converters work on parameters and so need the restored scratch, unlike the head amp
    // clamp, which had to see the raw bytes before the restore.
    if (!isFailure(result) && row == FieldCollectionForPZ::kFxRow)
        result = fxDataConverterForTROV(scratch);
    else if (!isFailure(result) && row == FieldCollectionForPZ::kMixingRow)
        result = mixingDataConverterForTROV(scratch);
    DataSnapshot& snapshot = m_snapshots[static_cast<size_t>(row)];
    if (!isFailure(result) && isFailure(snapshot.capture(scratch, kScratchRoot)))
        result = kResultFailed;
    // Reached on success and failure alike: once the scratch exists, no return comes before this
    // line.
    wrapper.releaseField(&scratch);
    return isFailure(result) ? kResultFailed : 0;
}

} // namespace MMSFUNC

/*
 * Merges the chosen parts of a project's extracted memory and scene backups into the console's
 * fields. A memory backup goes block by block to an own-family or other-family branch, which turns
 * a copy of the block's image into a filter with the help of the path tables; image and filter are
 * then merged into the field together. A set filter mark keeps the console's value, a cleared one
 * lets the project's value through. Values of the other family are converted inside the fields, so
 * only after the merges. Scene banks take their own path: scratch fields hold the project's list
 * and status, scene files are extracted slot by slot, and both fields are written once at the end.
 */
#include "MMSFunc/config/mmsf_SelectiveImportForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"
#include "MMSFunc/config/mmsf_InformationFieldsForPZ.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"
#include "MMSFunc/config/mmsf_SetupDataConverterForTROV.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_NodeImageReader_p.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "FileCache/fcache_PathText.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/IField.h"
#include "mms/SelectionMapFunctions.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace MMSFUNC {

namespace {

    using Selector = LoadItemSelectorForPZ;

    // A backup of this product takes the other-family branch: other tables, initial values for two
    // of the fields, and the converters afterwards.
    constexpr const char* kOtherFamilyProduct = "PZ";
    constexpr const char* kScratchRoot = "Root";
    // Scene numbers run from 0 to 99 in each of the two banks, so loadSceneBanks visits 200 slots
    // and calls its step function as many times.
    constexpr uint32_t kScenesPerBank = 100;
    constexpr uint32_t kBanks = 2;
    constexpr uint32_t kNotifyWord = 1;
    constexpr uint8_t kLastWrite = 0x01;
    constexpr uint32_t kNoSubscriber = 0;
    constexpr uint32_t kNoExtra = 0;
    // A scene name without terminator within this many characters counts as empty.
    constexpr uint32_t kMaxFileName = 260;

    // One row of a filter table: the marks below path at the indexes (levels beyond the count
    // are 0); repeat > 1 names repeat rows whose last index counts up from the one given.
    struct PathEntry {
        const char* path;
        uint32_t indexes[MMSAddress::kMaxDepth];
        uint32_t levels;
        uint32_t selector;
        uint32_t repeat;
    };

    // For loads of single parts. The row with repeat 16 expands to the index pairs {0,0} to
    // {0,15}, all under the same selector.
    constexpr PathEntry kSetupSelected[] = {
        { "RecallSafe/PZ", { 0, 0 }, 2, Selector::kRecallSafe, 1 },
        { "Dante/RemoteDevice", { 0, 0 }, 2, Selector::kDanteSetup, 16 },
        { "Dante/Config", { 0, 0 }, 2, Selector::kDanteSetup, 1 },
    };
    // Used for whole and partial loads alike, as the Setup branch of the other family does not ask
    // all() first. The same path stands under two selectors because rows only ever clear marks:
    // either choice is enough to let it through.
    constexpr PathEntry kOtherFamilySetupSelected[] = {
        { "RecallSafe/PZ", { 0, 0 }, 2, Selector::kRecallSafe, 1 },
        { "RecallSafe/PZ", { 0, 0 }, 2, Selector::kEverything, 1 },
        { "MuteSafe", { 0 }, 1, Selector::kEverything, 1 },
        { "Scene", { 0 }, 1, Selector::kEverything, 1 },
    };
    // Repeats count up the last index: the custom banks are {0,0} and {0,1}, the master strips
    // {0,0} to {0,3}.
    constexpr PathEntry kConsoleSetupSelected[] = {
        { "UserDefinedKeys", { 0 }, 1, Selector::kUserDefinedKeys, 1 },
        { "FaderBank/CustomBank", { 0, 0 }, 2, Selector::kCustomFaderBanks, 2 },
        { "FaderBank/MasterStrip", { 0, 0 }, 2, Selector::kCustomFaderBanks, 4 },
    };
    // Applies to whole loads too: the Security block goes through selectTable in either case, so
    // whatever these two paths do not cover keeps the console's value.
    constexpr PathEntry kUserAccountsSelected[] = {
        { "UserAccount/TZ8/Account", { 0, 0, 1 }, 3, Selector::kUserAccount, 1 },
        { "UserAccount/TZ8/UserLevel", { 0, 0, 1 }, 3, Selector::kUserAccount, 1 },
    };
    // Whole imports keep the console's own values of these.
    constexpr PathEntry kConsoleSetupKept[] = {
        { "Common/SelectedCH", { 0, 0 }, 2, 0, 1 },
        { "Common/SendsOnFader", { 0, 0 }, 2, 0, 1 },
        { "FaderBank/SelectedBank", { 0, 0 }, 2, 0, 1 },
        { "FaderBank/Bank", { 0, 0 }, 2, 0, 7 },
    };
    // With a whole load of the own family this is the one path of the Setup block that keeps the
    // console's value.
    constexpr PathEntry kSetupKept[] = { { "RecallSafe/DataFormat", { 0, 0 }, 2, 0, 1 } };
    // Mixing is filled with initial values before the merge, so what this row keeps is the initial
    // value, not what the console held before the load.
    constexpr PathEntry kOtherFamilyMixingKept[] = { { "InputChannel/Signal/Relation", { 0, 0, 0 }, 3, 0, 1 } };

    struct BlockField {
        const char* name;
        int32_t fieldIndex;
    };
    // Block names as the archive stores them, with the field each is merged into. A block missing
    // here is reported as unknown and skipped. Scene is listed although its block is not merged by
    // way of this table; loadSceneBanks reads it by name into a scratch field.
    constexpr BlockField kBlockFields[] = {
        { "Mixing", FieldCollectionForPZ::kMixingRow },
        { "Process", FieldCollectionForPZ::kProcessingRow },
        { "FX", FieldCollectionForPZ::kFxRow },
        { "Setup", FieldCollectionForPZ::kSetupRow },
        { "Security", FieldCollectionForPZ::kSecurityRow },
        { "Scene", FieldCollectionForPZ::kSceneInfoRow },
        { "Preset", FieldCollectionForPZ::kPresetInfoRow },
        { "CnsSetup", FieldCollectionForPZ::kConsoleSetupRow },
        { "CnsStatus", FieldCollectionForPZ::kConsoleStatusRow },
    };

    // The match is exact, including case. -1 means unknown, and callers must test for it before
    // they use the index as a field row.
    int32_t fieldIndexOf(const std::string& blockName)
    {
        for (const BlockField& entry : kBlockFields)
            if (blockName == entry.name)
                return entry.fieldIndex;
        return -1;
    }

    void logUnknownBlock(const std::string& name)
    {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[FilteredLoad] : skip loading Field \"%s\". unknown name.\n", name.c_str());
    }

    // Setting a mark protects the console's value at the merge, clearing it lets the image's value
    // in. The path length handed over includes the terminator: "MuteSafe" has 8 characters and is
    // passed as 9.
    int32_t markPath(uint8_t* filter, uint32_t length, const char* path, const uint32_t* indexes, uint32_t levels,
        bool selected)
    {
        const uint32_t pathLength = static_cast<uint32_t>(std::strlen(path) + 1);
        return selected ? mmsFilterSetPath(filter, length, nullptr, path, pathLength, indexes, levels)
                        : mmsFilterClearPath(filter, length, nullptr, path, pathLength, indexes, levels);
    }

    // Every row of the table, repeats expanded; the function says which rows and how to mark.
    template <size_t N, typename Mark> int32_t forEachRow(const PathEntry (&table)[N], Mark mark)
    {
        // A row that cannot be marked does not stop the others, but the negative result stays, and
        // the block importers then leave the field unwritten instead of merging with a half-made
        // filter.
        int32_t result = 0;
        for (const PathEntry& entry : table) {
            uint32_t indexes[MMSAddress::kMaxDepth] = {};
            std::memcpy(indexes, entry.indexes, sizeof(indexes));
            for (uint32_t copy = 0; copy < entry.repeat; ++copy) {
                // Only the deepest level counts up, so levels must be at least 1. The
                // "FaderBank/Bank" row, starting at {0,0} with repeat 7, marks {0,0} to {0,6}.
                indexes[entry.levels - 1] = entry.indexes[entry.levels - 1] + copy;
                if (mark(entry, indexes) < 0)
                    result = kResultFailed;
            }
        }
        return result;
    }

    // Whole imports: every mark cleared, the table's marks set.
    template <size_t N> int32_t keepTable(uint8_t* filter, uint32_t length, const PathEntry (&table)[N])
    {
        // The filter starts as a copy of the block's own image, so marks that came with the file
        // must go before the table's are set; otherwise they would hold back values of a whole
        // import.
        if (mmsFilterClearAll(filter, length, nullptr) < 0)
            return kResultFailed;
        return forEachRow(table, [&](const PathEntry& entry, const uint32_t* indexes) {
            return markPath(filter, length, entry.path, indexes, entry.levels, true);
        });
    }

    // Selected parts: every mark set, the marks of the rows whose selector is set cleared.
    template <size_t N>
    int32_t selectTable(uint8_t* filter, uint32_t length, const PathEntry (&table)[N], const LoadItemSelector& selector)
    {
        // Starting from all marks set means that a path missing from the table is never imported
        // with a partial load. Rows that are not selected leave their marks alone and count as
        // success, so several rows may name the same path.
        if (mmsFilterSetAll(filter, length, nullptr) < 0)
            return kResultFailed;
        return forEachRow(table, [&](const PathEntry& entry, const uint32_t* indexes) {
            return selector.isSelected(entry.selector) ? markPath(filter, length, entry.path, indexes, entry.levels, false)
                                                       : 0;
        });
    }

    // A scene name from the list field, or empty; a name with a folder part counts as empty,
    // so that nothing outside the bank folder is ever written or removed.
    std::string plainSceneName(const KVariant& value)
    {
        const char* text = value.getString();
        if (text == nullptr)
            return {};
        const size_t length = strnlen(text, kMaxFileName);
        // No terminator was found within the limit. A name of 259 characters still passes, one of
        // 260 counts as empty.
        if (length == kMaxFileName)
            return {};
        const std::string name(text, length);
        // Both kinds of slash and the colon are refused on any platform, as the name comes from
        // the project and is later joined to a folder.
        if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos)
            return {};
        return name;
    }

    // Opens an extracted backup read-only with its block headers.
    int32_t openBackup(const std::string& path, FILECACHE::FileAccessor& file, FILECACHE::MBDF& archive)
    {
        // Loading wants an abort flag; this one stays 0, so opening a backup runs to its end even
        // while the load around it is being aborted. Only headers are read here, so the caller
        // must keep the file open for as long as it loads blocks from the archive.
        std::atomic<uint8_t> neverAborted { 0 };
        if (file.open(path.c_str(), FILECACHE::FileAccessor::kReadOnly) != 0
            || archive.load(path.c_str(), false, &neverAborted, nullptr) < 0)
            return kResultUnreadable;
        return 0;
    }

    std::unique_ptr<uint8_t[]> allocate(uint32_t length)
    {
        // Null stands for a length of 0 as well as for a lack of memory, so one test at the caller
        // covers a field whose size could not be found out too.
        return length == 0 ? nullptr : std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[length]);
    }

} // namespace

// The block's image and a second copy for its filter marks.
struct SelectiveImportForPZ::BlockImage {
    // Stays empty when the block carries no data; runPass then skips the import without counting a
    // failure.
    std::vector<uint8_t> image;
    // Has the same length as the image, since both are handed to the merge with one length. Its
    // values do not matter, only its marks.
    std::vector<uint8_t> filter;
    uint32_t length() const { return static_cast<uint32_t>(image.size()); }
};

SelectiveImportForPZ::SelectiveImportForPZ(
    const FieldCollection& fields, const LoadItemSelector& selector, uint8_t writeOrigin)
    : m_fields(fields)
    , m_selector(selector)
    , m_writeOrigin(writeOrigin)
{
    // Registered ahead of the first archive this object opens, so that the block kinds the import
    // deals with are known when headers are read.
    FILECACHE::registerTopBlockFactory();
    FILECACHE::registerEndBlockFactory();
    FILECACHE::registerFileBlockFactory();
    registerFieldBlockFactory();
}

bool SelectiveImportForPZ::all() const
{
    // A whole load and a load of single parts use the tables in opposite ways: the first names
    // what is kept, the second what is taken.
    return m_selector.isSelected(Selector::kEverything);
}

bool SelectiveImportForPZ::isSelected(uint32_t position) const
{
    return m_selector.isSelected(position);
}

int32_t SelectiveImportForPZ::importCurrentMemory(const std::string& backupPath)
{
    FILECACHE::FileAccessor file;
    FILECACHE::MBDF backup;
    if (openBackup(backupPath, file, backup) < 0)
        return kResultUnreadable;
    const bool otherFamily = backup.isProduct(kOtherFamilyProduct);
    // With a whole load the first pass takes only Setup and the second the remaining blocks, so
    // Setup is merged first wherever it stands in the archive.
    int32_t result = runPass(backup, file, Pass::Setup, otherFamily);
    if (runPass(backup, file, Pass::Others, otherFamily) < 0)
        result = kResultFailed;
    // The converters work on the fields themselves and so need both passes done. They run even
    // when a block failed, because the blocks that did arrive still hold the other family's
    // values.
    if (otherFamily && convertOtherFamilyFields() < 0)
        result = kResultFailed;
    return result < 0 ? kResultFailed : 0;
}

int32_t SelectiveImportForPZ::runPass(FILECACHE::MBDF& backup, FILECACHE::FileAccessor& file, Pass pass, bool otherFamily)
{
    int32_t result = 0;
    for (auto position = backup.begin(); position != backup.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& header = backup.blockAt(position);
        if (header.signature() != MBDFMMSFieldBlock::kSignature)
            continue;
        const std::string name = header.name();
        // Scene is left out of the second pass because its entries depend on which slots are
        // taken, which loadSceneBanks decides slot by slot.
        const bool considered = pass == Pass::Setup ? (!all() || name == "Setup") : (name != "Setup" && name != "Scene");
        if (!considered)
            continue;
        // A block that cannot be read marks the pass as failed, but the blocks after it are still
        // imported.
        if (backup.loadBlock(position, &file) < 0) {
            result = kResultFailed;
            continue;
        }
        const FILECACHE::MBDFAbstractBlock& block = backup.blockAt(position);
        BlockImage image;
        if (block.dataB() != nullptr && block.sizeB() > 0) {
            // Copied out so that the block can be unloaded before the merge; the pointer from
            // dataB() is not used after unloadBlock. The second copy is there to be overwritten
            // with marks.
            image.image.assign(block.dataB(), block.dataB() + block.sizeB());
            image.filter = image.image;
        }
        backup.unloadBlock(position);
        if (!image.image.empty() && importBlock(name, image, otherFamily) < 0)
            result = kResultFailed;
    }
    return result;
}

int32_t SelectiveImportForPZ::importBlock(const std::string& name, BlockImage& block, bool otherFamily)
{
    // An unknown block in a whole load is logged and counts as success, so a project with
    // additional blocks still loads. It also guarantees the branches below a valid field index
    // whenever all() holds.
    if (all() && fieldIndexOf(name) < 0) {
        logUnknownBlock(name);
        return 0;
    }
    return otherFamily ? importOtherFamilyBlock(name, block) : importOwnBlock(name, block);
}

int32_t SelectiveImportForPZ::importOwnBlock(const std::string& name, BlockImage& block)
{
    uint8_t* filter = block.filter.data();
    const uint32_t length = block.length();
    int32_t marked = 0;
    int32_t fieldIndex = fieldIndexOf(name);
    // Security has no table of kept paths and is filtered by selection even with a whole load;
    // Setup and CnsSetup switch between the two kinds of table.
    if (name == "Setup")
        marked = all() ? keepTable(filter, length, kSetupKept) : selectTable(filter, length, kSetupSelected, m_selector);
    else if (name == "CnsSetup")
        marked = all() ? keepTable(filter, length, kConsoleSetupKept)
                       : selectTable(filter, length, kConsoleSetupSelected, m_selector);
    else if (name == "Security")
        marked = selectTable(filter, length, kUserAccountsSelected, m_selector);
    else if (!all()) {
        // With a partial load, a block without a table has nothing to offer: it is skipped as a
        // success and logged only when its name is unknown.
        if (fieldIndex < 0)
            logUnknownBlock(name);
        return 0;
    } else
        filter = nullptr;
    if (marked < 0)
        return kResultFailed;
    // The remaining blocks of a whole load come here with a null filter and are merged completely.
    return writeFieldImage(fieldIndex, block.image.data(), filter, length);
}

int32_t SelectiveImportForPZ::importOtherFamilyBlock(const std::string& name, BlockImage& block)
{
    uint8_t* filter = block.filter.data();
    const uint32_t length = block.length();
    const int32_t fieldIndex = fieldIndexOf(name);
    // Handled before the question of a whole load, as its table carries rows for kEverything
    // itself. With a whole load RecallSafe, MuteSafe and Scene come in, and the rest of Setup
    // keeps the console's values.
    if (name == "Setup") {
        if (selectTable(filter, length, kOtherFamilySetupSelected, m_selector) < 0)
            return kResultFailed;
        return writeFieldImage(fieldIndex, block.image.data(), filter, length);
    }
    if (!all()) {
        if (fieldIndex < 0)
            logUnknownBlock(name);
        return 0;
    }
    // Accounts and console setup of the other family are not taken over; the console's own stay,
    // and this is no failure.
    if (name == "Security" || name == "CnsSetup")
        return 0;
    if (name == "Process") {
        // The gains are clamped in the image, before the merge, so the field never receives a
        // value from outside the range.
        if (headAmpGainClampForTROV(block.image.data(), length) < 0)
            return kResultFailed;
        filter = nullptr;
    } else if (name == "Mixing") {
        if (keepTable(filter, length, kOtherFamilyMixingKept) < 0)
            return kResultFailed;
    } else {
        // With a whole load FX, Preset and CnsStatus end up here. They are merged over the
        // console's present values, without the initial values that Processing and Mixing get
        // first.
        return writeFieldImage(fieldIndex, block.image.data(), nullptr, length);
    }
    // Processing and Mixing start from the console's initial values.
    if (fillInitialValues(m_fields.facade(fieldIndex), nullptr, fieldIndex) < 0)
        return kResultFailed;
    // The filling has to come first: after the merge it would wipe what was imported. Processing
    // passes a null filter, Mixing the one that leaves the relation at its initial value.
    return writeFieldImage(fieldIndex, block.image.data(), filter, length);
}

int32_t SelectiveImportForPZ::convertOtherFamilyFields()
{
    // The three conversions do not depend on each other's success; a failure is remembered while
    // the others still run.
    int32_t result = 0;
    if (mixingDataConverterForTROV(m_fields.facade(FieldCollectionForPZ::kMixingRow)) < 0)
        result = kResultFailed;
    if (fxDataConverterForTROV(m_fields.facade(FieldCollectionForPZ::kFxRow)) < 0)
        result = kResultFailed;
    if (setupDataConverterForTROV(m_fields.facade(FieldCollectionForPZ::kSetupRow)) < 0)
        result = kResultFailed;
    return result;
}

int32_t SelectiveImportForPZ::writeFieldImage(
    int32_t fieldIndex, const uint8_t* image, const uint8_t* filterImage, uint32_t length)
{
    // A field the collection does not have is reported with its own code and without a log line,
    // unlike a merge that fails.
    MMS::IField* field = m_fields.facade(fieldIndex);
    if (field == nullptr)
        return kResultNotOwner;
    auto import = [&](const uint8_t* filter) {
        // A null filter must go with a length of 0, hence the choice here; otherwise filter and
        // image share one length.
        return field->mergeRootImage(image, length, filter, filter ? length : 0, nullptr, nullptr, nullptr, 0,
            m_writeOrigin, kNotifyWord, kLastWrite, kNoSubscriber, kNoExtra);
    };
    // The direct merge is tried first, and the costly way over a scratch field only when it fails
    // with a filter. Without a filter there is nothing to convert, so the failure is final.
    int32_t result = import(filterImage);
    if (result < 0 && filterImage != nullptr) {
        // A filter of an older layout: let a scratch copy of the field convert it into the field's.
        FieldFactory wrapper(field);
        MMS::IField* scratch = wrapper.createField(kScratchRoot);
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> converted;
        // Merging the old filter into the scratch field and reading that back gives the same marks
        // in the present layout, with a size that may differ from the old length. Should any step
        // fail, result still holds the failure of the first attempt.
        if (scratch != nullptr
            && scratch->mergeRootImage(filterImage, length, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, kNotifyWord,
                   kLastWrite, kNoSubscriber, kNoExtra)
                >= 0
            && NodeImageReader(*scratch, nullptr).size(&size) >= 0 && size != 0 && (converted = allocate(size))
            && NodeImageReader(*scratch, nullptr).read(converted.get(), size) >= 0)
            result = field->mergeRootImage(image, length, converted.get(), size, nullptr, nullptr, nullptr, 0,
                m_writeOrigin, kNotifyWord, kLastWrite, kNoSubscriber, kNoExtra);
        // The scratch field is given back whether or not the conversion worked; by now its image
        // is in a buffer of its own.
        if (scratch != nullptr)
            wrapper.releaseField(&scratch);
    }
    if (result < 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[FilteredLoad] MMS::Field Type[%d] failed to import.\n", fieldIndex);
        return kResultFailed;
    }
    return 0;
}

int32_t SelectiveImportForPZ::loadSceneBanks(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const SceneBankSources& sources, const std::function<void()>& step)
{
    MMS::IField* listField = m_fields.facade(FieldCollectionForPZ::kSceneListRow);
    MMS::IField* statusField = m_fields.facade(FieldCollectionForPZ::kSceneStatusRow);
    if (listField == nullptr || statusField == nullptr)
        return kResultNotOwner;
    FieldFactory listFactory(listField);
    FieldFactory statusFactory(statusField);
    MMS::IField* projectList = listFactory.createField(kScratchRoot);
    MMS::IField* projectStatus = statusFactory.createField(kScratchRoot);
    // Called on every way out after this point; the null tests let it serve when only one of the
    // two scratch fields could be made.
    auto release = [&] {
        if (projectList != nullptr)
            listFactory.releaseField(&projectList);
        if (projectStatus != nullptr)
            statusFactory.releaseField(&projectStatus);
    };
    if (projectList == nullptr || projectStatus == nullptr) {
        release();
        return kResultNotOwner;
    }
    // A backup that cannot be read leaves the scratch fields with the console's values.
    {
        FILECACHE::FileAccessor file;
        FILECACHE::MBDF backup;
        if (openBackup(sources.sceneListBackup, file, backup) == 0)
            loadFieldBlock(projectList, "SceneList", file, backup, 0);
    }
    {
        FILECACHE::FileAccessor file;
        FILECACHE::MBDF backup;
        if (openBackup(sources.currentBackup, file, backup) == 0)
            loadFieldBlock(projectStatus, "Scene", file, backup, 0);
    }
    // The bank choice holds for all 100 slots of a bank; protection can then take single slots out
    // again.
    const bool takeBank[kBanks] = { all() || isSelected(Selector::kSceneBankA), all() || isSelected(Selector::kSceneBankB) };
    const bool keepProtected = !m_selector.overrides();

    uint32_t listSize = 0;
    uint32_t statusSize = 0;
    // The sizes come from the console's fields but serve for the project's images as well, since
    // the scratch fields are made by factories of those same fields.
    NodeImageReader(*listField, nullptr).size(&listSize);
    NodeImageReader(*statusField, nullptr).size(&statusSize);
    std::unique_ptr<uint8_t[]> listImage = allocate(listSize);
    std::unique_ptr<uint8_t[]> statusImage = allocate(statusSize);
    std::unique_ptr<uint8_t[]> listFilter = allocate(listSize);
    std::unique_ptr<uint8_t[]> statusFilter = allocate(statusSize);
    if (!listImage || !statusImage || !listFilter || !statusFilter) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[SelectedItemLoader] shortage of memory. cannnot load scene.\n");
        release();
        return kResultNotOwner;
    }
    // The values to import are read from the scratch fields, the filters from the console's own.
    // Marks are wiped in the status images only; the loop then sets or clears the "Bank/Info" mark
    // of all 200 slots in both filters.
    readFieldImage(listImage.get(), listSize, projectList, false);
    readFieldImage(statusImage.get(), statusSize, projectStatus, true);
    readFieldImage(listFilter.get(), listSize, listField, false);
    readFieldImage(statusFilter.get(), statusSize, statusField, true);

    // Protection is read from the console's status, the file name from the project's list: what
    // counts is whether the slot about to be overwritten is protected, not the one in the project.
    MMSAddress protect(statusField, nullptr, "Bank/Info/Protect");
    MMSAddress fileName(projectList, nullptr, "Bank/Info/FileName");
    const std::vector<uint64_t> offsets = project.blockOffsets();
    FILECACHE::ExtractionSession session;
    bool refused = false;
    for (uint32_t bank = 0; bank < kBanks; ++bank) {
        for (uint32_t number = 0; number < kScenesPerBank; ++number) {
            bool take = takeBank[bank];
            if (take && keepProtected) {
                protect.setIndices(static_cast<int32_t>(bank), static_cast<int32_t>(number), 0, 0, 0);
                take = protect.value().getInteger() == 0;
            }
            fileName.setIndices(static_cast<int32_t>(bank), static_cast<int32_t>(number), 0, 0, 0);
            // Read even for a protected slot of a chosen bank, so that its file is struck from the
            // map below although it is not extracted. Slots of a bank not chosen yield an empty
            // name and leave the map as it is.
            const std::string name = takeBank[bank] ? plainSceneName(fileName.value()) : std::string();
            SceneFiles* files = sources.files[bank];
            const auto found = name.empty() || files == nullptr ? SceneFiles::iterator() : files->find(name);
            // Repeats the conditions of the lookup on purpose: without a lookup found is a default
            // iterator, which must not be compared with end().
            if (!name.empty() && files != nullptr && found != files->end()) {
                std::string recordedTitle;
                // A slot that is not taken counts as extracted, so it is neither written nor
                // reported as lost.
                const bool extracted = !take
                    || extractSceneFile(
                           project, openedProject, offsets, found->second, sources.bankFolders[bank], session)
                        >= 0;
                if (!extracted || (take && sources.keepIfWhole && !sources.keepIfWhole(bank, name, recordedTitle))) {
                    // With a callback the loss is reported there and does not change the return
                    // value. Without one it is logged and the whole call ends in kResultNoAccess,
                    // after the remaining slots were still worked through.
                    if (sources.notLoaded) {
                        // The project keeps a scene's title only in its file: the record of the
                        // file as far as it reads, never another file's title.
                        if (!extracted)
                            recordedTitle
                                = titleOfReadablePart(project, openedProject, offsets, found->second, sources);
                        sources.notLoaded(bank, number, recordedTitle);
                    } else {
                        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
                            "[E] SelectedItemLoader - cannot load scene file [%s]!\n", name.c_str());
                        refused = true;
                    }
                }
                // Struck off whether or not the extraction worked, so a later slot with the same
                // name does not extract the file again. What remains in the map is what no slot of
                // a chosen bank named.
                files->erase(found);
            }
            const uint32_t indexes[2] = { bank, number };
            // sizeof counts the terminator, giving 10, the same way markPath counts its paths.
            const uint32_t pathLength = sizeof("Bank/Info");
            if (take) {
                // List and status must get the same mark for a slot, or its entry would mix the
                // project's and the console's data. For bank 1, number 42, the indexes are {1,
                // 42}.
                mmsFilterClearPath(listFilter.get(), listSize, nullptr, "Bank/Info", pathLength, indexes, 2);
                mmsFilterClearPath(statusFilter.get(), statusSize, nullptr, "Bank/Info", pathLength, indexes, 2);
            } else {
                mmsFilterSetPath(listFilter.get(), listSize, nullptr, "Bank/Info", pathLength, indexes, 2);
                mmsFilterSetPath(statusFilter.get(), statusSize, nullptr, "Bank/Info", pathLength, indexes, 2);
            }
            // Runs for slots that are not taken too, so the number of progress steps does not
            // depend on the selection.
            if (step)
                step();
        }
    }
    // The images are complete by now and no longer need the scratch fields. fileName points into
    // one of them and must not be used from here on.
    release();
    writeFieldImage(FieldCollectionForPZ::kSceneListRow, listImage.get(), listFilter.get(), listSize);
    writeFieldImage(FieldCollectionForPZ::kSceneStatusRow, statusImage.get(), statusFilter.get(), statusSize);
    return refused ? kResultNoAccess : 0;
}

int32_t extractSceneFile(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const std::vector<uint64_t>& offsets, size_t index, const std::string& folder,
    FILECACHE::ExtractionSession& session)
{
    // One index serves for both the block's place in the archive and its offset, so offsets must
    // be the list of this same project.
    if (index >= offsets.size())
        return kResultBadArgument;
    const auto position = project.begin() + static_cast<std::ptrdiff_t>(index);
    FILECACHE::MBDFFileBlock* block = project.fileBlockAt(position);
    if (block == nullptr)
        return kResultBadArgument;
    const int32_t loaded = project.loadBlockAt(position, offsets[index], &openedProject);
    // A failed load skips the extraction but not the unloading, so no block stays in memory. The
    // three possible failures become one code, as callers only test for a negative value.
    const int32_t extracted = loaded < 0 ? loaded : block->extract(folder.c_str(), session);
    const int32_t unloaded = project.unloadBlock(position);
    return loaded < 0 || extracted < 0 || unloaded < 0 ? kResultNoAccess : kResultOk;
}

std::string titleOfReadablePart(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const std::vector<uint64_t>& offsets, size_t index, const SelectiveImportForPZ::SceneBankSources& sources)
{
    // Without a scratch folder or a reader for titles there is no way to look into the file; an
    // empty title is the answer to every failure here.
    if (sources.scratchFolder.empty() || !sources.titleOf || index >= offsets.size())
        return std::string();
    const auto position = project.begin() + static_cast<std::ptrdiff_t>(index);
    FILECACHE::MBDFFileBlock* block = project.fileBlockAt(position);
    if (block == nullptr)
        return std::string();
    FILECACHE::ExtractionSession session;
    // Extraction to the bank folder has already failed for this block; this second attempt writes
    // what can be read into the scratch folder, so that no partial scene gets into the bank.
    if (project.loadBlockAt(position, offsets[index], &openedProject) >= 0)
        block->extractReadablePart(sources.scratchFolder.c_str(), session);
    project.unloadBlock(position);
    const std::string name = block->path();
    const std::string part = FILECACHE::joinPath(sources.scratchFolder, name);
    // The title has to be read before the partial file is removed. As extraction may have left no
    // file at all, its existence is tested before the removal.
    const std::string title = sources.titleOf(sources.scratchFolder, name);
    if (FILECACHE::FileAccessor::exists(part.c_str()))
        FILECACHE::FileAccessor::remove(part.c_str(), false);
    return title;
}

int32_t readFieldImage(uint8_t* buffer, uint32_t length, MMS::IField* field, bool clearMarks)
{
    // The length must be the size NodeImageReader reports for the field. A length of 0 is refused
    // as a bad argument instead of passing as an empty image.
    if (buffer == nullptr || length == 0)
        return kResultBadArgument;
    if (field == nullptr || NodeImageReader(*field, nullptr).read(buffer, length) < 0)
        return kResultFailed;
    // An image with its marks cleared holds back nothing when it is used as a filter; callers then
    // set the marks they want.
    if (clearMarks && mmsFilterClearAll(buffer, length, nullptr) < 0)
        return kResultFailed;
    return 0;
}

int32_t loadFieldBlock(MMS::IField* field, const char* blockName, FILECACHE::FileAccessor& file,
    FILECACHE::MBDF& archive, uint8_t writeOrigin)
{
    if (field == nullptr || blockName == nullptr)
        return kResultBadArgument;
    // Stays 0 when the archive has no block of that name, so success does not prove that the field
    // was changed.
    int32_t result = 0;
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& header = archive.blockAt(position);
        if (header.signature() != MBDFMMSFieldBlock::kSignature || header.name() != blockName)
            continue;
        if (archive.loadBlock(position, &file) < 0) {
            result = kResultFailed;
            continue;
        }
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // Merged without a filter, so all values of the block are taken. A block without data is a
        // failure here, whereas runPass passes over it.
        result = block.dataB() == nullptr || block.sizeB() == 0
            ? kResultFailed
            : (field->mergeRootImage(block.dataB(), static_cast<uint32_t>(block.sizeB()), nullptr, 0, nullptr, nullptr,
                   nullptr, 0, writeOrigin, kNotifyWord, kLastWrite, kNoSubscriber, kNoExtra)
                      < 0
                    ? kResultFailed
                    : 0);
        archive.unloadBlock(position);
        // The first block of the name that merges ends the search. After a failure the next one of
        // the same name is tried and its result replaces the earlier one: a bad block followed by
        // a good one returns 0.
        if (result == 0)
            break;
    }
    return result;
}

} // namespace MMSFUNC

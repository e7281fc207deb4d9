// The console bank models over the real library and scene banks in a scratch folder, filled by
// the banks' own store operations.
#include "BankTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/SceneItemCacheListForManager.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"
#include "klib/KVariant.h"

#include "FileCache/fcache_FileTimeStamp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using MMSFUNC::ListItemHandle;
using ZEPHRA::LibraryItemCache;
using ZEPHRA::ZephraEditorFileManagerMimeData;
using ZEPHRA::ZephraEditorMixerModelLibrary;
using ZEPHRA::ZephraEditorMixerModelScene;
using Library = ZEPHRA::ZephraEditorMixerModelLibrary;
using Scene = ZEPHRA::ZephraEditorMixerModelScene;

using namespace BankTest;

// Checks that the models for the console's library and scene banks show, edit, lock, drag, store
// and remove items, and that each change lands in the bank behind them. The path has two steps:
// rescan() makes the bank re-read its folder, and reload() makes the model re-read the bank, so
// files changed outside the bank show up after both, in that order. Results are compared with the
// preset info, the scene list's FileName entries and the files on disk, not just with the model's
// own cells. A scripted library list stands in for a bank where bad values or failed reads are
// needed, and a guard object refuses FileName writes. Calls that return a status answer 0 for
// success and kFailed otherwise.
class BankModelTest : public BankTestBase {};

// ---- library bank --------------------------------------------------------------------------

TEST_F(BankModelTest, LibraryBankShowsEveryPresetWithItsCells)
{
    const ListItemHandle vocal = createPreset("CH", "Lead", "Vocal");
    const ListItemHandle mix = createPreset("MX", "Wedge", "Output");
    writeInfo(vocal, "Info/Rating", KVariant(int32_t(2)));
    writeInfo(mix, "Info/Icon", KVariant("Speaker", 7));
    writeInfo(mix, "Info/Protect", KVariant(int32_t(1)));

    // The presets and their info are stored before the model is built, because the model reads the
    // bank when it is constructed and no reload() follows here.
    Library model(0);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 9);
    const QStringList headers = { "", "Title", "", "Category", "Icon", "Color", "Rate", "Comment", "Date" };
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]) << column;
    // Column 2, the lock column, has no header text and hands out a pixmap through the background
    // role instead. Column 1 has a text and therefore no pixmap.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::BackgroundRole).type(), QVariant::Pixmap);
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());

    // The row order of the two presets is not assumed: the row titled "Lead" is looked up, and the
    // other one is 1 - lead.
    const int lead = model.data(model.index(0, Library::kTitle)).toString() == "Lead" ? 0 : 1;
    const int wedge = 1 - lead;
    const auto cell = [&model](int row, int column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, column), role);
    };
    EXPECT_EQ(cell(lead, Library::kCategory).toString(), "Vocal");
    EXPECT_EQ(cell(lead, Library::kIcon).toString(), "DynamicMic"); // none stored: the type's default
    EXPECT_EQ(cell(wedge, Library::kIcon).toString(), "Speaker");
    EXPECT_EQ(cell(lead, Library::kComment).toString(), "Note");
    EXPECT_EQ(cell(lead, Library::kRate).toUInt(), 2u);
    EXPECT_EQ(cell(wedge, Library::kRate).toUInt(), 0u);
    EXPECT_TRUE(kDate.match(cell(lead, Library::kDate).toString()).hasMatch())
        << cell(lead, Library::kDate).toString().toStdString();
    // The date cell answers text for display but a real QDateTime for the sort role, so sorting
    // follows time and not the characters of the text. For editing it answers nothing.
    EXPECT_TRUE(cell(lead, Library::kDate, kSortRole).toDateTime().isValid());
    EXPECT_FALSE(cell(lead, Library::kDate, Qt::EditRole).isValid());
    EXPECT_EQ(cell(lead, Library::kMark).toBool(), false);
    // The channel type role is answered from whichever column is asked, here title and date: 0 for
    // the "CH" preset and 4 for the "MX" one.
    EXPECT_EQ(cell(lead, Library::kTitle, kChTypeRole).toUInt(), 0u);
    EXPECT_EQ(cell(wedge, Library::kDate, kChTypeRole).toUInt(), 4u);
    EXPECT_EQ(cell(lead, Library::kTitle, kFilePathRole).toString(), presetPath(vocal));
    EXPECT_EQ(model.folderPath(), QString::fromStdString(library(0).getFolder()));

    // The protected preset: greyed, locked, nothing editable, and the rating delegate told so.
    EXPECT_EQ(cell(wedge, Library::kLock).toUInt(), 1u);
    EXPECT_TRUE(model.isLocked(model.index(wedge, 0)));
    // For the rate column the edit role carries the lock state and not the rating: the protected
    // preset answers 1 although its rating is 0, and the open one answers 0 although its rating is
    // 2.
    EXPECT_EQ(cell(wedge, Library::kRate, Qt::EditRole).toUInt(), 1u);
    EXPECT_EQ(cell(lead, Library::kRate, Qt::EditRole).toUInt(), 0u);
    EXPECT_EQ(cell(wedge, Library::kTitle, Qt::BackgroundRole).value<QColor>(), QColor("#CCCCCC"));
    EXPECT_FALSE(cell(lead, Library::kTitle, Qt::BackgroundRole).isValid());
    for (int column : { Library::kTitle, Library::kCategory, Library::kIcon, Library::kColor, Library::kComment }) {
        EXPECT_FALSE(model.flags(model.index(wedge, column)) & Qt::ItemIsEditable) << column;
        EXPECT_TRUE(model.flags(model.index(lead, column)) & Qt::ItemIsEditable) << column;
    }
    // Even on an unprotected preset these columns are not editable through the flags. The lock is
    // changed with toggleLock() and the rating with setData().
    for (int column : { Library::kLock, Library::kRate, Library::kDate })
        EXPECT_FALSE(model.flags(model.index(lead, column)) & Qt::ItemIsEditable) << column;
    EXPECT_TRUE(model.flags(model.index(lead, Library::kMark)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model.flags(model.index(lead, Library::kDate)) & Qt::ItemIsDragEnabled);
    // Row 2 is one past the two presets, so the cell must be invalid rather than a copy of some
    // other row.
    EXPECT_FALSE(cell(2, Library::kTitle).isValid());
}

TEST_F(BankModelTest, LibraryEditsReachTheBankAndTheValueShownWritesNothing)
{
    const ListItemHandle preset = createPreset("FXRN", "Return", "All");
    Library model(0);
    ASSERT_EQ(model.rowCount(), 1);
    const QString file = presetPath(preset);
    // Bytes and modification time are both recorded, because a rewrite with the same content would
    // leave the bytes equal and could show only in the time.
    const QByteArray before = contents(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Each column is offered the value it already holds, and each setData() must answer false. The
    // category is offered as a number: 19 is what the preset stored with "All" already has.
    const struct {
        int column;
        QVariant value;
    } same[] = { { Library::kMark, false }, { Library::kTitle, "Return" }, { Library::kLock, false },
        { Library::kCategory, 19u }, { Library::kIcon, model.data(model.index(0, Library::kIcon)) },
        { Library::kColor, model.data(model.index(0, Library::kColor)) }, { Library::kRate, 0u },
        { Library::kComment, "Note" }, { Library::kDate, model.data(model.index(0, Library::kDate)) } };
    for (const auto& c : same)
        EXPECT_FALSE(model.setData(model.index(0, c.column), c.value)) << c.column;
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);

    // A category has three forms: the number 20 goes in, the key "FXRTN" is stored in the preset,
    // and the text "FX RTN" is shown.
    EXPECT_TRUE(model.setData(model.index(0, Library::kCategory), 20u));
    EXPECT_STREQ(readInfo(preset, "Info/Category").getString(), "FXRTN");
    EXPECT_EQ(model.data(model.index(0, Library::kCategory)).toString(), "FX RTN");
    EXPECT_TRUE(model.setData(model.index(0, Library::kTitle), "Verb"));
    EXPECT_TRUE(model.setData(model.index(0, Library::kComment), "Long hall"));
    EXPECT_TRUE(model.setData(model.index(0, Library::kIcon), "Speaker"));
    EXPECT_TRUE(model.setData(model.index(0, Library::kColor), "Red"));
    EXPECT_TRUE(model.setData(model.index(0, Library::kRate), 3u));
    EXPECT_STREQ(readInfo(preset, "Info/Title").getString(), "Verb");
    EXPECT_STREQ(readInfo(preset, "Info/Comment").getString(), "Long hall");
    // The category is read again after five more edits, which shows that writing the other fields
    // leaves it as it was.
    EXPECT_STREQ(readInfo(preset, "Info/Category").getString(), "FXRTN");
    EXPECT_STREQ(readInfo(preset, "Info/Icon").getString(), "Speaker");
    EXPECT_STREQ(readInfo(preset, "Info/Color").getString(), "Red");
    EXPECT_EQ(readInfo(preset, "Info/Rating").toInt(), 3);
    EXPECT_EQ(model.data(model.index(0, Library::kRate)).toUInt(), 3u);
    EXPECT_EQ(model.data(model.index(0, Library::kTitle)).toString(), "Verb");

    // Marking a row is state of the model alone: it is announced with its own signal, and the
    // reload() that follows drops it.
    QSignalSpy marked(&model, &ZephraEditorMixerModelLibrary::changeMarking);
    EXPECT_TRUE(model.setData(model.index(0, Library::kMark), true));
    EXPECT_EQ(marked.count(), 1);
    EXPECT_EQ(model.reload(), 0);
    EXPECT_FALSE(model.data(model.index(0, Library::kMark)).toBool());

    // Each call flips the stored protection, from 0 to 1 and back to 0. Row 1 does not exist in a
    // bank of one preset, so the last call must fail without touching row 0.
    EXPECT_EQ(model.toggleLock(model.index(0, Library::kLock)), 0);
    EXPECT_EQ(readInfo(preset, "Info/Protect").toInt(), 1);
    EXPECT_TRUE(model.isLocked(model.index(0, 0)));
    EXPECT_EQ(model.toggleLock(model.index(0, Library::kLock)), 0);
    EXPECT_EQ(readInfo(preset, "Info/Protect").toInt(), 0);
    EXPECT_EQ(model.toggleLock(model.index(1, Library::kLock)), kFailed);
}

TEST_F(BankModelTest, AFailedLibraryWriteAnswersFalseAndReleasesTheBank)
{
    const ListItemHandle preset = createPreset("CH", "Gone", "Vocal");
    Library model(0);
    ASSERT_EQ(model.rowCount(), 1);
    // A folder in the preset's place: it can be neither read nor saved.
    const QString file = presetPath(preset);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));

    // Two different fields are tried, so a failed first write must also leave the bank usable for
    // the second one.
    for (int column : { Library::kIcon, Library::kTitle })
        EXPECT_FALSE(model.setData(model.index(0, column), "Changed")) << column;
    // Every open was closed: another thread gets the bank at once.
    std::atomic<bool> done { false };
    std::thread other([&done] {
        library(0).getItemCount();
        done = true;
    });
    // The wait ends after five seconds, so a bank that is still held makes the expectation below
    // fail instead of hanging the whole run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done);
    done ? other.join() : other.detach();
}

TEST_F(BankModelTest, ABankTakesAtMostOneThousandPresets)
{
    const ListItemHandle preset = createPreset("CH", "One", "Vocal");
    const QString folder = QString::fromStdString(library(0).getFolder());
    // The loop runs from 1 to 999, which together with the original makes 1000 files. They are
    // copied behind the bank's back, so the bank does not count them before rescan().
    for (int i = 1; i < 1000; ++i)
        ASSERT_TRUE(QFile::copy(presetPath(preset), QDir(folder).filePath(QString("copy%1.tz8p").arg(i))));
    Library model(0);
    // The bank still counts one preset here, so 999 more reach exactly 1000 and are accepted,
    // while 1000 more would make 1001. After rescan() the count is 1000, and only a request for 0
    // more still fits.
    EXPECT_TRUE(model.canAccept(999));
    EXPECT_FALSE(model.canAccept(1000));
    ASSERT_EQ(model.rescan(), 0);
    EXPECT_EQ(library(0).getItemCount(), 1000u);
    EXPECT_TRUE(model.canAccept(0));
    EXPECT_FALSE(model.canAccept(1));

    // The full bank refuses a dropped preset; nothing is copied.
    const QString pc = m_pc.filePath("Extra.tz8p");
    ASSERT_TRUE(QFile::copy(presetPath(preset), pc));
    QStringList stored;
    // The second argument asks for a move, which would delete the source on success. As the bank
    // is full the source must survive, and the refused file still gets its place in the result
    // list as an empty string.
    EXPECT_EQ(model.dropFiles({ { pc, "Extra.tz8p", false } }, true, stored), kFailed);
    EXPECT_EQ(stored, QStringList({ "" }));
    EXPECT_TRUE(QFile::exists(pc));
    EXPECT_EQ(filesIn(folder).size(), 1000);
}

TEST_F(BankModelTest, DroppedPresetsGetNewNamesAndFailuresAreReported)
{
    const ListItemHandle preset = createPreset("CH", "Drop", "Vocal");
    // The upper-case extension is deliberate: a preset must be recognised whatever the case of its
    // extension.
    const QString copied = m_pc.filePath("Copied.TZ8P");
    const QString moved = m_pc.filePath("Moved.tz8p");
    ASSERT_TRUE(QFile::copy(presetPath(preset), copied));
    ASSERT_TRUE(QFile::copy(presetPath(preset), moved));
    ASSERT_TRUE(QFile::copy(presetPath(preset), m_pc.filePath("notes.txt")));

    Library bankB(1);
    ASSERT_EQ(bankB.rowCount(), 0);
    QStringList stored;
    // This drop is a copy, so the source stays. A file that is no preset is skipped without making
    // the call fail and without taking a place in the result list.
    EXPECT_EQ(bankB.dropFiles({ { copied, "", false }, { m_pc.filePath("notes.txt"), "", false } }, false, stored), 0);
    ASSERT_EQ(stored.size(), 1); // the text file is no preset and skipped
    EXPECT_TRUE(kNewPresetName.match(QFileInfo(stored[0]).fileName()).hasMatch()) << stored[0].toStdString();
    EXPECT_EQ(QFileInfo(stored[0]).absolutePath(), bankB.folderPath());
    EXPECT_TRUE(QFile::exists(copied));

    stored.clear();
    // One failure makes the whole call answer kFailed, yet the files that worked stay stored. The
    // result list keeps the order of the dropped presets, so the first place holds a path and the
    // second, for the missing file, is empty.
    EXPECT_EQ(
        bankB.dropFiles({ { moved, "", false }, { m_pc.filePath("missing.tz8p"), "", false } }, true, stored), kFailed);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored[0].isEmpty());
    EXPECT_TRUE(stored[1].isEmpty());
    EXPECT_FALSE(QFile::exists(moved));
    // The moved source is gone, so its copy is compared with the other file, which was made from
    // the same preset and has the same bytes.
    EXPECT_EQ(contents(stored[0]), contents(copied));

    // The bank was re-read; the model shows it once reloaded.
    EXPECT_EQ(bankB.rowCount(), 0);
    ASSERT_EQ(bankB.reload(), 0);
    EXPECT_EQ(bankB.rowCount(), 2);
    EXPECT_EQ(bankB.data(bankB.index(1, Library::kTitle)).toString(), "Drop");
}

TEST_F(BankModelTest, LibraryDragDataAndRemoval)
{
    const ListItemHandle slashed = createPreset("CH", "A/B:C", "Vocal");
    const ListItemHandle locked = createPreset("CH", "Locked", "Vocal");
    const ListItemHandle vanished = createPreset("CH", "Vanished", "Vocal");
    writeInfo(locked, "Info/Protect", KVariant(int32_t(1)));
    const QString slashedPath = presetPath(slashed);
    Library model(0);
    ASSERT_EQ(model.rowCount(), 3);
    // The file is deleted after the model was filled, so the model still has a row whose file no
    // longer exists when the drag data is built.
    ASSERT_TRUE(QFile::remove(presetPath(vanished)));

    EXPECT_EQ(model.mimeData({}), nullptr);
    EXPECT_EQ(model.mimeData({ model.index(0, Library::kComment) }), nullptr); // title cells only
    QModelIndexList titles;
    // Six cells are passed for three rows. The date cells must add nothing, or a row would be
    // dragged twice.
    for (int row = 0; row < 3; ++row)
        titles << model.index(row, Library::kTitle) << model.index(row, Library::kDate);
    std::unique_ptr<QMimeData> data(model.mimeData(titles));
    auto* dragged = qobject_cast<ZephraEditorFileManagerMimeData*>(data.get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->kind(), ZephraEditorFileManagerMimeData::kLibraryItems);
    ASSERT_EQ(dragged->entries().size(), 2); // the vanished file gives none
    EXPECT_EQ(dragged->entries()[0].sourcePath, slashedPath);
    // The suggested file name comes from the title, with the characters a file name cannot carry
    // replaced: "A/B:C" becomes "A_B_C".
    EXPECT_EQ(dragged->entries()[0].fileName, "A_B_C.tz8p");
    EXPECT_FALSE(dragged->entries()[0].locked);
    EXPECT_EQ(dragged->entries()[1].fileName, "Locked.tz8p");
    EXPECT_TRUE(dragged->entries()[1].locked);
    // The vanished preset stays a row until the next reload.
    EXPECT_EQ(model.rowCount(), 3);

    EXPECT_EQ(model.removeItem(0), 0);
    EXPECT_FALSE(QFile::exists(slashedPath));
    // With three rows the valid ones are 0 to 2, so 3 and -1 are the nearest rows outside on
    // either side.
    EXPECT_EQ(model.removeItem(3), kFailed);
    EXPECT_EQ(model.removeItem(-1), kFailed);
    // The rescan also drops the preset whose file vanished: three presets less the removed one and
    // the vanished one leave one row.
    ASSERT_EQ(model.rescan(), 0);
    ASSERT_EQ(model.reload(), 0);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(BankModelTest, MovedConsoleItemsLeaveTheirBanksThroughTheLists)
{
    const ListItemHandle free = createPreset("CH", "Free", "Vocal");
    const ListItemHandle locked = createPreset("CH", "Held", "Vocal");
    writeInfo(locked, "Info/Protect", KVariant(int32_t(1)));
    const QString freePath = presetPath(free);
    const QString lockedPath = presetPath(locked);
    // The item is named by kind and file path only. The call has to find the bank that holds the
    // path and remove the item there, and it refuses a protected one.
    EXPECT_EQ(ZEPHRA::removeConsoleSource(ZephraEditorFileManagerMimeData::kLibraryItems, freePath), 0);
    EXPECT_FALSE(QFile::exists(freePath));
    EXPECT_EQ(ZEPHRA::removeConsoleSource(ZephraEditorFileManagerMimeData::kLibraryItems, lockedPath), kFailed);
    EXPECT_TRUE(QFile::exists(lockedPath));
    EXPECT_EQ(library(0).getItemCount(), 1u);

    storeScene("A02", "Two");
    storeScene("A04", "Four");
    const ListItemHandle four = scenes(0).getHandleByKey("A04");
    // The scene is protected through the list directly, with the change placed between openItem()
    // and closeItem(). No model takes part in this test.
    ASSERT_EQ(scenes(0).openItem(four), 0);
    ASSERT_EQ(scenes(0).setInfo(four, "Info/Protect", nullptr, 0, KVariant(int32_t(1)), 0), 0);
    ASSERT_EQ(scenes(0).closeItem(four), 0);
    // The entry must be filled beforehand, otherwise finding it empty after the removal would
    // prove nothing.
    ASSERT_FALSE(fileNameEntry(0, 2).isEmpty());
    EXPECT_EQ(ZEPHRA::removeConsoleSource(ZephraEditorFileManagerMimeData::kSceneItems, scenePath("A02")), 0);
    // Removing a scene has to clear its FileName entry as well. The key then gives no valid
    // handle, so the number is free again.
    EXPECT_TRUE(fileNameEntry(0, 2).isEmpty());
    EXPECT_FALSE(scenes(0).getHandleByKey("A02").isValid());
    const QString fourPath = scenePath("A04");
    EXPECT_EQ(ZEPHRA::removeConsoleSource(ZephraEditorFileManagerMimeData::kSceneItems, fourPath), kFailed);
    EXPECT_FALSE(fileNameEntry(0, 4).isEmpty());
    EXPECT_TRUE(QFile::exists(fourPath));
    // A file no bank holds is not removed.
    const QString outside = m_pc.filePath("Two.tz8s");
    ASSERT_TRUE(QFile::copy(fourPath, outside));
    EXPECT_EQ(ZEPHRA::removeConsoleSource(ZephraEditorFileManagerMimeData::kSceneItems, outside), kFailed);
    EXPECT_TRUE(QFile::exists(outside));
}

// A bank that answers "Info" reads from a table; a path it lacks fails.
class ScriptedLibraryList : public MMSFUNC::ILibraryList {
public:
    // The answers by path. Tests change or erase entries between reads to script the next result.
    std::map<std::string, KVariant> info;

    // A path missing from the table returns before the output is touched, so the caller's value
    // stays as it was. The item, the indices and the flags are ignored, so one table serves any
    // handle.
    int32_t getInfo(
        const ListItemHandle&, const char* path, const int32_t*, uint32_t, KVariant& value, uint32_t) override
    {
        const auto found = info.find(path);
        if (found == info.end())
            return kFailed;
        value = found->second;
        return 0;
    }
    int32_t getTimeStamp(const ListItemHandle&, FILECACHE::FileTimeStamp& stamp, bool) override
    {
        // A fixed time whose month, day, hour, minute and second all need padding: it must be
        // shown as "03/09/2024 07:05:01", month first.
        stamp.store(2024, 3, 9, 7, 5, 1);
        return 0;
    }
    // The remaining methods are plain mocks. Unless told otherwise gMock returns a default value
    // from them, so openItem() and closeItem() answer 0, which counts as success.
    MOCK_METHOD(int32_t, store,
        (ListItemHandle*, const ListItemHandle*, const char*, int32_t, const char*, const char*, const char*,
            const char*, uint32_t, int32_t),
        (override));
    MOCK_METHOD(int32_t, recall, (const ListItemHandle&, const char*, int32_t, const char*, uint32_t), (override));
    MOCK_METHOD(int32_t, updateRecallFilter, (), (override));
    MOCK_METHOD(int32_t, openItem, (const ListItemHandle&), (override));
    MOCK_METHOD(int32_t, closeItem, (const ListItemHandle&), (override));
    MOCK_METHOD(int32_t, setInfo,
        (const ListItemHandle&, const char*, const int32_t*, uint32_t, const KVariant&, uint32_t), (override));
    MOCK_METHOD(int32_t, setInfoText,
        (const ListItemHandle&, const char*, const int32_t*, uint32_t, const char*, uint32_t), (override));
    MOCK_METHOD(int32_t, copyItemFrom, (ILibraryList*, const ListItemHandle&, ListItemHandle*, bool), (override));
    MOCK_METHOD(int32_t, removeItem, (const ListItemHandle&), (override));
    MOCK_METHOD(std::string, getFileName, (const ListItemHandle&), (override));
    MOCK_METHOD(bool, isModified, (const ListItemHandle&, int32_t, bool), (override));
    MOCK_METHOD(bool, isItemInitialized, (const ListItemHandle&), (override));
    MOCK_METHOD(std::string, getFolder, (), (override));
    MOCK_METHOD(ListItemHandle, getHandle, (int32_t), (override));
    MOCK_METHOD(uint32_t, getSlotCount, (), (override));
    MOCK_METHOD(uint32_t, getItemCount, (), (override));
    MOCK_METHOD(ListItemHandle, getLastHandle, (), (override));
    MOCK_METHOD(int32_t, reload, (), (override));
    MOCK_METHOD(int32_t, checkModification, (), (override));
    MOCK_METHOD(int32_t, startWatching, (), (override));
    MOCK_METHOD(int32_t, stopWatching, (), (override));
    MOCK_METHOD(int32_t, clear, (), (override));
    MOCK_METHOD(bool, isReady, (), (override));
};

KVariant text(const char* value)
{
    // The length is passed without the terminating zero, so an empty text gives a length of 0. The
    // pointer must not be null, as strlen reads it.
    return KVariant(value, static_cast<uint32_t>(std::strlen(value)));
}

TEST(LibraryItemReading, RatingsOutsideTheScaleAndFailedReads)
{
    testing::NiceMock<ScriptedLibraryList> list;
    // The values are picked for their conversions: rating 5 lies outside the scale, protection 7
    // has to become 1, and the empty icon has to be replaced by a default, here "Monitor" for the
    // type "MX".
    list.info = { { "Info/ChType", text("MX") }, { "Info/Ch", KVariant(int32_t(2)) }, { "Info/Title", text("T") },
        { "Info/Comment", text("C") }, { "Info/Category", text("Output") }, { "Info/Icon", text("") },
        { "Info/Color", text("Blue") }, { "Info/Rating", KVariant(int32_t(5)) },
        { "Info/Protect", KVariant(int32_t(7)) } };
    LibraryItemCache item;
    ASSERT_EQ(ZEPHRA::LibraryItemCacheListForManager::readItemInfo(list, item), 0);
    EXPECT_EQ(item.rating, 0); // 5 is no rating: a new item keeps its 0
    EXPECT_EQ(item.protect, 1);
    EXPECT_EQ(item.channelType, 4);
    EXPECT_EQ(item.channel, 2u);
    EXPECT_EQ(item.category, 11);
    EXPECT_STREQ(item.icon.getString(), "Monitor");
    EXPECT_STREQ(item.timeStampText.getString(), "03/09/2024 07:05:01");

    // The same item is read again on purpose. It first takes over the valid rating 3, and the
    // later -1 must leave that 3 in place, which a fresh item holding 0 could not show.
    list.info["Info/Rating"] = KVariant(int32_t(3));
    ASSERT_EQ(ZEPHRA::LibraryItemCacheListForManager::readItemInfo(list, item), 0);
    EXPECT_EQ(item.rating, 3);
    list.info["Info/Rating"] = KVariant(int32_t(-1));
    ASSERT_EQ(ZEPHRA::LibraryItemCacheListForManager::readItemInfo(list, item), 0);
    EXPECT_EQ(item.rating, 3); // the item keeps what it had

    // Unlike a rating outside the scale, a read that fails makes the whole item fail. The copied
    // table still holds the rating -1 that was accepted just before, so the erased path is the
    // only cause.
    for (const char* path : { "Info/ChType", "Info/Color", "Info/Protect" }) {
        testing::NiceMock<ScriptedLibraryList> missing;
        missing.info = list.info;
        missing.info.erase(path);
        EXPECT_EQ(ZEPHRA::LibraryItemCacheListForManager::readItemInfo(missing, item), kFailed) << path;
    }
}

// ---- scene bank ----------------------------------------------------------------------------

TEST_F(BankModelTest, SceneBankAlwaysShowsItsHundredNumbers)
{
    // A scene bank has a fixed row for each number, stored or not, so the row is the number: in
    // bank 1 row 0 is "B00" and row 99 is "B99".
    Scene model(1);
    ASSERT_EQ(model.rowCount(), 100);
    ASSERT_EQ(model.columnCount(), 6);
    const QStringList headers = { "", "No.", "Title", "", "Comment", "Date" };
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]) << column;
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::BackgroundRole).type(), QVariant::Pixmap);
    EXPECT_EQ(model.data(model.index(0, Scene::kNumber)).toString(), "B00");
    EXPECT_EQ(model.data(model.index(99, Scene::kNumber), kSortRole).toString(), "B99");
    // 132 is Qt::AlignCenter as an integer: 0x80 for the vertical and 0x04 for the horizontal
    // centre.
    EXPECT_EQ(model.data(model.index(7, Scene::kNumber), Qt::TextAlignmentRole).toInt(), 132);

    const QModelIndex title = model.index(7, Scene::kTitle);
    EXPECT_EQ(model.data(title).toString(), "");
    // The lock cell of a scene has three states: 0 for an empty number, 1 for a stored scene that
    // is open, and 2 for a protected one.
    EXPECT_EQ(model.data(model.index(7, Scene::kLock)).toUInt(), 0u);
    EXPECT_FALSE(model.data(title, kFilePathRole).isValid());
    EXPECT_FALSE(model.data(model.index(7, Scene::kDate)).isValid());
    // For sorting, an empty number answers a valid variant that holds a null date, so it can still
    // be compared with the stored scenes. For display it answers nothing.
    const QVariant date = model.data(model.index(7, Scene::kDate), kSortRole);
    EXPECT_TRUE(date.isValid());
    EXPECT_TRUE(date.toDateTime().isNull());
    EXPECT_FALSE(model.flags(title) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(7, Scene::kComment)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(title, "Named"));
    // Removing an empty number counts as success because there is nothing left to do, while a row
    // beyond the hundred numbers is an error.
    EXPECT_EQ(model.removeItem(7), 0);
    EXPECT_EQ(model.removeItem(100), kFailed);
    // Toggling the lock of an empty number also answers 0 but changes nothing: the state stays 0
    // and does not become 1 or 2.
    EXPECT_EQ(model.toggleLock(model.index(7, Scene::kLock)), 0);
    EXPECT_EQ(model.data(model.index(7, Scene::kLock)).toUInt(), 0u);
    EXPECT_EQ(model.toggleLock(model.index(100, Scene::kLock)), kFailed);

    // An empty number still takes its place in the drag data.
    std::unique_ptr<QMimeData> data(model.mimeData({ title }));
    auto* dragged = qobject_cast<ZephraEditorFileManagerMimeData*>(data.get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->kind(), ZephraEditorFileManagerMimeData::kSceneItems);
    ASSERT_EQ(dragged->entries().size(), 1);
    EXPECT_TRUE(dragged->entries()[0].sourcePath.isEmpty());
    EXPECT_TRUE(dragged->entries()[0].fileName.isEmpty());
    EXPECT_EQ(model.mimeData({ model.index(7, Scene::kComment) }), nullptr);
}

TEST_F(BankModelTest, StoredScenesShowEditAndLock)
{
    storeScene("A03", "Three");
    Scene model(0);
    const auto cell
        = [&model](int column, int role = Qt::DisplayRole) { return model.data(model.index(3, column), role); };
    EXPECT_EQ(cell(Scene::kTitle).toString(), "Three");
    EXPECT_EQ(cell(Scene::kComment).toString(), "Comment");
    EXPECT_EQ(cell(Scene::kLock).toUInt(), 1u);
    EXPECT_TRUE(kDate.match(cell(Scene::kDate).toString()).hasMatch()) << cell(Scene::kDate).toString().toStdString();
    EXPECT_TRUE(cell(Scene::kDate, kSortRole).toDateTime().isValid());
    EXPECT_EQ(cell(Scene::kTitle, kFilePathRole).toString(), scenePath("A03"));
    EXPECT_FALSE(cell(Scene::kTitle, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.flags(model.index(3, Scene::kTitle)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.folderPath(), QString::fromStdString(scenes(0).getFolder()));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(model.setData(model.index(3, Scene::kTitle), "Three"));
    EXPECT_FALSE(model.setData(model.index(3, Scene::kComment), "Comment"));
    // False means "not protected" and matches the stored state although the cell itself shows 1,
    // so nothing is written and no change is signalled.
    EXPECT_FALSE(model.setData(model.index(3, Scene::kLock), false));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.setData(model.index(3, Scene::kTitle), "Drei"));
    EXPECT_TRUE(model.setData(model.index(3, Scene::kComment), "Act two"));
    KVariant title;
    KVariant comment;
    // The texts are read back by scene key and not through the model, so a model that only changed
    // its own cache would fail here.
    ASSERT_EQ(ZEPHRA::getSceneItemInfo(KVariant("A03", 3), title, comment), 0);
    EXPECT_STREQ(title.getString(), "Drei");
    EXPECT_STREQ(comment.getString(), "Act two");

    EXPECT_EQ(model.toggleLock(model.index(3, Scene::kLock)), 0);
    EXPECT_EQ(cell(Scene::kLock).toUInt(), 2u);
    EXPECT_TRUE(model.isLocked(model.index(3, 0)));
    EXPECT_EQ(cell(Scene::kNumber, Qt::BackgroundRole).value<QColor>(), QColor("#CCCCCC"));
    EXPECT_FALSE(model.flags(model.index(3, Scene::kTitle)) & Qt::ItemIsEditable);
    ASSERT_EQ(model.reload(), 0);
    EXPECT_EQ(cell(Scene::kLock).toUInt(), 2u); // stored, not only cached
    EXPECT_EQ(model.toggleLock(model.index(3, Scene::kLock)), 0);
    EXPECT_EQ(cell(Scene::kLock).toUInt(), 1u);
}

TEST_F(BankModelTest, StoringAFileReplacesTheSceneUnderANewName)
{
    const QString source = pcScene("Fresh", "Show.tz8s");
    storeScene("A05", "Old");
    const QString oldPath = scenePath("A05");
    Scene model(0);

    // The file is copied into the bank under a newly made name, the FileName entry of number 5 is
    // pointed at it, and the file of the old scene is deleted. The source must stay, because
    // storing is not a move.
    EXPECT_EQ(model.storeFileAt(5, source), 0);
    const QString entry = fileNameEntry(0, 5);
    EXPECT_TRUE(kNewSceneName.match(entry).hasMatch()) << entry.toStdString();
    EXPECT_NE(QDir(model.folderPath()).filePath(entry), oldPath);
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(model.data(model.index(5, Scene::kTitle)).toString(), "Old"); // until the caller reloads
    EXPECT_EQ(model.rescan(), 0);
    ASSERT_EQ(model.reload(), 0);
    EXPECT_EQ(model.data(model.index(5, Scene::kTitle)).toString(), "Fresh");
    // After the reload the model's file path and the scene list's entry must name the same file,
    // otherwise later edits could go to another file than the one recalled.
    EXPECT_EQ(QFileInfo(model.data(model.index(5, Scene::kTitle), kFilePathRole).toString()).fileName(), entry);

    // Into an empty number of bank B.
    Scene bankB(1);
    // Bank B has nothing under number 42, so this is the path without an old scene to clear. The
    // entry is written at once, before any rescan.
    EXPECT_EQ(bankB.storeFileAt(42, source), 0);
    EXPECT_TRUE(kNewSceneName.match(fileNameEntry(1, 42)).hasMatch());
    bankB.rescan();
    ASSERT_EQ(bankB.reload(), 0);
    EXPECT_EQ(bankB.data(bankB.index(42, Scene::kTitle)).toString(), "Fresh");
}

TEST_F(BankModelTest, StoringIsRefusedWithoutChangingTheBank)
{
    const QString source = pcScene("Fresh", "Show.tz8s");
    storeScene("A01", "Own");
    storeScene("A02", "Held");
    Scene model(0);
    ASSERT_EQ(model.toggleLock(model.index(2, Scene::kLock)), 0);
    const QString ownPath = scenePath("A01");
    // The listing is taken after the lock was set, so each later difference can come only from a
    // refused call.
    const QStringList files = filesIn(model.folderPath());
    const QString emptyEntry = fileNameEntry(0, 3);

    // Each case has its own reason to be refused. Storing a number's own file onto itself matters
    // most: a successful store deletes the old scene's file, which here would be the source as
    // well.
    const struct {
        const char* what;
        int row;
        QString path;
    } cases[] = { { "protected number", 2, source }, { "the number's own file", 1, ownPath },
        { "row beyond the numbers", 100, source }, { "negative row", -1, source },
        { "missing source", 3, m_pc.filePath("missing.tz8s") } };
    for (const auto& c : cases) {
        EXPECT_EQ(model.storeFileAt(c.row, c.path), kFailed) << c.what;
        EXPECT_EQ(filesIn(model.folderPath()), files) << c.what;
    }
    EXPECT_EQ(QFileInfo(fileNameEntry(0, 1)).fileName(), QFileInfo(ownPath).fileName());
    // The missing source was aimed at the empty number 3, whose entry must still be what it was
    // before, so no entry is left pointing at a file that was never copied.
    EXPECT_EQ(fileNameEntry(0, 3), emptyEntry);
}

// Refuses the user level's check of the scenes' FileName entries: every one, or only the n-th
// after arming.
class FileNameRefusal {
public:
    // The state is static because the binding is a plain function pointer and cannot carry an
    // object. Only one guard may live at a time: a second one would save allows() itself as the
    // previous check, and that would then call itself without end.
    explicit FileNameRefusal(int refusedCheck)
    {
        s_refusedCheck = refusedCheck;
        s_checks = 0;
        s_previousAllows = m_previous.userLevelAllowsChange;
        // The new set starts as a copy of the current one, so every binding except the user level
        // check keeps working as before.
        MMSFUNC::ProductBindings bindings = m_previous;
        bindings.userLevelAllowsChange = &allows;
        MMSFUNC::setProductBindings(bindings);
    }
    // Restores the saved bindings at the end of the scope, also when an assertion leaves the test
    // early, so later tests get the normal check back.
    ~FileNameRefusal() { MMSFUNC::setProductBindings(m_previous); }
    // Checks are counted from 1, so 0 can never be the number of a real check and is free to mean
    // all of them.
    static constexpr int kEvery = 0;

private:
    static bool allows(const MMSFUNC::MMSAddress& address, uint32_t origin)
    {
        MMSFUNC::FieldCollectionForPZ fields;
        const MMSFUNC::MMSAddress fileName(
            &fields, MMSFUNC::FieldCollectionForPZ::kSceneListRow, nullptr, "Bank/Info/FileName");
        // Field and depth are compared first. The loop then stays within the levels of both
        // addresses and stops at the first id that differs.
        bool same = address.field() == fileName.field() && address.depth() == fileName.depth();
        for (uint32_t level = 0; same && level < fileName.depth(); ++level)
            same = address.id(level) == fileName.id(level);
        // Other addresses go to the check that was in place before and are not counted, so the
        // n-th check means the n-th one for a FileName entry.
        if (!same)
            return s_previousAllows(address, origin);
        ++s_checks;
        // With 3 as the refused check, checks 1 and 2 pass, 3 is refused and 4 passes again. With
        // kEvery the first condition is false, so each check is refused.
        return s_refusedCheck != kEvery && s_checks != s_refusedCheck;
    }

    // Saved while the members are initialised, which is before the constructor's body installs its
    // own set. Taken any later, it would hold the refusing check.
    const MMSFUNC::ProductBindings m_previous = MMSFUNC::productBindings();
    static inline bool (*s_previousAllows)(const MMSFUNC::MMSAddress&, uint32_t) = nullptr;
    static inline int s_refusedCheck = 0;
    static inline int s_checks = 0;
};

TEST_F(BankModelTest, ARefusedFileNameWriteKeepsTheOldSceneAndLeavesNoCopy)
{
    const QString source = pcScene("Fresh", "Show.tz8s");
    storeScene("A06", "Old");
    Scene model(0);
    const QString oldEntry = fileNameEntry(0, 6);
    const QStringList files = filesIn(model.folderPath());
    {
        // Asked first: nothing copied, nothing cleared.
        const FileNameRefusal refusal(FileNameRefusal::kEvery);
        // Number 6 holds a scene and number 7 is empty, so both the replacing and the plain store
        // must be refused before anything is written.
        EXPECT_EQ(model.storeFileAt(6, source), kFailed);
        EXPECT_EQ(model.storeFileAt(7, source), kFailed);
    }
    EXPECT_EQ(fileNameEntry(0, 6), oldEntry);
    EXPECT_EQ(filesIn(model.folderPath()), files);
    {
        // The check passes, the old scene is cleared, then the write itself is refused: the copy
        // goes and the old scene comes back under its number.
        const FileNameRefusal refusal(3);
        EXPECT_EQ(model.storeFileAt(6, source), kFailed);
    }
    // The copy would have a generated name, so a leftover is searched for by content: no file in
    // the bank may equal the source.
    for (const QString& file : filesIn(model.folderPath()))
        EXPECT_NE(contents(QDir(model.folderPath()).filePath(file)), contents(source)) << file.toStdString();
    EXPECT_FALSE(fileNameEntry(0, 6).isEmpty());
    model.rescan();
    ASSERT_EQ(model.reload(), 0);
    EXPECT_EQ(model.data(model.index(6, Scene::kTitle)).toString(), "Old");
}

TEST_F(BankModelTest, ATakenSceneNameGetsACounterBeforeItsExtension)
{
    storeScene("A01", "One");
    Scene model(0);
    ZEPHRA::SceneItemCacheListForManager cache;
    ListItemHandle newItem;
    // The cache has to be filled from the scene list first, since the name checks below compare
    // against what it holds.
    ASSERT_EQ(cache.refresh(newItem, nullptr), 0);
    const std::string taken = QFileInfo(scenePath("A01")).fileName().toStdString();
    EXPECT_TRUE(cache.isNameUsed(taken));
    EXPECT_FALSE(cache.isNameUsed(""));
    std::string name = taken;
    EXPECT_EQ(cache.makeUniqueName(name), 0);
    // The last five characters are the extension ".tz8s", so the counter goes in front of it:
    // "X.tz8s" would become "X (2).tz8s". A free name comes back unchanged, and an empty one is an
    // error.
    EXPECT_EQ(name, taken.substr(0, taken.size() - 5) + " (2).tz8s");
    std::string free = "Free.tz8s";
    EXPECT_EQ(cache.makeUniqueName(free), 0);
    EXPECT_EQ(free, "Free.tz8s");
    std::string empty;
    EXPECT_EQ(cache.makeUniqueName(empty), kFailed);

    EXPECT_EQ(ZEPHRA::sceneBankLetter(0), "A");
    EXPECT_EQ(ZEPHRA::sceneBankLetter(1), "B");
    // There are two scene banks, 0 and 1. Index 2 has no letter and gives an empty text.
    EXPECT_EQ(ZEPHRA::sceneBankLetter(2), "");
    EXPECT_EQ(ZEPHRA::toSceneListIndex(0), 0);
    // The list index does not fail on a number that is too large: 7 ends at 1, the index of bank
    // B.
    EXPECT_EQ(ZEPHRA::toSceneListIndex(7), 1);
}

TEST_F(BankModelTest, DefaultColumnWidths)
{
    EXPECT_EQ(ZEPHRA::libraryColumnWidth(0), 45);
    EXPECT_EQ(ZEPHRA::libraryColumnWidth(2), 60);
    EXPECT_EQ(ZEPHRA::sceneColumnWidth(0), 45);
    EXPECT_EQ(ZEPHRA::sceneColumnWidth(3), 60);
    // The library has 9 columns and a scene bank 6, so 9 and 6 are the first columns past the end.
    // They answer 0 like the negative one.
    for (int column : { -1, 9 })
        EXPECT_EQ(ZEPHRA::libraryColumnWidth(column), 0) << column;
    for (int column : { -1, 6 })
        EXPECT_EQ(ZEPHRA::sceneColumnWidth(column), 0) << column;
    // The width of a text depends on the font in use, so for the text columns the test compares
    // widths with each other and expects no fixed pixel values.
    EXPECT_GT(ZEPHRA::libraryColumnWidth(3), ZEPHRA::libraryColumnWidth(4)); // "WWCATEGORYWW" > "WWICONWW"
    EXPECT_GT(ZEPHRA::sceneColumnWidth(4), ZEPHRA::sceneColumnWidth(2)); // "WWCOMMENTWW" > "WWTITLEWW"
}

} // namespace

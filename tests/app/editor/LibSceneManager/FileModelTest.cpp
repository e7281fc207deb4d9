// The PC folder models over scratch folders with presets and scenes written by the console's own
// item classes on running fields of the shipped definitions.
#include "ConsoleGUITestSupport.h"
#include "ManagerTestSupport.h"
#include "MMSFunc/config/ConsoleTestSupport.h"
#include "UI/GUISystem/GuiTestSupport.h"

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"
#include "editor/LibSceneManager/ZephraEditorSceneFileModel.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using ZEPHRA::ZephraEditorAbstractFileModel;
using ZEPHRA::ZephraEditorFileManagerMimeData;
using ZEPHRA::ZephraEditorLibraryFileModel;
using ZEPHRA::ZephraEditorSceneFileModel;

// These explicit indices choose the shipped definitions that the fixture loads. They leave gaps (3
// is followed by 6, 7 by 12), so they must not be turned into a running count.
constexpr int32_t kMixing = 0, kProcessing = 1, kFx = 2, kSetup = 3, kVolatile = 6, kStatus = 7, kSceneInfo = 12,
                  kPresetInfo = 13;

// Replaces the whole file. The default bytes are no valid item, which lets a test check how a row
// is listed or dropped apart from its content. A failed ASSERT returns from this helper alone: the
// test is marked as failed, but its body runs on.
void writeBytes(const QString& path, const QByteArray& bytes = "not an item")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readBack(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Collects column 1, the file name, and sorts it, so a test does not depend on the model's row
// order. The sort is case-sensitive: expected lists put "LOUD.TZ8P" before "Show.tz8f", and
// capitals before small letters.
QStringList rowNames(const ZephraEditorAbstractFileModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, 1)).toString();
    names.sort();
    return names;
}

// The match is exact, capitals included, and -1 means that the name is not listed. A row number
// holds until the rows change, so tests look it up again after a refresh.
int rowOf(const ZephraEditorAbstractFileModel& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, 1)).toString() == name)
            return row;
    }
    return -1;
}

class FileModelTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. The link factory is therefore in place before
    // any writePreset() call stores a channel.
    static void SetUpTestSuite()
    {
        ManagerTest::startConsoleItems();
        // Presets capture their channel with its link partner.
        MMSFUNC::setStereoLinkControlFactory(&ConsoleTest::makePairLinks);
    }
    // A failed ASSERT in here makes gtest skip the test body, but TearDown() still runs, so
    // closeFacades() is also called after an openFacades() that failed.
    void SetUp() override
    {
        fields.registerWithBroker();
        // The models open their items on the console's own field collection.
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ASSERT_TRUE(folder.isValid());
    }
    // TearDown() runs before the fixture's members are destroyed, so the facades are closed while
    // the fields still exist.
    void TearDown() override { MMSFUNC::closeFacades(); }

    // Stores channel 0 through the console's own item class, so the model reads a file in the real
    // format. The name is the full file name with its suffix, and the fixed text "comment" is what
    // the tests expect in the comment column. The category may be null.
    void writePreset(const QString& name, const char* title, const char* category, const char* chType = "CH")
    {
        // Declared before the item and so destroyed after it: the borrowed pointer stays valid
        // through the item's destructor.
        const QByteArray folderPath = folder.path().toUtf8(); // borrowed by the item
        MMSFUNC::LibraryItem item;
        ASSERT_EQ(item.initialize(&fields, folderPath.constData()), 0);
        ASSERT_EQ(item.store(chType, 0, name.toUtf8().constData(), title, "comment", category, nullptr, 0, 0), 0);
    }
    // Writes a scene as the console does. With protect set, the scene gets its lock flag in a
    // second step, because store() takes no such argument here.
    void writeScene(const QString& name, const char* title, bool protect = false)
    {
        const QByteArray folderPath = folder.path().toUtf8(); // borrowed by the item
        MMSFUNC::SceneItem item;
        ASSERT_EQ(item.initialize(&fields, folderPath.constData()), 0);
        ASSERT_EQ(item.store(name.toUtf8().constData(), "A01", title, "comment", "owner", 0), 0);
        if (protect) {
            // The flag is set after store(), so it needs a save() of its own to follow it.
            ASSERT_EQ(item.setValue("Info/Protect", nullptr, 0, KVariant(int32_t(1)), 0), 0);
            ASSERT_EQ(item.save(), 0);
        }
    }
    // A refused folder ends the helper before refresh(), so the rows of an earlier folder are not
    // read again by mistake.
    template <typename Model> void show(Model& model, const QString& path)
    {
        ASSERT_TRUE(model.setFolder(path));
        ASSERT_TRUE(model.refresh());
    }

    // gtest builds a new fixture object for each test, so every test starts with its own fields
    // and its own empty folder.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup, kVolatile, kStatus, kSceneInfo, kPresetInfo };
    // In the working folder: the file layer refuses presets in the system's temporary folder.
    QTemporaryDir folder { QDir::current().absoluteFilePath("scratch-XXXXXX") };
};

// The pane chooses its entries by suffix, without regard to case, but takes folders whatever they
// are called. Of the six entries made here, notes.txt and the scene file drop out, while the
// folder "Sub.txt" stays in spite of its suffix.
TEST_F(FileModelTest, LibraryPaneListsPresetsProjectsAndFoldersWithTheirCells)
{
    writePreset("Vocal.tz8p", "Vocal", "Drums");
    writePreset("LOUD.TZ8P", "Loud", nullptr);
    writeBytes(folder.filePath("Show.tz8f"));
    writeBytes(folder.filePath("notes.txt"));
    writeBytes(folder.filePath("Scene.tz8s"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("Sub.txt"));

    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    EXPECT_EQ(rowNames(model), QStringList({ "LOUD.TZ8P", "Show.tz8f", "Sub.txt", "Vocal.tz8p" }));
    EXPECT_EQ(model.columnCount(), 9);
    const QStringList headers = { "", "FileName", "Title", "", "Category", "Icon", "Color", "Comment", "Date" };
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]);
    // The lock column has no header text. Its picture comes through the background role, which a
    // column with a text title leaves invalid.
    EXPECT_TRUE(model.headerData(3, Qt::Horizontal, Qt::BackgroundRole).canConvert<QPixmap>());
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, Qt::BackgroundRole).isValid());

    const int vocal = rowOf(model, "Vocal.tz8p");
    EXPECT_EQ(model.data(model.index(vocal, 2)).toString(), "Vocal");
    EXPECT_EQ(model.data(model.index(vocal, 4)).toString(), "Drums");
    EXPECT_EQ(model.data(model.index(vocal, 7)).toString(), "comment");
    // The cell shows text, but sorting needs the real time from SortRole. As text, "01/12/2020"
    // would come before "02/01/2019", although it is the later date.
    EXPECT_TRUE(QRegExp("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d").exactMatch(model.data(model.index(vocal, 8)).toString()));
    EXPECT_TRUE(model.data(model.index(vocal, 8), ZephraEditorAbstractFileModel::SortRole).toDateTime().isValid());
    EXPECT_EQ(model.data(model.index(vocal, 0), Qt::CheckStateRole), QVariant(false));
    EXPECT_EQ(model.data(model.index(vocal, 3)).toUInt(), 0u);
    EXPECT_TRUE(model.flags(model.index(vocal, 2)) & Qt::ItemIsEditable);

    // An upper-case suffix must do more than get the file listed: the title is read from inside
    // the file and stays editable, so the row counts as a preset and not as a project.
    const int loud = rowOf(model, "LOUD.TZ8P");
    EXPECT_EQ(model.data(model.index(loud, 2)).toString(), "Loud") << "suffix in capitals";
    EXPECT_TRUE(model.flags(model.index(loud, 2)) & Qt::ItemIsEditable);

    // A project file: empty info cells, lock 0, only the name editable.
    const int project = rowOf(model, "Show.tz8f");
    // Column 3 is left out of the empty check because its value is the number 0, which reads as
    // the text "0"; it is checked after the loop. The edit flag must be off in all seven columns.
    for (int column = 2; column < 9; ++column) {
        EXPECT_TRUE(column == 3 || model.data(model.index(project, column)).toString().isEmpty()) << column;
        EXPECT_EQ(bool(model.flags(model.index(project, column)) & Qt::ItemIsEditable), false) << column;
    }
    EXPECT_TRUE(model.flags(model.index(project, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(project, 3)).toUInt(), 0u);
    // The full path comes from a role of its own, here asked of the mark column, so a caller does
    // not have to join folder and name.
    EXPECT_EQ(model.data(model.index(project, 0), ZephraEditorAbstractFileModel::EntryPathRole).toString(),
        folder.filePath("Show.tz8f"));
}

// The preset is the one entry in the folder, so it is row 0 throughout. Edits go through setData()
// and are read back with the static readInfo(), which takes the file and not the model, so a value
// that changed in the model alone would fail.
TEST_F(FileModelTest, LibraryEditsWriteTheFileAndTheLockGreysTheRow)
{
    writePreset("Vocal.tz8p", "Vocal", "Drums");
    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    // Both spies start after the first load. One counts notices that the folder has changed, the
    // other counts changed cells.
    QSignalSpy outside(&model, &ZephraEditorAbstractFileModel::tableDataChanged);
    QSignalSpy changed(&model, &ZephraEditorAbstractFileModel::dataChanged);
    const QFileInfo file(folder.filePath("Vocal.tz8p"));

    EXPECT_TRUE(model.setData(model.index(0, 2), "Lead"));
    EXPECT_EQ(ZephraEditorLibraryFileModel::readInfo(file, 2).getString(), std::string("Lead"));
    // The category is set by number but stored by name: 20 is written to the file as "FXRTN".
    EXPECT_TRUE(model.setData(model.index(0, 4), 20u));
    EXPECT_EQ(ZephraEditorLibraryFileModel::readInfo(file, 4).getString(), std::string("FXRTN"));
    EXPECT_FALSE(model.setData(model.index(0, 8), "01/01/2000 00:00:00")) << "the date is never written";

    EXPECT_TRUE(model.setData(model.index(0, 0), true));
    // Setting a mark that is already set changes nothing, so it returns false and sends no
    // dataChanged.
    EXPECT_FALSE(model.setData(model.index(0, 0), true)) << "a mark set twice";

    // toggleLock() returns 0 on success. In this pane, 0 is open and 1 is locked; a locked row
    // turns grey and its title can no longer be edited.
    EXPECT_EQ(model.toggleLock(model.index(0, 3)), 0);
    EXPECT_EQ(model.data(model.index(0, 3)).toUInt(), 1u);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::BackgroundRole).value<QColor>(), QColor("#CCCCCC"));
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    // Four edits took effect: title, category, mark and lock. The refused date and the repeated
    // mark add nothing to the count.
    EXPECT_EQ(changed.count(), 4);

    // The model's own writes gave no notice; an outside one gives exactly one.
    writeBytes(folder.filePath("outside.tz8p"));
    // The notice about an outside change arrives through the event loop, so the test has to spin
    // it.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return outside.count() >= 1; }));
    // Spins on for a limited time to catch a second notice. Running into the timeout is the good
    // outcome, so the result is ignored and the count is checked afterwards.
    ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return outside.count() > 1; }, 200);
    EXPECT_EQ(outside.count(), 1);
}

// The scene pane uses other lock numbers than the library pane: 2 is locked and 1 is open. The
// value 1 thus means locked for a preset and open for a scene, and code shared by both panes must
// not test for "not 0".
TEST_F(FileModelTest, SceneLockShowsTwoAndTogglesToOne)
{
    writeScene("Opening.tz8s", "Opening", true);
    writeScene("Open.TZ8S", "Open");
    ZephraEditorSceneFileModel model;
    show(model, folder.path());
    ASSERT_EQ(rowNames(model), QStringList({ "Open.TZ8S", "Opening.tz8s" }));
    // Scenes have no category, icon or colour columns, so the comment moves from column 7 to 4 and
    // the date from 8 to 5.
    const QStringList headers = { "", "FileName", "Title", "", "Comment", "Date" };
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]);

    const int locked = rowOf(model, "Opening.tz8s");
    EXPECT_EQ(model.data(model.index(locked, 3)).toUInt(), 2u);
    EXPECT_EQ(model.data(model.index(locked, 2), Qt::BackgroundRole).value<QColor>(), QColor("#CCCCCC"));
    EXPECT_FALSE(model.flags(model.index(locked, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(locked, 4)) & Qt::ItemIsEditable);
    // The lock came from the file's own protect flag, not from an earlier toggle, and a single
    // toggle still opens the row for editing.
    EXPECT_EQ(model.toggleLock(model.index(locked, 3)), 0);
    EXPECT_EQ(model.data(model.index(locked, 3)).toUInt(), 1u);
    EXPECT_TRUE(model.flags(model.index(locked, 2)) & Qt::ItemIsEditable);

    // The suffix in capitals must not stop a scene from being read or written.
    const int open = rowOf(model, "Open.TZ8S");
    EXPECT_EQ(model.data(model.index(open, 2)).toString(), "Open");
    EXPECT_TRUE(model.setData(model.index(open, 4), "new comment"));
    EXPECT_EQ(model.data(model.index(open, 4)).toString(), "new comment");
}

// A rename goes through setData() on column 1. It must stay within the folder and must not replace
// another file; a refusal leaves both the row and the disk as they were.
TEST_F(FileModelTest, RenameTakesOnlyAFreePlainName)
{
    writePreset("a.tz8p", "A", nullptr);
    writePreset("taken.tz8p", "T", nullptr);
    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    QSignalSpy reloads(&model, &ZephraEditorAbstractFileModel::tableDataChanged);
    const int row = rowOf(model, "a.tz8p");
    // Each name breaks the rule in its own way: a path to the parent, a path with a separator, no
    // name at all, the parent itself, a name already in use and a control character.
    for (const QString& refused : { QString("../x.tz8p"), QString("a/b.tz8p"), QString(""), QString(".."),
             QString("taken.tz8p"), QString("tab\t.tz8p") }) {
        EXPECT_FALSE(model.setData(model.index(row, 1), refused)) << refused.toStdString();
        EXPECT_EQ(model.data(model.index(row, 1)).toString(), "a.tz8p");
    }
    EXPECT_EQ(reloads.count(), 0);
    // The return value alone would not show a file that had been moved to the parent folder, so
    // the disk is checked too.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).absoluteFilePath("../x.tz8p")));

    // The new name still belongs in the pane, so the row is changed in place and no reload is
    // announced. That is why the same row number can be used for the next rename.
    EXPECT_TRUE(model.setData(model.index(row, 1), "b.tz8p"));
    EXPECT_EQ(model.data(model.index(row, 1)).toString(), "b.tz8p");
    EXPECT_EQ(reloads.count(), 0) << "the row stays";
    // With the suffix .txt the file no longer passes the pane's filter. The model announces this
    // once, and the test then calls refresh() itself before it reads the rows.
    EXPECT_TRUE(model.setData(model.index(row, 1), "b.txt"));
    EXPECT_EQ(reloads.count(), 1) << "the row leaves the pane";
    ASSERT_TRUE(model.refresh());
    EXPECT_EQ(rowNames(model), QStringList({ "taken.tz8p" }));
}

// The pane must not show the console's own data folder or anything inside it, by whatever path it
// is reached. A refusal leaves the current folder unchanged.
TEST_F(FileModelTest, FoldersOutsideTheUserDataOnly)
{
    const QString userData = QString::fromStdString(ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(0, 0));
    ASSERT_FALSE(userData.isEmpty());
    ASSERT_TRUE(QDir().mkpath(userData + "/Library/BankA"));
    // This sibling begins with the same characters as the barred folder, yet it must be shown. A
    // plain prefix comparison without a separator would refuse it.
    ASSERT_TRUE(QDir().mkpath(userData + "2"));
    // The link itself lies in an allowed folder, so the check has to follow it to its target.
    ASSERT_TRUE(QFile::link(userData + "/Library", folder.filePath("IntoUserData")));

    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    // The third case flips the path to capitals, or to small letters if it is in capitals already.
    // It must be refused whether or not the file system tells the two apart.
    const struct {
        QString path;
        bool shown;
    } cases[] = {
        { userData, false },
        { userData + "/Library/BankA", false },
        { userData.toUpper() == userData ? userData.toLower() : userData.toUpper(), false },
        { folder.filePath("IntoUserData"), false },
        { folder.filePath("missing"), false },
        { userData + "2", true },
        { folder.path(), true },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(model.setFolder(row.path), row.shown) << row.path.toStdString();
        EXPECT_EQ(model.currentFolder(), row.shown ? row.path : folder.path()) << row.path.toStdString();
        // Goes back to the known folder, so that after a refusal in the next round currentFolder()
        // has a fixed value to be compared with.
        model.setFolder(folder.path());
    }

    // The nearest folder that may be shown.
    const struct {
        QString path;
        QString resolved;
        bool shortened;
    } nearest[] = {
        { folder.path(), folder.path(), false },
        { folder.filePath("missing/deeper"), folder.path(), true },
        { userData + "/Library/BankA", QFileInfo(userData).absolutePath(), true },
        { QString(), QString(), false },
    };
    // The function changes the path in place and returns true if it had to climb, hence the copy.
    // "missing/deeper" climbs two levels to the scratch folder. BankA exists but is barred, so it
    // climbs past the whole user data folder to its parent. An empty path stays empty and does not
    // count as shortened.
    for (const auto& row : nearest) {
        QString path = row.path;
        EXPECT_EQ(ZephraEditorAbstractFileModel::resolveExistingFolder(path), row.shortened) << row.path.toStdString();
        EXPECT_EQ(path, row.resolved) << row.path.toStdString();
    }

    // The root has no parent. cdUp() still succeeds, stays at "/" and fills the rows, although the
    // test itself calls no refresh() here.
    ASSERT_TRUE(model.setFolder("/"));
    QSignalSpy reloads(&model, &ZephraEditorAbstractFileModel::tableDataChanged);
    EXPECT_TRUE(model.cdUp());
    EXPECT_EQ(model.currentFolder(), "/");
    EXPECT_GT(model.rowCount(), 0) << "the root was read again";
}

} // namespace

namespace {

using Entry = ZephraEditorFileManagerMimeData::Entry;

// The caller owns the result and the model gets a plain pointer. Where a test writes
// dragData(...).get() inside a call, the temporary lives until the end of that full expression,
// which covers the call. An entry holds the source path, the file name to use at the target and
// the lock state.
std::unique_ptr<ZephraEditorFileManagerMimeData> dragData(int kind, const QList<Entry>& entries)
{
    auto data = std::make_unique<ZephraEditorFileManagerMimeData>();
    data->setItems(kind, entries);
    return data;
}

TEST_F(FileModelTest, DropCheckByActionKindTargetAndLock)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("Sub/Inner"));
    writeBytes(folder.filePath("a.tz8p"));
    // The dragged file lies outside the shown folder, so no refusal in the table comes from
    // dropping a file into the folder it is already in.
    QTemporaryDir outside { QDir::current().absoluteFilePath("scratch-XXXXXX") };
    writeBytes(outside.filePath("x.tz8p"));
    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    const int folderRow = rowOf(model, "Sub");
    const int fileRow = rowOf(model, "a.tz8p");
    const QString pcFile = outside.filePath("x.tz8p");
    enum Target { kFolderRow, kFileRow, kBeside };
    // For kind 1, a copy is taken on all three targets, while a move or a link needs a folder row.
    // Kinds 2 and 3 can also be moved or linked beside the rows, but a locked entry blocks the
    // move, because that would remove the source; copy and link leave it in place. Kinds 0 and 7
    // are unknown and refused.
    const struct {
        int kind;
        Qt::DropAction action;
        Target target;
        bool locked;
        bool accepted;
    } cases[] = {
        { 1, Qt::CopyAction, kBeside, false, true },
        { 1, Qt::CopyAction, kFileRow, false, true },
        { 1, Qt::MoveAction, kBeside, false, false },
        { 1, Qt::MoveAction, kFileRow, false, false },
        { 1, Qt::MoveAction, kFolderRow, false, true },
        { 1, Qt::LinkAction, kBeside, false, false },
        { 1, Qt::LinkAction, kFolderRow, false, true },
        { 1, Qt::IgnoreAction, kFolderRow, false, false },
        { 2, Qt::MoveAction, kBeside, false, true },
        { 2, Qt::MoveAction, kBeside, true, false },
        { 3, Qt::MoveAction, kFolderRow, true, false },
        { 2, Qt::CopyAction, kBeside, true, true },
        { 3, Qt::LinkAction, kBeside, true, true },
        { 0, Qt::CopyAction, kBeside, false, false },
        { 7, Qt::CopyAction, kBeside, false, false },
    };
    for (const auto& row : cases) {
        const auto data = dragData(row.kind, { { pcFile, "x.tz8p", row.locked } });
        // Row -1 together with the invalid parent index stands for a drop beside the rows, which
        // means into the shown folder itself.
        const int targetRow = row.target == kFolderRow ? folderRow : row.target == kFileRow ? fileRow : -1;
        EXPECT_EQ(model.canDropMimeData(data.get(), row.action, targetRow, 0, QModelIndex()), row.accepted)
            << "kind " << row.kind << " action " << row.action << " target " << row.target << " locked " << row.locked;
    }
    // Plain text that happens to hold a valid path is not enough; the drop needs the manager's own
    // data class.
    QMimeData foreign;
    foreign.setText(pcFile);
    EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_FALSE(model.canDropMimeData(dragData(1, { { "", "", false } }).get(), Qt::CopyAction, -1, 0, QModelIndex()))
        << "nothing that exists";
    // A folder onto itself or into its own tree.
    EXPECT_FALSE(model.canDropMimeData(dragData(1, { { folder.filePath("Sub"), "Sub", false } }).get(), Qt::CopyAction,
        folderRow, 0, QModelIndex()));
    // Shows the inside of the dragged folder, so that the target row "Inner" lies in the tree that
    // would be copied. Such a copy would keep finding its own output.
    ASSERT_TRUE(model.setFolder(folder.filePath("Sub")));
    ASSERT_TRUE(model.refresh());
    EXPECT_FALSE(model.canDropMimeData(dragData(1, { { folder.filePath("Sub"), "Sub", false } }).get(), Qt::CopyAction,
        rowOf(model, "Inner"), 0, QModelIndex()));
    // The drop itself has to refuse as well, since it can be called without the check before it.
    // Inner must then still be empty.
    EXPECT_FALSE(model.dropMimeData(dragData(1, { { folder.filePath("Sub"), "Sub", false } }).get(), Qt::CopyAction,
        rowOf(model, "Inner"), 0, QModelIndex()));
    EXPECT_EQ(QDir(folder.filePath("Sub/Inner")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Follows drops through to the disk: which name a copy gets, when the source is removed and what
// the droppedFile signal reports. The contents "a", "mine" and "console preset" show which file
// ended up where.
TEST_F(FileModelTest, DropsCopyUnderFreeNamesAndMoveOnlyAfterTheCopy)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("Sub"));
    writeBytes(folder.filePath("a.tz8p"), "a");
    writeBytes(folder.filePath("Vocal 1.tz8p"), "mine");
    QTemporaryDir bank { QDir::current().absoluteFilePath("scratch-XXXXXX") };
    writeBytes(bank.filePath("0123456789ABCDEF0123456789ABCDEF.tz8p"), "console preset");
    const QString consoleFile = bank.filePath("0123456789ABCDEF0123456789ABCDEF.tz8p");
    ZephraEditorLibraryFileModel model;
    show(model, folder.path());
    QSignalSpy dropped(&model, &ZephraEditorAbstractFileModel::droppedFile);
    QSignalSpy reloads(&model, &ZephraEditorAbstractFileModel::tableDataChanged);

    const auto copy = dragData(1, { { folder.filePath("a.tz8p"), "a.tz8p", false } });
    // The same data is dropped twice into the folder it came from. "a.tz8p" is taken, so the first
    // copy becomes "a (2).tz8p" and the second "a (3).tz8p".
    EXPECT_TRUE(model.dropMimeData(copy.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_TRUE(model.dropMimeData(copy.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_EQ(readBack(folder.filePath("a (3).tz8p")), "a");
    // Takes the latest signal and its first argument, the list of paths written by that drop. It
    // holds the final name, not the one asked for.
    EXPECT_EQ(dropped.last().first().toStringList(), QStringList({ folder.filePath("a (3).tz8p") }));

    // The row is looked up after the two copies, since new files may have shifted it.
    const int subRow = rowOf(model, "Sub");
    EXPECT_TRUE(model.dropMimeData(dragData(1, { { folder.filePath("a (2).tz8p"), "a (2).tz8p", false } }).get(),
        Qt::MoveAction, subRow, 0, QModelIndex()));
    EXPECT_EQ(readBack(folder.filePath("Sub/a (2).tz8p")), "a");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("a (2).tz8p")));

    // A console preset named after its title; a copy leaves the console's file alone.
    EXPECT_TRUE(model.dropMimeData(dragData(2, { { consoleFile, "Vocal 1.tz8p", false } }).get(), Qt::CopyAction, -1, 0,
        QModelIndex()));
    // The 1 in the title is part of the name and is not counted up: the clash gives "Vocal 1
    // (2).tz8p", not "Vocal 2.tz8p".
    EXPECT_EQ(readBack(folder.filePath("Vocal 1 (2).tz8p")), "console preset");
    EXPECT_EQ(readBack(folder.filePath("Vocal 1.tz8p")), "mine");
    EXPECT_TRUE(QFileInfo::exists(consoleFile));

    // A console file no bank list holds is copied but never deleted behind a list.
    EXPECT_FALSE(model.dropMimeData(dragData(2, { { consoleFile, "Moved.tz8p", false } }).get(), Qt::MoveAction, -1, 0,
        QModelIndex()));
    // False does not mean here that nothing was written. The copy was made, but the source could
    // not be given up, so both files exist afterwards.
    EXPECT_TRUE(QFileInfo::exists(consoleFile));
    EXPECT_EQ(readBack(folder.filePath("Moved.tz8p")), "console preset");

    // Names that would leave the folder are refused; the rest of the drop goes on.
    const auto hostile = dragData(2,
        { { consoleFile, "../Escaped.tz8p", false }, { consoleFile, "", false }, { consoleFile, "Kept.tz8p", false } });
    // Two of the three entries are refused, which makes the whole drop return false, yet the third
    // is still copied. The signal lists "Kept.tz8p" alone.
    EXPECT_FALSE(model.dropMimeData(hostile.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).absoluteFilePath("../Escaped.tz8p")));
    EXPECT_EQ(dropped.last().first().toStringList(), QStringList({ folder.filePath("Kept.tz8p") }));
    EXPECT_EQ(reloads.count(), 0) << "the model's own writes give no notice";
}

} // namespace

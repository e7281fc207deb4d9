// The panes' proxies over the real library and scene banks in a scratch folder and over PC
// folders: find, sort, drop checks, drops and the pastes into the console banks.
#include "BankTestSupport.h"

#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerScene.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace BankTest;
using ZEPHRA::FileManagerClipboard;
using ZEPHRA::ZephraEditorFileManagerMimeData;
using Library = ZEPHRA::ZephraEditorMixerModelLibrary;
using Scene = ZEPHRA::ZephraEditorMixerModelScene;
using LibraryProxy = ZEPHRA::ZephraEditorSortFilterModelMixerLib;
using SceneProxy = ZEPHRA::ZephraEditorSortFilterModelMixerScene;
using PCProxy = ZEPHRA::ZephraEditorSortFilterModelPCFile;

// The caller owns the returned data and lends it to a proxy with get(), so it has to live until
// the drop check or the drop has returned.
std::unique_ptr<ZephraEditorFileManagerMimeData> dragOf(int kind, const QList<ZephraEditorFileManagerMimeData::Entry>& entries)
{
    auto data = std::make_unique<ZephraEditorFileManagerMimeData>();
    data->setItems(kind, entries);
    return data;
}

// Chosen to lie between two file sizes: the test writes an oversized preset of four times this,
// 262144 bytes, and asserts that an ordinary preset is smaller. Under one and the same limit the
// first copy then fails and the second succeeds.
constexpr qint64 kCopyLimitBytes = 64 * 1024;

// Writes past the limit fail with EFBIG instead of raising SIGXFSZ; both are undone at the end.
class FileSizeLimit {
public:
    // The signal is ignored in the initializer, before the limit is lowered, so there is no moment
    // in which a write past the limit could end the process. If the old limit can't be read,
    // nothing is lowered and m_set stays false.
    explicit FileSizeLimit(qint64 bytes)
        : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit lowered = m_old;
        // Only the soft limit goes down. The hard limit keeps its value, which is what lets an
        // unprivileged process raise the soft one again in the destructor.
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        m_set = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undoes the constructor in reverse: the limit is lifted first, and only then does SIGXFSZ get
    // its old handler back. The other order would leave a gap in which a large write raises the
    // signal with its former effect.
    ~FileSizeLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Two copies would each restore the limit and the handler, the first of them while the other
    // still counts on them being changed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Tests assert this first, because without the lowered limit a copy expected to fail would
    // simply succeed.
    bool isSet() const { return m_set; }

private:
    void (*m_oldHandler)(int);
    rlimit m_old {};
    // Stays false until setrlimit has succeeded. The destructor relies on it: after a failed
    // getrlimit m_old is still all zeros, and writing that back would set a limit of 0 bytes.
    bool m_set = false;
};

// Reads the rows in the order the given model shows them, so for a proxy the result reflects its
// sorting and its filter. A cell without data comes out as an empty string, the same as a cell
// holding one.
QStringList column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// The proxies are locals of the test bodies while m_page and m_files are members, so both outlive
// each proxy that points to them. m_files lists nothing useful until listPc has given it the
// scratch folder, which a test does after creating its first files.
class ProxyTest : public BankTestBase {
protected:
    // Each number's FileName entry names the file of the bank's scene there (empty for none),
    // and the bank folder holds no scene file its list does not know.
    static void expectBankConsistent(int32_t bank, const QList<int>& numbers)
    {
        const QString letter = bank == 0 ? "A" : "B";
        QStringList held;
        // All 100 numbers are visited even when few are to be checked, since the stray check below
        // needs each file name the list knows. With only { 3, 4 } given, a scene at number 50 must
        // still count as held.
        for (int number = 0; number < 100; ++number) {
            // The number is padded to two digits: bank 0 and number 5 give "A05", bank 1 and
            // number 10 give "B10".
            const QByteArray key = QString("%1%2").arg(letter).arg(number, 2, 10, QChar('0')).toLatin1();
            const ListItemHandle handle = scenes(bank).getHandleByKey(key.constData());
            const QString file = handle.isValid() ? QString::fromStdString(scenes(bank).getFileName(handle)) : QString();
            if (!file.isEmpty())
                held.append(file);
            if (numbers.contains(number)) {
                // A number without a scene is checked as well: file is empty then, so its stored
                // entry must be empty too and not still name a file that has gone.
                EXPECT_EQ(fileNameEntry(bank, number), file) << key.constData();
                EXPECT_TRUE(file.isEmpty() || QFile::exists(QDir(sceneFolder(bank)).filePath(file))) << key.constData();
            }
        }
        // Looks from the disk towards the list, the opposite of the loop above. It catches the
        // file of a scene that was overwritten, moved or cleared while its file stayed in the
        // folder.
        for (const QString& file : QDir(sceneFolder(bank)).entryList({ "*.tz8s" }, QDir::Files))
            EXPECT_TRUE(held.contains(file)) << "stray " << file.toStdString();
    }
    // Keeps the order of the paths, so an index in the done list of a paste is also the index in
    // the list given here. An empty path yields an entry with two empty strings, which a scene
    // paste takes as an empty slot.
    static FileManagerClipboard::Entries entriesOf(const QStringList& paths)
    {
        FileManagerClipboard::Entries entries;
        for (const QString& path : paths)
            entries.append({ path, QFileInfo(path).fileName() });
        return entries;
    }

    // The folder has to be set before it is read; when setting it fails, the refresh is skipped
    // and the result is false.
    bool listPc() { return m_files.setFolder(m_pc.path()) && m_files.refresh(); }

    QObject m_page;
    ZEPHRA::ZephraEditorLibraryFileModel m_files;
};

// ---- find and sort ---------------------------------------------------------------------------

TEST_F(ProxyTest, FindLooksOnlyInTheListedColumnsWithoutRegardToCase)
{
    // The texts are picked so that "vox" occurs in the first preset alone and "voc" in the second
    // alone, each written in another case than the search text.
    createPreset("CH", "Lead VOX", "Drums");
    createPreset("CH", "Bass", "Vocal");
    createPreset("CH", "Keys", "Keys");
    LibraryProxy console(&m_page);
    ASSERT_EQ(console.rowCount(), 3);
    // The last case shows that the text is taken literally: as a pattern "e.*" would match "Lead
    // VOX" and "Keys", but as plain text it occurs nowhere. "note" finds all three presets through
    // a column whose text none of the createPreset arguments holds.
    const struct {
        const char* text;
        int rows;
    } cases[] = { { "", 3 }, { "vox", 1 }, { "VOC", 1 }, { "note", 3 }, { "guitar", 0 }, { "e.*", 0 } };
    for (const auto& c : cases) {
        console.setFilterFixedString(c.text);
        console.invalidate();
        EXPECT_EQ(console.rowCount(), c.rows) << c.text;
    }

    // A PC library folder: the file name counts, a folder only by its name.
    QDir(m_pc.path()).mkdir("Archive");
    QDir(m_pc.path()).mkdir("Voices");
    pcPresets("vox_old", 1);
    pcPresets("other", 1);
    ASSERT_TRUE(listPc());
    PCProxy pc(1, &m_page);
    pc.setSourceModel(&m_files);
    pc.setFilterColumns({ 1, 2, 7, 4 });
    pc.setFilterFixedString("vox");
    pc.invalidate();
    // pcPresets appends a running number to the name, hence "vox_old0.tz8p". "Voices" shares only
    // its first two letters with the search text and drops out like "Archive".
    EXPECT_EQ(column(pc, 1), QStringList({ "vox_old0.tz8p" }));
    pc.setFilterFixedString("");
    pc.invalidate();
    // With the text empty again the two folders and the two files are all back.
    EXPECT_EQ(pc.rowCount(), 4);
}

TEST_F(ProxyTest, PCNameColumnListsFoldersFirstInBothOrders)
{
    for (const char* folder : { "b dir", "A dir" })
        QDir(m_pc.path()).mkdir(folder);
    // The capital C against the small a shows that case is ignored: by character code "C0.tz8p"
    // would come before "a0.tz8p".
    pcPresets("C", 1);
    pcPresets("a", 1);
    ASSERT_TRUE(listPc());
    PCProxy pc(1, &m_page);
    pc.setSourceModel(&m_files);

    pc.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(pc, 1), QStringList({ "A dir", "b dir", "a0.tz8p", "C0.tz8p" }));
    pc.sort(1, Qt::DescendingOrder);
    // Descending order turns the names round within the folders and within the files, but the
    // folders stay on top as a group.
    EXPECT_EQ(column(pc, 1), QStringList({ "b dir", "A dir", "C0.tz8p", "a0.tz8p" }));
    // The check-mark column never sorts.
    pc.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(column(pc, 1), QStringList({ "b dir", "A dir", "C0.tz8p", "a0.tz8p" }));

    // A drop onto a proxy row reaches the folder shown in that row, not the source row's.
    const QString dropped = m_pc.filePath("x.tz8p");
    // The file is made after the listing, so the proxy still shows its four rows during the drop.
    // Row 0 is "b dir" because the last effective sort was descending.
    ASSERT_TRUE(QFile::copy(m_pc.filePath("a0.tz8p"), dropped));
    const auto drag = dragOf(ZephraEditorFileManagerMimeData::kPCFiles, { { dropped, "x.tz8p", false } });
    ASSERT_TRUE(pc.canDropMimeData(drag.get(), Qt::CopyAction, 0, 1, QModelIndex()));
    EXPECT_TRUE(pc.dropMimeData(drag.get(), Qt::CopyAction, 0, 1, QModelIndex()));
    EXPECT_TRUE(QFile::exists(m_pc.filePath("b dir/x.tz8p")));
    EXPECT_FALSE(QFile::exists(m_pc.filePath("A dir/x.tz8p")));

    // reload follows the folder; a missing title (a folder, a project file) sorts last.
    QFile project(m_pc.filePath("show.tz8f"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    EXPECT_EQ(pc.reload(), 0);
    // Two folders, the presets C0, a0 and x, and the project file. The drop was a copy, so x.tz8p
    // is still here; its copy inside "b dir" is not listed.
    EXPECT_EQ(pc.rowCount(), 6);
    pc.sort(2, Qt::AscendingOrder);
    const QStringList titles = column(pc, 2);
    // The three presets carry the title "Pc"; the two folders and the project file have none and
    // fill the last three rows even in ascending order.
    EXPECT_EQ(titles.mid(0, 3), QStringList({ "Pc", "Pc", "Pc" }));
    EXPECT_EQ(titles.mid(3), QStringList({ "", "", "" }));
}

TEST_F(ProxyTest, EmptySceneNumbersSortFirstByTitle)
{
    storeScene("A03", "Zulu");
    storeScene("A05", "alpha");
    SceneProxy proxy(&m_page);
    ASSERT_EQ(proxy.rowCount(), 100);
    proxy.sort(Scene::kTitle, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, Scene::kTitle).data().toString(), "");
    // 98 of the 100 numbers are empty and take rows 0 to 97, which leaves the last two rows to the
    // stored scenes. "alpha" before "Zulu" again ignores case, since by character code the capital
    // Z would come first.
    EXPECT_EQ(proxy.index(98, Scene::kTitle).data().toString(), "alpha");
    EXPECT_EQ(proxy.index(99, Scene::kTitle).data().toString(), "Zulu");
    proxy.setFilterFixedString("ZUL");
    proxy.invalidate();
    ASSERT_EQ(proxy.rowCount(), 1);
    EXPECT_EQ(proxy.index(0, Scene::kNumber).data().toString(), "A03");
}

// ---- library console --------------------------------------------------------------------------

TEST_F(ProxyTest, LibraryDropCheckCountsKindsAndActions)
{
    const QStringList pc = pcPresets("p", 3);
    const ListItemHandle one = createPreset("CH", "One", "Vocal");
    // One preset is created through the bank and 997 copies are laid beside it as plain files, 998
    // in all. That leaves room for exactly two more below the 1000 that the end of this test
    // treats as full.
    for (int i = 1; i < 998; ++i)
        ASSERT_TRUE(QFile::copy(presetPath(one), QDir(bankFolder(0)).filePath(QString("copy%1.tz8p").arg(i))));
    LibraryProxy proxy(&m_page);
    // The copies went into the folder without the bank's list being told, so the bank is selected
    // before the rows are counted.
    ASSERT_EQ(proxy.selectBank(0), 0);
    ASSERT_EQ(proxy.rowCount(), 998);

    // Hands out the first n of the three PC presets, so n must not exceed 3. The name is left
    // empty, and the accepted cases below show that the check does not need it.
    const auto entries = [&pc](int n, bool locked = false) {
        QList<ZephraEditorFileManagerMimeData::Entry> list;
        for (int i = 0; i < n; ++i)
            list.append({ pc[i], "", locked });
        return list;
    };
    const int pcKind = ZephraEditorFileManagerMimeData::kPCFiles;
    const int libKind = ZephraEditorFileManagerMimeData::kLibraryItems;
    const int sceneKind = ZephraEditorFileManagerMimeData::kSceneItems;
    // The first two cases sit on the border: 998 + 3 = 1001 is refused and 998 + 2 = 1000
    // accepted. A lock on an entry counts only for a move, which would take the source away, and
    // not for a copy. Console presets may be copied into the bank but not moved, and a single
    // unsuitable path, such as a scene file, a missing file or a folder, refuses the drag.
    const struct {
        const char* what;
        int kind;
        QList<ZephraEditorFileManagerMimeData::Entry> entries;
        Qt::DropAction action;
        bool accepted;
    } cases[] = {
        { "three into 998", pcKind, entries(3), Qt::CopyAction, false },
        { "two into 998", pcKind, entries(2), Qt::CopyAction, true },
        { "moved from the PC", pcKind, entries(2), Qt::MoveAction, true },
        { "no key chosen", pcKind, entries(2), Qt::LinkAction, true },
        { "ignore action", pcKind, entries(2), Qt::IgnoreAction, false },
        { "locked entry moved", pcKind, entries(1, true), Qt::MoveAction, false },
        { "locked entry copied", pcKind, entries(1, true), Qt::CopyAction, true },
        { "console presets copied", libKind, entries(2), Qt::CopyAction, true },
        { "console presets moved", libKind, entries(2), Qt::MoveAction, false },
        { "scenes", sceneKind, entries(1), Qt::CopyAction, false },
        { "no entries", pcKind, {}, Qt::CopyAction, false },
        { "a scene file", pcKind, { { pcScene("S", "s.tz8s"), "", false } }, Qt::CopyAction, false },
        { "a missing file", pcKind, { { m_pc.filePath("gone.tz8p"), "", false } }, Qt::CopyAction, false },
        { "a folder", pcKind, { { m_pc.path(), "", false } }, Qt::CopyAction, false },
    };
    // The cases share one proxy and one bank, so a check must not store anything: a single preset
    // let in by an earlier case would shift the count the border cases rest on.
    for (const auto& c : cases) {
        const auto drag = dragOf(c.kind, c.entries);
        EXPECT_EQ(proxy.canDropMimeData(drag.get(), c.action, 0, 0, QModelIndex()), c.accepted) << c.what;
    }
    // The text is the path of a usable preset, so the refusal comes from the type of the data and
    // not from its content.
    QMimeData foreign;
    foreign.setText(pc[0]);
    EXPECT_FALSE(proxy.canDropMimeData(&foreign, Qt::CopyAction, 0, 0, QModelIndex()));

    // The drop stores the two presets and tells their new paths.
    QSignalSpy dropped(&proxy, &ZEPHRA::ZephraEditorSortFilterModel::droppedFile);
    const auto two = dragOf(pcKind, entries(2));
    // Row and column -1 stand for a drop beside the rows, which the library accepts, as the place
    // in the list does not matter to it.
    EXPECT_TRUE(proxy.dropMimeData(two.get(), Qt::MoveAction, -1, -1, QModelIndex()));
    // One signal for the whole drop, with both paths in a single list, and not one signal for each
    // file.
    ASSERT_EQ(dropped.count(), 1);
    const QStringList paths = dropped.at(0).at(0).toStringList();
    ASSERT_EQ(paths.size(), 2);
    for (const QString& path : paths)
        EXPECT_TRUE(kNewPresetName.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
    // The action was a move, so the source goes once its copy is stored.
    EXPECT_FALSE(QFile::exists(pc[0]));
    EXPECT_EQ(proxy.reload(), 0);
    EXPECT_EQ(proxy.rowCount(), 1000);
    // Full now: the third one is refused by the drop itself too.
    const auto third = dragOf(pcKind, { { pc[2], "", false } });
    // Calls the drop without asking canDropMimeData first. The limit has to hold here as well,
    // because the bank can fill up between the check and the drop.
    EXPECT_FALSE(proxy.dropMimeData(third.get(), Qt::CopyAction, -1, -1, QModelIndex()));
    EXPECT_EQ(library(0).getItemCount(), 1000u);
}

TEST_F(ProxyTest, LibraryPasteCopiesUnderNewNamesAndStopsAtAForeignEntry)
{
    const QStringList pc = pcPresets("p", 3);
    QFile text(m_pc.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    LibraryProxy proxy(&m_page);
    EXPECT_EQ(proxy.currentFolder(), bankFolder(0));

    QStringList pasted;
    QList<int> done;
    // The entries are taken in order: index 0 is copied, the text file at index 1 ends the paste,
    // and index 2 is never reached. The result is kFailed, yet pasted and done still report the
    // part that succeeded.
    EXPECT_EQ(proxy.pasteFiles(entriesOf({ pc[0], text.fileName(), pc[1] }), true, pasted, done), kFailed);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(done, QList<int>({ 0 }));
    EXPECT_TRUE(kNewPresetName.match(QFileInfo(pasted[0]).fileName()).hasMatch());
    EXPECT_FALSE(QFile::exists(pc[0]));  // cut, copied
    EXPECT_TRUE(QFile::exists(pc[1]));   // after the stop
    EXPECT_EQ(library(0).getItemCount(), 1u); // re-read all the same

    // A cut whose copy fails keeps its source and is not done: a preset larger than the process
    // may write. The size limit binds root too, where an unreadable mode would not.
    const QString oversized = m_pc.filePath("oversized.tz8p");
    {
        QFile big(oversized);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The bytes are no real preset, but only the size matters to this test. The block closes
        // the file at its end, so its full size is on disk before the paste reads it.
        ASSERT_EQ(big.write(QByteArray(4 * kCopyLimitBytes, 'x')), 4 * kCopyLimitBytes);
    }
    // If an ordinary preset were over the limit too, both copies would fail and the test could not
    // tell a skipped entry from a stopped paste.
    ASSERT_LT(QFileInfo(pc[1]).size(), kCopyLimitBytes);
    pasted.clear();
    done.clear();
    {
        // The inner block keeps the limit to the paste alone, so the files written afterwards are
        // not bound by it.
        const FileSizeLimit limit(kCopyLimitBytes);
        ASSERT_TRUE(limit.isSet());
        // Other than the foreign file above, a failed copy does not end the paste: index 0 fails,
        // index 1 is still copied, and the result is kFailed all the same.
        EXPECT_EQ(proxy.pasteFiles(entriesOf({ oversized, pc[1] }), true, pasted, done), kFailed);
    }
    EXPECT_EQ(done, QList<int>({ 1 }));
    EXPECT_EQ(pasted.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(oversized));
    EXPECT_EQ(library(0).getItemCount(), 2u);
    // One file from each of the two pastes. A third would be the cut-off remainder of the
    // oversized copy, which must not stay in the bank folder.
    EXPECT_EQ(filesIn(bankFolder(0)).filter(".tz8p").size(), 2);
}

TEST_F(ProxyTest, ACutOfConsolePresetsLeavesThroughTheirBanksList)
{
    const ListItemHandle moving = createPreset("CH", "Moving", "Vocal");
    const ListItemHandle locked = createPreset("CH", "Locked", "Vocal");
    const ListItemHandle staying = createPreset("CH", "Staying", "Vocal");
    // The paths are read before any paste, as the list can no longer be asked for the path of a
    // preset that has left it.
    const QString movingPath = presetPath(moving);
    const QString lockedPath = presetPath(locked);
    const QString stayingPath = presetPath(staying);
    LibraryProxy proxy(&m_page);
    // Protected after the cut was taken: copied, but it stays.
    writeInfo(locked, "Info/Protect", KVariant(int32_t(1)));

    // Pasted into its own bank, a cut preset stays where it is.
    QStringList pasted;
    QList<int> done;
    // The entry counts as done although nothing was written: pasted stays empty and the bank still
    // holds three presets. Without this case the paste would copy the file beside itself and then
    // remove the source, changing its name for nothing.
    EXPECT_EQ(proxy.pasteFiles(entriesOf({ stayingPath }), true, pasted, done), 0);
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_EQ(done, QList<int>({ 0 }));
    EXPECT_EQ(library(0).getItemCount(), 3u);

    ASSERT_EQ(proxy.selectBank(1), 0);
    EXPECT_EQ(proxy.currentFolder(), bankFolder(1));
    // The proxy now shows bank B while the sources belong to bank A, so A's own list has to drop
    // the moved preset. Both are copied, making 2 in B; A goes from 3 to 2, because the protected
    // one stays. Keeping it is no failure, so the result is 0.
    EXPECT_EQ(proxy.pasteFiles(entriesOf({ movingPath, lockedPath }), true, pasted, done), 0);
    EXPECT_EQ(pasted.size(), 2);
    EXPECT_EQ(library(1).getItemCount(), 2u);
    EXPECT_EQ(library(0).getItemCount(), 2u);
    EXPECT_FALSE(QFile::exists(movingPath));
    EXPECT_TRUE(QFile::exists(lockedPath));
    EXPECT_EQ(filesIn(bankFolder(0)).filter(".tz8p").size(), 2);
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(proxy.rowCount(), 2);
    // There is no third bank. The refused choice must leave the proxy usable, and bank A can be
    // selected right after it.
    EXPECT_EQ(proxy.selectBank(2), kFailed);
    EXPECT_EQ(proxy.selectBank(0), 0);
    EXPECT_EQ(proxy.rowCount(), 2);
}

// ---- scene console ----------------------------------------------------------------------------

TEST_F(ProxyTest, ScenePasteFillsConsecutiveNumbersFromTheFirstRow)
{
    storeScene("A05", "Five");
    storeScene("A07", "Seven");
    storeScene("A08", "Eight");
    storeScene("A21", "Old");
    SceneProxy proxy(&m_page);
    // The second entry is an empty slot between A05 and A07. It takes up a number like a scene
    // does, so the gap is carried along to the target.
    const QStringList sources = { scenePath("A05"), QString(), scenePath("A07"), scenePath("A08") };

    QList<uint32_t> rows;
    QList<int> done;
    EXPECT_EQ(proxy.pasteScenes(20, entriesOf(sources), false, rows, done), 0);
    // Number 21 is reported although no scene was stored there: the empty entry cleared the scene
    // "Old", and that counts as written.
    EXPECT_EQ(rows, QList<uint32_t>({ 20, 21, 22, 23 }));
    EXPECT_EQ(done, QList<int>({ 0, 1, 2, 3 }));
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(20, 4), QStringList({ "Five", "", "Seven", "Eight" }));
    EXPECT_EQ(fileNameEntry(0, 21), "");
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(5, 4), QStringList({ "Five", "", "Seven", "Eight" }));
    // The source numbers are checked together with the targets, since a copy must leave the files
    // and entries of its sources alone.
    expectBankConsistent(0, { 5, 6, 7, 8, 20, 21, 22, 23 });

    // Clipped at the last number.
    rows.clear();
    done.clear();
    // Three entries from 98 would need 98, 99 and 100. The third has no number to go to and is
    // left out of rows and done, but the result is still 0.
    EXPECT_EQ(proxy.pasteScenes(98, entriesOf({ sources[0], sources[2], sources[3] }), false, rows, done), 0);
    EXPECT_EQ(rows, QList<uint32_t>({ 98, 99 }));
    EXPECT_EQ(done, QList<int>({ 0, 1 }));

    // A locked number keeps its scene; the entry meant for it is lost.
    ASSERT_EQ(proxy.pressItem(proxy.index(22, Scene::kLock)), 0);
    rows.clear();
    done.clear();
    // The entries aim at 21, 22 and 23. Number 22 is locked, so index 1 is skipped; it is not
    // moved on to 24, and index 2 keeps its own target 23. The skip is not reported as a failure.
    EXPECT_EQ(proxy.pasteScenes(21, entriesOf({ sources[3], sources[3], sources[3] }), false, rows, done), 0);
    EXPECT_EQ(rows, QList<uint32_t>({ 21, 23 }));
    EXPECT_EQ(done, QList<int>({ 0, 2 }));
    ASSERT_EQ(proxy.reload(), 0);
    // Number 22 still shows "Seven", which the first paste of this test put there.
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(21, 3), QStringList({ "Eight", "Seven", "Eight" }));
    expectBankConsistent(0, { 21, 22, 23, 98, 99 });
}

TEST_F(ProxyTest, SceneDropCheckAndDrop)
{
    storeScene("A10", "Ten");
    storeScene("A11", "Eleven");
    SceneProxy proxy(&m_page);
    ASSERT_EQ(proxy.pressItem(proxy.index(10, Scene::kLock)), 0);
    ASSERT_EQ(proxy.pressItem(proxy.index(11, Scene::kLock)), 0);
    // Reads the bank again so that the drop checks below see both locks.
    ASSERT_EQ(proxy.reload(), 0);
    const QString pcFile = pcScene("Pc", "pc.tz8s");
    QFile project(m_pc.filePath("show.tz8f"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();

    using Entry = ZephraEditorFileManagerMimeData::Entry;
    const int pcKind = ZephraEditorFileManagerMimeData::kPCFiles;
    const int sceneKind = ZephraEditorFileManagerMimeData::kSceneItems;
    // A drag covers as many numbers as it has entries, counted from the row. Two entries at 10
    // cover 10 and 11, both locked, and are refused; at 11 they cover 11 and 12, and one free
    // number is enough. Row -1 is refused here, as a scene needs a number to go to. An empty path
    // is fine among scene items, where it means an empty slot, and the lock of an entry again
    // matters only for a move.
    const struct {
        const char* what;
        int kind;
        QList<Entry> entries;
        int row;
        Qt::DropAction action;
        bool accepted;
    } cases[] = {
        { "a PC scene", pcKind, { { pcFile, "", false } }, 0, Qt::CopyAction, true },
        { "beside the rows", pcKind, { { pcFile, "", false } }, -1, Qt::CopyAction, false },
        { "all of the range locked", pcKind, { { pcFile, "", false }, { pcFile, "", false } }, 10, Qt::CopyAction, false },
        { "partly locked", pcKind, { { pcFile, "", false }, { pcFile, "", false } }, 11, Qt::CopyAction, true },
        { "scene and project", pcKind, { { pcFile, "", false }, { project.fileName(), "", false } }, 0, Qt::CopyAction, false },
        { "empty slots", sceneKind, { { "", "", false }, { pcFile, "", false } }, 0, Qt::MoveAction, true },
        { "locked moved", sceneKind, { { pcFile, "", true } }, 0, Qt::MoveAction, false },
        { "locked copied", sceneKind, { { pcFile, "", true } }, 0, Qt::LinkAction, true },
        { "presets", ZephraEditorFileManagerMimeData::kLibraryItems, { { pcFile, "", false } }, 0, Qt::CopyAction, false },
        { "no entries", pcKind, {}, 0, Qt::CopyAction, false },
    };
    for (const auto& c : cases) {
        const auto drag = dragOf(c.kind, c.entries);
        EXPECT_EQ(proxy.canDropMimeData(drag.get(), c.action, c.row, 0, QModelIndex()), c.accepted) << c.what;
    }

    QSignalSpy dropped(&proxy, &SceneProxy::droppedScene);
    // The same file is given twice: the first entry falls on the locked number 11 and is skipped,
    // the second is stored in 12. The signal therefore names 12 alone, and the source may go
    // because one of its entries was written.
    const auto drag = dragOf(pcKind, { { pcFile, "", false }, { pcFile, "", false } });
    EXPECT_TRUE(proxy.dropMimeData(drag.get(), Qt::MoveAction, 11, 0, QModelIndex()));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).value<QList<uint32_t>>(), QList<uint32_t>({ 12 }));
    EXPECT_FALSE(QFile::exists(pcFile)); // moved once written
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(10, 3), QStringList({ "Ten", "Eleven", "Pc" }));
    expectBankConsistent(0, { 10, 11, 12 });
}

TEST_F(ProxyTest, ACutOfConsoleScenesClearsItsNumbers)
{
    storeScene("A03", "Three");
    storeScene("A04", "Four");
    SceneProxy proxy(&m_page);
    const QString three = scenePath("A03");
    const QString four = scenePath("A04");

    // Back onto its own numbers: the scenes stay, under new names.
    QList<uint32_t> rows;
    QList<int> done;
    // Each target is also its own source. Clearing the sources of the cut must not empty the
    // numbers that have just been written, although the old files have to disappear.
    EXPECT_EQ(proxy.pasteScenes(3, entriesOf({ three, four }), true, rows, done), 0);
    EXPECT_EQ(rows, QList<uint32_t>({ 3, 4 }));
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(3, 2), QStringList({ "Three", "Four" }));
    EXPECT_NE(scenePath("A03"), three);
    EXPECT_FALSE(QFile::exists(three));
    expectBankConsistent(0, { 3, 4 });

    // One number further: A03 empties, A04 and A05 hold the scenes.
    rows.clear();
    // The ranges overlap: A04 is the target of the first entry and the source of the second, so
    // its scene must be secured before number 4 is overwritten, or "Four" would be lost. The paths
    // are asked for again because the paste before gave both files new names.
    EXPECT_EQ(proxy.pasteScenes(4, entriesOf({ scenePath("A03"), scenePath("A04") }), true, rows, done), 0);
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(3, 3), QStringList({ "", "Three", "Four" }));
    EXPECT_EQ(fileNameEntry(0, 3), "");
    expectBankConsistent(0, { 3, 4, 5 });

    // Into bank B: A's numbers empty with empty FileName entries.
    const QStringList cut = { scenePath("A04"), scenePath("A05") };
    ASSERT_EQ(proxy.selectBank(1), 0);
    EXPECT_EQ(proxy.currentFolder(), sceneFolder(1));
    rows.clear();
    // Bank B is selected now, but the sources lie in A, so the paste has to clear numbers in a
    // bank the proxy does not show.
    EXPECT_EQ(proxy.pasteScenes(10, entriesOf(cut), true, rows, done), 0);
    EXPECT_EQ(rows, QList<uint32_t>({ 10, 11 }));
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(column(proxy, Scene::kTitle).mid(10, 2), QStringList({ "Three", "Four" }));
    EXPECT_EQ(fileNameEntry(0, 4), "");
    EXPECT_EQ(fileNameEntry(0, 5), "");
    expectBankConsistent(0, { 3, 4, 5 });
    expectBankConsistent(1, { 10, 11 });
    // The last scenes have left A, so no scene file may remain in its folder.
    EXPECT_TRUE(filesIn(sceneFolder(0)).filter(".tz8s").isEmpty());
}

TEST_F(ProxyTest, FailedScenePastesKeepTheirCutSources)
{
    const QString good = pcScene("Good", "good.tz8s");
    ASSERT_TRUE(QDir(m_pc.path()).mkdir("folder.tz8s"));
    const QString garbage = m_pc.filePath("garbage.tz8s");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a scene");
    file.close();
    storeScene("A31", "Kept");
    SceneProxy proxy(&m_page);
    // Index i aims at number 30 + i: a folder with a scene's ending at 30, a missing file at 31, a
    // file without a scene at 32, the good one at 33 and a path leading out of the folder at 34.
    const QStringList sources
        = { m_pc.filePath("folder.tz8s"), m_pc.filePath("missing.tz8s"), garbage, good, m_pc.filePath("../x.tz8s") };

    QList<uint32_t> rows;
    QList<int> done;
    // The good scene comes after three bad entries and is stored all the same, so a failure does
    // not end a scene paste; it only turns the result into kFailed.
    EXPECT_EQ(proxy.pasteScenes(30, entriesOf(sources), true, rows, done), kFailed);
    // Only what was written lets its source go.
    for (int i = 0; i < sources.size(); ++i) {
        // The two lists must agree: a number is reported as written exactly when its entry is
        // done. A done entry without a written number would let a cut source go for nothing.
        EXPECT_EQ(rows.contains(static_cast<uint32_t>(30 + i)), done.contains(i)) << i;
        // Indexes 1 and 4 are left out because the test made no file there that could be kept.
        if (!done.contains(i) && i != 1 && i != 4) {
            EXPECT_TRUE(QFileInfo::exists(sources[i])) << i;
        }
    }
    EXPECT_TRUE(done.contains(3));
    EXPECT_FALSE(QFile::exists(good));
    EXPECT_EQ(done, QList<int>({ 3 }));
    EXPECT_TRUE(QFile::exists(garbage)); // no scene: refused, kept
    ASSERT_EQ(proxy.reload(), 0);
    EXPECT_EQ(proxy.index(31, Scene::kTitle).data().toString(), "Kept"); // a failed write keeps the old scene
    EXPECT_EQ(proxy.index(33, Scene::kTitle).data().toString(), "Good");
    expectBankConsistent(0, { 30, 31, 32, 33, 34 });
}

TEST_F(ProxyTest, ScenePasteWorksInAPrivateFolderLeftNothingBehind)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The value is kept for the end of the test, since the environment belongs to the whole
    // process and later tests would otherwise use a folder that is deleted with temp.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // Planted where a fixed work folder would be: neither used nor touched.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(temp.path()).filePath("SceneTemp")));
    QFile planted(QDir(elsewhere.path()).filePath("keep.tz8s"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("keep");
    planted.close();

    storeScene("A01", "One");
    SceneProxy proxy(&m_page);
    QList<uint32_t> rows;
    QList<int> done;
    EXPECT_EQ(proxy.pasteScenes(2, entriesOf({ scenePath("A01") }), false, rows, done), 0);
    // The second paste runs after the first has cleaned up, so it also shows that the work folder
    // can be made anew. Neither list is cleared in between: results are appended, and rows grows
    // from { 2 } to { 2, 3 }.
    EXPECT_EQ(proxy.pasteScenes(3, entriesOf({ scenePath("A01") }), false, rows, done), 0);
    EXPECT_EQ(rows, QList<uint32_t>({ 2, 3 }));
    // Hidden and system entries are included so that a leftover under a dotted name or a broken
    // link would show up too. The planted link must be the only match.
    EXPECT_EQ(QDir(temp.path()).entryList({ "*Scene*" }, QDir::AllEntries | QDir::Hidden | QDir::System),
        QStringList({ "SceneTemp" }));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList({ "keep.tz8s" }));
    EXPECT_EQ(contents(planted.fileName()), "keep");
    // An unset variable reads as empty, and it is removed again rather than set to an empty text.
    if (oldTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

} // namespace

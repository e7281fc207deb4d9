// Library preset files dropped on the main window and dragged out of the editor, on a controller
// whose library banks live in a scratch folder.
#include "EditorTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/LibraryDragHelper.h"
#include "editor/LibraryFileCopy.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorMimeData.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using ZEPHRA::LibraryDragHelper;
using ZEPHRA::LibraryItemCacheList;
using ZEPHRA::ZephraEditorMimeData;

namespace EditorTest {
namespace {

    // The explicit length is 13 characters of text plus the two control bytes, without the
    // terminating null.
    const QByteArray kPresetBytes("preset bytes \x01\x02", 15);
    // Indexed by bank number: 0, 1 and 2 are the folders the bank helpers below look into.
    const char* const kBankFolders[] = { "BankA", "BankB", "Dante" };

    // A string with "://" is parsed as a URL just as written, which lets a case carry a foreign
    // scheme or an encoded null such as "%00". Anything else is taken as a local path. An empty
    // list gives data without URLs.
    std::unique_ptr<QMimeData> urlData(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }

    bool isWorldWritable(const QString& path)
    {
        return (QFileInfo(path).permissions() & QFileDevice::WriteOther) != 0;
    }

    // Two separate scratch folders keep the sides of a transfer apart: m_root holds the bank
    // folders under "Library", and m_desktop plays the place files are dragged from. Each test
    // gets a new fixture, so both start empty.
    class LibraryDragTest : public ModelRunningFixture {
    protected:
        static void SetUpTestSuite()
        {
            // This static function hides the base class's one, so the base has to be called
            // explicitly.
            ModelRunningFixture::SetUpTestSuite();
            MMSFUNC::bindConsoleStorage();
        }
        void SetUp() override
        {
            ModelRunningFixture::SetUp();
            ASSERT_TRUE(m_root.isValid());
            ASSERT_TRUE(m_desktop.isValid());
            // Kept in a variable so that the pointer from constData stays valid during the call
            // below.
            const QByteArray banks = m_root.filePath(QStringLiteral("Library")).toUtf8();
            ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade::initializeLists(banks.constData(), nullptr), 0);
            ASSERT_NE(m_gui.mainWindow(), nullptr);
            // An invalid entry selects bank 0, so a test that sets no bank stores into the first
            // folder.
            setShownBank(QVariant());
        }
        // The reverse of SetUp: the lists are closed before the base fixture goes down. The
        // scratch folders are removed later still, when the members are destroyed.
        void TearDown() override
        {
            ZEPHRA::ZephraLibraryListFacade::finalizeLists();
            ModelRunningFixture::TearDown();
        }

        // A file on the "desktop" with the given permissions added to the usual ones.
        QString desktopFile(const QString& name, QFileDevice::Permissions extra = {})
        {
            const QString path = m_desktop.filePath(name);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kPresetBytes);
            file.close();
            // Set after creation, because the process umask could strip such bits from a newly
            // created file. Opening for writing truncates, so calling this again with the same
            // name gives a fresh file.
            QFile::setPermissions(path, file.permissions() | extra);
            return path;
        }
        QString bankFolder(int bank) const
        {
            return m_root.filePath(QStringLiteral("Library/") + QLatin1String(kBankFolders[bank]));
        }
        // Hidden and system files are listed too, so a partial or temporary file left in a bank
        // would change the counts.
        QStringList bankFiles(int bank) const
        {
            return QDir(bankFolder(bank)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        }
        // Writes the entry into the view's holder, which exists without the library screen being
        // opened. A drop on the window reads the target bank from it.
        void setShownBank(const QVariant& bank)
        {
            UIWidgets::ViewHolder* holder = m_gui.holder(QStringLiteral("View_ServiceLibrary"));
            ASSERT_NE(holder, nullptr);
            holder->viewInfo().setProperty(QStringLiteral("_Bank"), bank);
        }
        // As a drop arrives: entering first (a drop goes only where the drag entered), then the drop.
        void dropOnWindow(const QStringList& paths, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            // The events keep only a pointer to the data, so it has to live until both have been
            // delivered.
            const std::unique_ptr<QMimeData> data = urlData(paths);
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(QPoint(400, 300), actions, data.get(), Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(m_gui.mainWindow(), &enter);
            QDropEvent drop(QPointF(400, 300), actions, data.get(), Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(m_gui.mainWindow(), &drop);
        }
        // The bank's folder holds only names the editor made, none world-writable.
        void expectOnlyEditorNames(int bank) const
        {
            // 32 upper-case hex digits and a lower-case suffix: neither the dropped file's name
            // nor the casing of its suffix, as in "Kick.Tz8P", may survive in the bank.
            static const QRegularExpression kName(QStringLiteral("^[0-9A-F]{32}\\.tz8p$"));
            for (const QString& name : bankFiles(bank)) {
                EXPECT_TRUE(kName.match(name).hasMatch()) << name.toStdString();
                EXPECT_FALSE(isWorldWritable(QDir(bankFolder(bank)).filePath(name))) << name.toStdString();
            }
        }

        QTemporaryDir m_root;
        QTemporaryDir m_desktop;
        WmsgTest::WarningRecorder m_warnings;
    };

    TEST_F(LibraryDragTest, TheWindowAcceptsADragWhoseFirstFileIsALibraryPreset)
    {
        // Only the first URL decides: a preset followed by notes.txt is accepted, the reverse
        // order is not. The suffix is matched without regard to case, and the file need not exist.
        // A remote URL, a path with an embedded null and an empty list are refused.
        const struct {
            QStringList paths;
            bool accepted;
        } kCases[] = {
            { { QStringLiteral("/x/Kick.tz8p") }, true },
            { { QStringLiteral("/x/Kick.TZ8P"), QStringLiteral("/x/notes.txt") }, true },
            { { QStringLiteral("/x/show.tz8f") }, false },
            { { QStringLiteral("/x/notes.txt"), QStringLiteral("/x/Kick.tz8p") }, false },
            { { QStringLiteral("http://example.invalid/Kick.tz8p") }, false },
            { { QStringLiteral("file:///x/Kick%00.tz8p") }, false },
            { {}, false },
        };
        for (const auto& c : kCases) {
            const std::unique_ptr<QMimeData> data = urlData(c.paths);
            QDragEnterEvent event(QPoint(400, 300), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                Qt::NoModifier);
            // The event starts out refused, so an accepted state afterwards can only come from the
            // window's handler and not from the event's defaults.
            event.setDropAction(Qt::IgnoreAction);
            event.ignore();
            QCoreApplication::sendEvent(m_gui.mainWindow(), &event);
            EXPECT_EQ(event.isAccepted(), c.accepted) << c.paths.join(QLatin1Char(' ')).toStdString();
            // Accepting must also set the proposed action; a refusal leaves the IgnoreAction set
            // above.
            EXPECT_EQ(event.dropAction(), c.accepted ? event.proposedAction() : Qt::IgnoreAction);
        }
        // Drops land on the window itself wherever they hit: nothing inside it takes them.
        EXPECT_TRUE(m_gui.mainWindow()->acceptDrops());
        // Qt offers a drag to the innermost widget that accepts drops, so a single accepting child
        // would take drops away from the window.
        for (const QWidget* child : m_gui.mainWindow()->findChildren<QWidget*>())
            EXPECT_FALSE(child->acceptDrops()) << child->metaObject()->className();
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_gui.mainWindow(), &leave);
        // The helper's handlers answer a null event with kFailed.
        EXPECT_EQ(LibraryDragHelper::getInstance().dragEnterEvent(nullptr), kFailed);
        EXPECT_EQ(LibraryDragHelper::getInstance().dragLeaveEvent(nullptr), kFailed);
        EXPECT_EQ(LibraryDragHelper::getInstance().dropEvent(nullptr), kFailed);
    }

    TEST_F(LibraryDragTest, ADropCopiesOrWithCtrlAloneMovesThePresetsIntoTheShownBank)
    {
        // Ctrl moves only when it is the sole modifier; together with Shift or Alt the drop
        // copies, as it does with no key.
        const struct {
            Qt::KeyboardModifiers modifiers;
            bool moved;
        } kCases[] = {
            { Qt::NoModifier, false },
            { Qt::ControlModifier, true },
            { Qt::ControlModifier | Qt::ShiftModifier, false },
            { Qt::ControlModifier | Qt::AltModifier, false },
            { Qt::ShiftModifier, false },
        };
        int stored = 0;
        for (const auto& c : kCases) {
            // World-writable on the desktop, as files from elsewhere may be.
            const QString preset = desktopFile(QStringLiteral("Kick.Tz8P"), QFileDevice::WriteOther);
            const QString notes = desktopFile(QStringLiteral("notes.txt"));
            // The preset comes first, as the window judges a drag by its first file. The text file
            // behind it must be passed over without counting as a failure.
            dropOnWindow({ preset, notes }, c.modifiers);
            stored += 1;
            EXPECT_EQ(QFile::exists(preset), !c.moved) << int(c.modifiers);
            EXPECT_TRUE(QFile::exists(notes)) << "other files are skipped";
            // The same source name is dropped on each pass, yet the count grows by one each time,
            // so a stored preset does not replace an earlier one.
            EXPECT_EQ(bankFiles(0).size(), stored);
            // After a copy the source is still there and is cleared for the next pass. After a
            // move there is nothing left to remove, and the result is not checked.
            QFile::remove(preset);
        }
        expectOnlyEditorNames(0);
        for (const QString& name : bankFiles(0)) {
            QFile copy(QDir(bankFolder(0)).filePath(name));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), kPresetBytes);
        }
        EXPECT_EQ(ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->getItemCount(), uint32_t(stored))
            << "the bank knows its new presets at once";
        // Each drop stored one preset and reported it once, so messages and files agree in number
        // here.
        EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY_FILE"), stored);
        EXPECT_EQ(m_warnings.lastText("WMID_STORED_LIBRARY_FILE"), "Stored to Library A");
        EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 0);
    }

    TEST_F(LibraryDragTest, TheBankComesFromTheLibraryScreensBankEntry)
    {
        // Done before the cases below wrap bank enum values in a QVariant.
        LibraryItemCacheList::registerMetaTypes();
        // The folder and the message are checked apart, since the text names only A or B: the
        // Dante bank stores into folder 2 but reports Library B. The number 7, which is no bank,
        // goes to folder 1, and text that is not a number behaves like a missing entry and goes to
        // folder 0.
        const struct {
            QVariant entry;
            int folder;
            const char* text;
        } kCases[] = {
            { QVariant(), 0, "Stored to Library A" },
            { QVariant::fromValue(LibraryItemCacheList::kBankB), 1, "Stored to Library B" },
            { QVariant::fromValue(LibraryItemCacheList::kBankDante), 2, "Stored to Library B" },
            { QVariant(7), 1, "Stored to Library B" },
            { QVariant(QStringLiteral("none")), 0, "Stored to Library A" },
        };
        for (const auto& c : kCases) {
            setShownBank(c.entry);
            // Several cases share a folder, for example kBankB and 7, and files from earlier
            // passes stay there, so growth is compared and not the total.
            const int before = bankFiles(c.folder).size();
            dropOnWindow({ desktopFile(QStringLiteral("Pad.tz8p")) });
            EXPECT_EQ(bankFiles(c.folder).size(), before + 1) << c.text;
            EXPECT_EQ(m_warnings.lastText("WMID_STORED_LIBRARY_FILE"), c.text);
        }
    }

    TEST_F(LibraryDragTest, AFullBankStoresUpToItsLimitAndTheDropReportsTheFailure)
    {
        // The banks read their folders anew, as at a start.
        ZEPHRA::ZephraLibraryListFacade::finalizeLists();
        // 998 leaves room for two more below the limit of 1000. The names are the index padded to
        // 32 digits, so 7 becomes 31 zeros and a 7, the same shape as the names the editor makes.
        // The files are empty and still count as items.
        for (int i = 0; i < 998; ++i) {
            QFile item(QDir(bankFolder(0)).filePath(QStringLiteral("%1.tz8p").arg(i, 32, 10, QLatin1Char('0'))));
            ASSERT_TRUE(item.open(QIODevice::WriteOnly));
        }
        const QByteArray banks = m_root.filePath(QStringLiteral("Library")).toUtf8();
        ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade::initializeLists(banks.constData(), nullptr), 0);
        // Fetched after the lists were set up again, since the earlier ones have been finalised.
        MMSFUNC::ILibraryList* bankA = ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
        ASSERT_EQ(bankA->getItemCount(), 998u);

        const QStringList presets
            = { desktopFile(QStringLiteral("1.tz8p")), desktopFile(QStringLiteral("2.tz8p")), desktopFile(QStringLiteral("3.tz8p")) };
        // Moving makes the outcome visible at the sources: 998 + 2 reaches 1000, so the first two
        // files leave the desktop and the third stays.
        dropOnWindow(presets, Qt::ControlModifier);
        EXPECT_EQ(bankFiles(0).size(), 1000);
        EXPECT_EQ(bankA->getItemCount(), 1000u);
        EXPECT_FALSE(QFile::exists(presets[0]));
        EXPECT_FALSE(QFile::exists(presets[1]));
        EXPECT_TRUE(QFile::exists(presets[2])) << "the file that found no room stays where it was";
        EXPECT_EQ(m_warnings.count("WMID_OVERED_MAX"), 1);
        EXPECT_EQ(m_warnings.lastText("WMID_OVERED_MAX"), "Operation Failed. Library A Memory Full.");
        // The full bank is reported once, and the drop as a whole once more as failed. The success
        // message is withheld although two presets were stored.
        EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
        EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY_FILE"), 0);
    }

    TEST_F(LibraryDragTest, AFileThatCannotBeStoredLeavesTheBankAndTheSourceAsTheyWere)
    {
        // A directory with a preset's suffix: the name alone would pass, so the helper has to look
        // at what is behind it.
        QDir(m_desktop.path()).mkdir(QStringLiteral("Folder.tz8p"));
        const QString huge = desktopFile(QStringLiteral("Huge.tz8p"));
        {
            QFile file(huge);
            // One byte over the limit, the smallest size that must be refused.
            ASSERT_TRUE(file.resize(ZEPHRA::LibraryFileCopy::kMaxLibraryFileBytes + 1));
        }
        const QString good = desktopFile(QStringLiteral("Good.tz8p"));
        const QString cases[] = { m_desktop.filePath(QStringLiteral("Missing.tz8p")),
            m_desktop.filePath(QStringLiteral("Folder.tz8p")), huge };
        for (const QString& source : cases) {
            // The out-parameter must keep its old value on failure, which a preset text shows
            // better than an empty string would.
            QString stored = QStringLiteral("untouched");
            // Asking for a move is the harsher test: a failed store must not remove the source.
            EXPECT_EQ(LibraryDragHelper::storeLibraryFile(0, source, LibraryDragHelper::kMove, stored), kFailed)
                << source.toStdString();
            EXPECT_EQ(stored, QStringLiteral("untouched"));
        }
        EXPECT_TRUE(QFileInfo(huge).isFile());
        // Nothing partial may be left in the bank either.
        EXPECT_TRUE(bankFiles(0).isEmpty());

        // A mixed drop without keys: one file is stored and the other fails, and the drop is
        // reported as a single failure with no success message beside it.
        dropOnWindow({ good, huge });
        EXPECT_EQ(bankFiles(0).size(), 1) << "the other dropped files are still stored";
        EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
        EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY_FILE"), 0);
        expectOnlyEditorNames(0);

        QString stored;
        // The drop above was a copy, so the good file is still on the desktop and can be stored
        // again, this time into bank 1.
        ASSERT_EQ(LibraryDragHelper::storeLibraryFile(1, good, LibraryDragHelper::kCopy, stored), 0);
        EXPECT_EQ(QFileInfo(stored).absolutePath(), QFileInfo(bankFolder(1)).absoluteFilePath());
        EXPECT_TRUE(QFile::exists(stored));
        EXPECT_TRUE(QFile::exists(good));
    }

    TEST_F(LibraryDragTest, TheEditorsOwnDragStoresNothingAndLeavesNoCopyBehind)
    {
        // A private temporary folder, so that a leftover copy can be found simply by checking that
        // it is empty. Qt looks up TMPDIR on Unix, so the variable is set before the drag and put
        // back once the check is done.
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        const QByteArray previousTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
        const QString preset = desktopFile(QStringLiteral("Kick.tz8p"));
        LibraryDragHelper& helper = LibraryDragHelper::getInstance();
        ZEPHRA::ZephraClientWindow* window = m_gui.mainWindow();

        // Offscreen a drag ends at once, unanswered.
        EXPECT_EQ(m_gui.requestLibraryDrag(preset, QStringLiteral("Kick")), 0);
        EXPECT_EQ(helper.dragSource(), window);
        // Turns the event loop so that the finished drag and its data can be deleted; the
        // temporary copy disappears only with them.
        spin(10);
        EXPECT_TRUE(QDir(temporary.path()).isEmpty()) << "the copy went with the drag's data";
        qputenv("TMPDIR", previousTemporary);

        const std::unique_ptr<QMimeData> data = urlData({ preset });
        // A drop whose source is the window that started the drag counts as handled: the result is
        // 0, yet no file is stored and no message appears.
        EXPECT_EQ(helper.storeDroppedFiles(window, data.get(), Qt::NoModifier), 0);
        EXPECT_TRUE(bankFiles(0).isEmpty());
        EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY_FILE") + m_warnings.count("WMID_OPERATION_FAILED"), 0);
        QObject otherProgram;
        // The same data from a different source object is stored, so it is the source that decides
        // and not the path.
        EXPECT_EQ(helper.storeDroppedFiles(&otherProgram, data.get(), Qt::NoModifier), 0);
        EXPECT_EQ(bankFiles(0).size(), 1);

        // A drag needs both a source object and an existing preset; without either it fails.
        EXPECT_EQ(helper.startDrag(nullptr, preset, QStringLiteral("Kick")), kFailed);
        EXPECT_EQ(helper.startDrag(window, m_desktop.filePath(QStringLiteral("gone.tz8p")), QStringLiteral("x")), kFailed);
    }

    TEST_F(LibraryDragTest, ATitleGivesOnePlainFileNameInAFolderOfTheDragsOwn)
    {
        // Each character that cannot stand in a file name becomes one underscore, so nine of them
        // give nine. An empty title, "." and ".." all turn into a single "_", while "..." is kept.
        // A null character and a lone surrogate are replaced too; accented letters and emoji stay
        // as they are.
        const struct {
            QString title;
            QString name;
        } kCases[] = {
            { QStringLiteral("Kick: in/out"), QStringLiteral("Kick_ in_out.tz8p") },
            { QStringLiteral("\\/:*?\"<>|"), QStringLiteral("_________.tz8p") },
            { QString(), QStringLiteral("_.tz8p") },
            { QStringLiteral("."), QStringLiteral("_.tz8p") },
            { QStringLiteral(".."), QStringLiteral("_.tz8p") },
            { QStringLiteral("..."), QStringLiteral("....tz8p") },
            { QString(QChar(0)) + QStringLiteral("a"), QStringLiteral("_a.tz8p") },
            { QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("_x.tz8p") },
            { QStringLiteral("Vocal \u00e9t\u00e9 \U0001F3A4"), QStringLiteral("Vocal \u00e9t\u00e9 \U0001F3A4.tz8p") },
        };
        for (const auto& c : kCases)
            EXPECT_EQ(LibraryDragHelper::dragFileName(c.title), c.name) << c.title.toStdString();
        // The limit counts UTF-8 bytes and includes the suffix: 255 less 5 for ".tz8p" leaves 250,
        // and at two bytes for each letter that is 125 letters.
        EXPECT_EQ(LibraryDragHelper::dragFileName(QString(300, QChar(0xE9))), QString(125, QChar(0xE9)) + QStringLiteral(".tz8p"))
            << "cut to 255 bytes";
        const QString microphone = QString::fromUtf8("\xF0\x9F\x8E\xA4");
        // Each microphone takes four bytes, so 250 bytes hold 62 of them, 248 bytes in all. The
        // two bytes left over stay unused, as half a character would be an invalid name.
        EXPECT_EQ(LibraryDragHelper::dragFileName(microphone.repeated(200)), microphone.repeated(62) + QStringLiteral(".tz8p"))
            << "no surrogate pair is split";

        // A file of the same name that was there before is never touched.
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        const QByteArray previousTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
        // Has the very name the copy is going to get, so a copy written straight into the
        // temporary folder would collide with it.
        const QString theirs = temporary.filePath(QStringLiteral("Kick_ in_out.tz8p"));
        {
            QFile file(theirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("theirs");
        }
        const QString preset = desktopFile(QStringLiteral("Kick.tz8p"));
        // Both paths are kept outside the block so that they can be looked up after the data
        // object is gone.
        QString copy;
        QString folder;
        {
            ZephraEditorMimeData data;
            ASSERT_EQ(data.setTemporaryCopy(preset, LibraryDragHelper::dragFileName(QStringLiteral("Kick: in/out"))), 0);
            copy = data.temporaryPath();
            folder = QFileInfo(copy).absolutePath();
            EXPECT_EQ(data.urls(), QList<QUrl>() << QUrl::fromLocalFile(copy));
            EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Kick_ in_out.tz8p"));
            // The copy lies in a folder of its own directly below the temporary one, which is what
            // keeps it clear of the existing file.
            EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
            // Neither the group nor other users may read the drag's folder.
            EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), kPresetBytes);
        }
        qputenv("TMPDIR", previousTemporary);
        // Destroying the data object removes the copy and its folder together, so the data must
        // live for as long as a receiver may still read the file.
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(folder));
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("theirs"));

        // setTemporaryCopy checks the name itself and does not rely on dragFileName: an empty
        // name, the two dot names and one with a separator are refused. After a failure the object
        // offers no URL, so a half-prepared drag cannot be started from it.
        for (const QString& bad : { QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b.tz8p") }) {
            ZephraEditorMimeData data;
            EXPECT_EQ(data.setTemporaryCopy(preset, bad), kFailed) << bad.toStdString();
            EXPECT_FALSE(data.hasUrls());
        }
        ZephraEditorMimeData missing;
        EXPECT_EQ(missing.setTemporaryCopy(m_desktop.filePath(QStringLiteral("gone.tz8p")), QStringLiteral("x.tz8p")), kFailed);
        EXPECT_FALSE(missing.hasUrls());
    }

    // The library screen, opened by name for a selected input over the scratch banks, draws
    // every picture it names.
    TEST_F(LibraryDragTest, TheLibraryScreenOpensForTheSelectedInputAndDrawsItsPictures)
    {
        // The creator is installed for the whole process, so it is taken out again at the end and
        // does not carry over into other tests.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        const ZEPHRA::ZephraChInfo input(ZEPHRA::ZephraChInfo::kInput, 0);
        // The channel is selected before the view is opened, because the view and its name plate
        // are expected to show that input from the start.
        ASSERT_GE(m_gui.setParameterValue(
                      QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), KVariant(input.toId())),
            0);
        // Earlier screens may have left entries in the shared cache. Clearing them before the view
        // opens ties the check at the end to this screen.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_ServiceLibrary"), QVariantMap()), 0);
        auto* view = qobject_cast<ZEPHRA::View_ServiceLibrary*>(
            m_gui.holder(QStringLiteral("View_ServiceLibrary"))->instance());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->channel(), input);
        ASSERT_NE(view->namePlate(), nullptr);
        EXPECT_EQ(view->namePlate()->chInfo(), input);
        // The scratch banks are empty, so there is neither a current preset nor a total.
        EXPECT_EQ(view->counterText(), QStringLiteral("0 / 0"));
        // Rendering comes before the look at the missing paths, so that pictures asked for only
        // while painting are included.
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
    }

} // namespace
} // namespace EditorTest

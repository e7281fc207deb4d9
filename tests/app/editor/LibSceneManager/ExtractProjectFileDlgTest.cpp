// The "Extract ProjectFile" dialog on projects of presets and scenes written by the console's own
// item classes, with the manager's message boxes answered and recorded, and the system's temporary
// folder pointed at a scratch folder that must stay empty.
#include "ManagerTestSupport.h"
#include "MMSFunc/config/ConsoleTestSupport.h"
#include "UI/GUISystem/GuiTestSupport.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorExtractProjectFileDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using ZEPHRA::ZephraEditorExtractProjectFileDlg;

constexpr int32_t kMixing = 0, kProcessing = 1, kFx = 2, kSetup = 3, kVolatile = 6, kStatus = 7, kSceneInfo = 12,
                  kPresetInfo = 13;
// The archive has to be given an id, but no test here looks at it.
const uint8_t kFileId[] = { 1, 2, 3, 4 };

// The marker makes a missing file fail a comparison with expected bytes in a readable way, where
// an empty result could pass for an empty file.
QByteArray readBack(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is closed when the function returns, so the bytes are complete for the next reader. Its
// folder must exist already.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every file below the folder, relative, sorted.
QStringList filesBelow(const QString& folder)
{
    // Hidden files are included so that stray leftovers show up. Folders are not listed, so a tree
    // of empty folders gives an empty list, as does a missing folder.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Records every box and answers the questions as told.
struct RecordedMessages {
    RecordedMessages()
    {
        // The function captures this, so the object must stay where it was built while installed.
        // The one it replaces is kept for the destructor, which makes recorders undo themselves in
        // reverse order.
        previous = ZEPHRA::setManagerMessageFunction([this](const ZEPHRA::ManagerMessage& message) {
            texts << message.text;
            boxes.push_back(message);
            // Questions get the answer set at that moment, so a test can change it between two
            // runs. Other boxes return their default button.
            return message.icon == QMessageBox::Question ? answer : message.defaultButton;
        });
    }
    ~RecordedMessages() { ZEPHRA::setManagerMessageFunction(previous); }

    QStringList texts;
    std::vector<ZEPHRA::ManagerMessage> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    ZEPHRA::ManagerMessageFunction previous;
};

// Each test gets its own scratch tree: "items" for the stored presets and scenes, "Projects" for
// the archives and "tmp" as the temporary folder. Tests write items first, pack them with
// writeProject and then run the dialog through extractTo.
class ExtractProjectFileDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ManagerTest::startConsoleItems();
        // The dialog shows the application name as its window title, and the form test expects
        // exactly this text.
        QCoreApplication::setApplicationName(QStringLiteral("TZ8 Editor"));
    }
    void SetUp() override
    {
        fields.registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ASSERT_TRUE(scratch.isValid());
        for (const char* folder : { "items", "Projects", "tmp" })
            ASSERT_TRUE(QDir(scratch.path()).mkpath(QLatin1String(folder)));
        const QByteArray previous = qgetenv("TMPDIR");
        previousTemp = previous;
        // A null array means that the variable was not set, which differs from set but empty.
        // TearDown uses this to choose between restoring and unsetting.
        hadTemp = !previous.isNull();
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
    }
    void TearDown() override
    {
        // Checked after each test, so a run that fails or is refused must also leave no temporary
        // file behind.
        EXPECT_TRUE(QDir(path("tmp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (hadTemp)
            qputenv("TMPDIR", previousTemp);
        else
            qunsetenv("TMPDIR");
        MMSFUNC::closeFacades();
    }

    QString path(const QString& relative) const { return QDir(scratch.path()).filePath(relative); }

    // The title is stored inside the file and is independent of the file's name, which is what the
    // renaming tests rest on. Every scene gets the key A01, since the location in the project
    // decides the bank.
    void writeScene(const char* name, const char* title)
    {
        MMSFUNC::SceneItem item;
        ASSERT_EQ(item.initialize(&fields, QFile::encodeName(path("items")).constData()), 0);
        ASSERT_EQ(item.store(name, "A01", title, "comment", "owner", 0), 0);
    }
    // Works like writeScene for a preset of channel type "CH", written to the same folder.
    void writePreset(const char* name, const char* title)
    {
        MMSFUNC::LibraryItem item;
        ASSERT_EQ(item.initialize(&fields, QFile::encodeName(path("items")).constData()), 0);
        ASSERT_EQ(item.store("CH", 0, name, title, "comment", "Vocal", nullptr, 0, 0), 0);
    }
    // A project in "Projects" of (location, file of "items") blocks under that product string.
    QString writeProject(const QString& name, const std::vector<std::pair<const char*, const char*>>& files,
        const char* product = "TZ8")
    {
        FILECACHE::MBDF archive;
        EXPECT_EQ(archive.create("ProjectFile", product, 0, kFileId, sizeof(kFileId)), 0);
        for (const auto& file : files) {
            FILECACHE::MBDFFileBlock block;
            // The location decides where the file lands: "Scene:A" goes to Scene/BankA and
            // "Library:DNT" to Library/Dante. EXPECT is used because the function returns a value.
            EXPECT_EQ(block.setFile(file.first, false, QFile::encodeName(path("items")).constData(), file.second, false,
                          6, 0x5A),
                0);
            EXPECT_EQ(archive.addBlock(block), 0);
        }
        const QString projectPath = path(QStringLiteral("Projects/") + name);
        EXPECT_EQ(archive.save(QFile::encodeName(projectPath).constData(), nullptr, nullptr), 0);
        return projectPath;
    }

    // The widgets are found by object name and the result is used unchecked, so a renamed widget
    // in the form breaks these helpers.
    static QLineEdit* destinationBox(ZephraEditorExtractProjectFileDlg& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("lineEditExportDirectory"));
    }
    static QString progressText(ZephraEditorExtractProjectFileDlg& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("labelProgress"))->text();
    }
    // Runs the dialog's Extract on the destination typed in.
    static void extractTo(ZephraEditorExtractProjectFileDlg& dialog, const QString& destination)
    {
        destinationBox(dialog)->setText(QDir::toNativeSeparators(destination));
        // The click calls the dialog's handler directly, so the run is over when this returns and
        // tests can check the result at once.
        dialog.findChild<QPushButton*>(QStringLiteral("buttonExtract"))->click();
    }

    // Built along with the fixture, so SetUp can register it and the items can be initialized with
    // its address.
    ConsoleTest::ShippedFields fields { kMixing, kProcessing, kFx, kSetup, kVolatile, kStatus, kSceneInfo, kPresetInfo };
    // In the working folder: the file layer refuses presets in the system's temporary folder.
    QTemporaryDir scratch { QDir::current().absoluteFilePath("extract-XXXXXX") };
    // Holds a value worth restoring only when hadTemp is true.
    QByteArray previousTemp;
    bool hadTemp = false;
};

TEST_F(ExtractProjectFileDlgTest, FormAndDefaultDestination)
{
    // No such project exists on disk, so building the form does not depend on reading it.
    ZephraEditorExtractProjectFileDlg dialog(nullptr, path("Projects/Show.2024.tz8f"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ZephraEditorExtractProjectFile"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TZ8 Editor"));
    EXPECT_EQ(dialog.size(), QSize(454, 126));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // The default folder lies beside the project and its name ends at the first dot:
    // "Show.2024.tz8f" gives "Show".
    EXPECT_EQ(destinationBox(dialog)->text(), QDir::toNativeSeparators(path("Projects/Show")));
    EXPECT_TRUE(progressText(dialog).isEmpty());
    const std::vector<std::pair<const char*, const char*>> texts = { { "label", "Extract Scene and Library files to this folder." },
        { "buttonSelectExportDir", "..." }, { "buttonExtract", "Extract" }, { "buttonCancel", "Cancel" } };
    for (const auto& text : texts) {
        // Labels and buttons have no common class with a text() function, so the text is read as a
        // property.
        QWidget* widget = dialog.findChild<QWidget*>(QLatin1String(text.first));
        ASSERT_NE(widget, nullptr) << text.first;
        EXPECT_EQ(widget->property("text").toString(), QLatin1String(text.second)) << text.first;
    }
    // Enter starts the extraction. Without autoDefault, Cancel does not take over as the default
    // button when it gets the focus.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("buttonExtract"))->isDefault());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("buttonCancel"))->autoDefault());
}

TEST_F(ExtractProjectFileDlgTest, RefusedDestinationsWarnAndWriteNothing)
{
    writeScene("S1.tz8s", "Intro");
    const QString project = writeProject(QStringLiteral("Show.tz8f"), { { "Scene:A", "S1.tz8s" } });
    writeBytes(path("a-file"), "file");
    ASSERT_TRUE(QDir().mkpath(path("UserData-free")));
    const QString userData = QString::fromStdString(ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(0, 0));
    ASSERT_FALSE(userData.isEmpty());
    // The folder is created first, so its refusal cannot be put down to a missing path.
    ASSERT_TRUE(QDir().mkpath(userData + QStringLiteral("/Library")));
    const QString cannotFind = QStringLiteral("Cannot find. Check the spelling and try again.");
    // A relative path, a plain file and a bank folder are turned down by the same warning. Nothing
    // can be created below a plain file, so the last case gets as far as making the folder and
    // fails there with another text.
    const struct {
        QString destination;
        QString warning;
    } cases[] = {
        { QStringLiteral("Show"), cannotFind },
        { path("a-file"), cannotFind },
        // The live banks are never a destination.
        { userData + QStringLiteral("/Library"), cannotFind },
        { path("a-file/below"), QStringLiteral("Operation Failed!") },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.destination.toStdString());
        // A new recorder and dialog for each case, so exactly one box per case can be demanded.
        RecordedMessages messages;
        ZephraEditorExtractProjectFileDlg dialog(nullptr, project);
        dialog.show();
        extractTo(dialog, test.destination);
        EXPECT_EQ(messages.texts, QStringList { test.warning });
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
        // A warning has one button, so there is nothing to decide and the dialog stays open for
        // another try.
        EXPECT_EQ(messages.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
        EXPECT_EQ(messages.boxes[0].parent, &dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(progressText(dialog).isEmpty());
    }
    EXPECT_EQ(readBack(path("a-file")), QByteArray("file"));
    // The whole data folder has to be free of files here, so nothing else may store into it before
    // this test.
    EXPECT_TRUE(filesBelow(userData).isEmpty());
    // The relative name must not have been created in the working folder either.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Show")));
}

TEST_F(ExtractProjectFileDlgTest, ExtractsUnderTitleNamesAndCloses)
{
    // S1 and S2 share a title within one bank, as do S3 and S4, so the second of each pair needs
    // another name. The title of S5 holds ':' and '/', which cannot stay in a file name.
    writeScene("S1.tz8s", "Intro");
    writeScene("S2.tz8s", "Intro");
    writeScene("S3.tz8s", "Opening Act.final");
    writeScene("S4.tz8s", "Opening Act.final");
    writeScene("S5.tz8s", "Act 1: Part/2");
    writePreset("P1.tz8p", "Vocal");
    // These bytes are no preset, so no title can come from them: a Dante file keeps its stored
    // name.
    writeBytes(path("items/D1.tz8p"), "dante");
    const QString project = writeProject(QStringLiteral("Show.2024.tz8f"),
        { { "Scene:A", "S1.tz8s" }, { "Scene:A", "S2.tz8s" }, { "Scene:B", "S3.tz8s" }, { "Scene:B", "S4.tz8s" },
            { "Scene:B", "S5.tz8s" }, { "Library:A", "P1.tz8p" }, { "Library:DNT", "D1.tz8p" } });

    RecordedMessages messages;
    ZephraEditorExtractProjectFileDlg dialog(nullptr, project);
    QSignalSpy shown(&dialog, &ZephraEditorExtractProjectFileDlg::setProgressText);
    // Sampled at each progress text and kept once true, so one moment with the dialog enabled
    // during the run is enough to fail the check.
    bool enabledDuringRun = false;
    QObject::connect(&dialog, &ZephraEditorExtractProjectFileDlg::setProgressText,
        [&] { enabledDuringRun = enabledDuringRun || dialog.isEnabled(); });
    dialog.show();
    // The suggested folder, Projects/Show, does not exist yet, which is why no question is
    // expected.
    extractTo(dialog, destinationBox(dialog)->text());
    EXPECT_TRUE(messages.texts.isEmpty()) << "a new folder needs no question";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_EQ(progressText(dialog), QStringLiteral("Extract Finish!!"));
    QStringList texts;
    for (const QList<QVariant>& signal : shown)
        texts << signal.at(0).toString();
    // The texts come in project order. A number replaces what follows the dot in a title, so the
    // second "Opening Act.final" becomes "Opening Act (2)". The Dante file shows an empty text,
    // and the closing message comes last.
    EXPECT_EQ(texts,
        QStringList({ "Intro.tz8s", "Intro (2).tz8s", "Opening Act.final.tz8s", "Opening Act (2).tz8s", "Act 1_ Part_2.tz8s",
            "Vocal.tz8p", "", "Extract Finish!!" }));
    const QString destination = path("Projects/Show");
    // The list is sorted by character code: a space comes before a dot, so "Intro (2).tz8s" stands
    // ahead of "Intro.tz8s".
    EXPECT_EQ(filesBelow(destination),
        QStringList({ "Library/BankA/Vocal.tz8p", "Library/Dante/D1.tz8p", "Scene/BankA/Intro (2).tz8s",
            "Scene/BankA/Intro.tz8s", "Scene/BankB/Act 1_ Part_2.tz8s", "Scene/BankB/Opening Act (2).tz8s",
            "Scene/BankB/Opening Act.final.tz8s" }));
    // The numbered file must be S2, the second in the project, copied byte for byte.
    EXPECT_EQ(readBack(destination + QStringLiteral("/Scene/BankA/Intro (2).tz8s")), readBack(path("items/S2.tz8s")));
}

TEST_F(ExtractProjectFileDlgTest, AnExistingFolderIsOverwrittenOnlyAfterYes)
{
    writeScene("S1.tz8s", "Intro");
    const QString project = writeProject(QStringLiteral("Show.tz8f"), { { "Scene:A", "S1.tz8s" } });
    const QString destination = path("Out");
    ASSERT_TRUE(QDir().mkpath(destination + QStringLiteral("/Scene/BankA")));
    const QString old = destination + QStringLiteral("/Scene/BankA/Intro.tz8s");
    writeBytes(old, "old");
    // The old file is read-only, so overwriting has to cope with more than a plain existing file.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::ReadOwner));
    // This file is not in the project and must survive, because the overwrite replaces single
    // files and does not clear the folder.
    writeBytes(destination + QStringLiteral("/Scene/BankA/Other.tz8s"), "other");

    RecordedMessages messages;
    // After a No the old bytes remain and the dialog stays open, so the same dialog can be used
    // for the second try.
    messages.answer = QMessageBox::No;
    ZephraEditorExtractProjectFileDlg dialog(nullptr, project);
    dialog.show();
    extractTo(dialog, destination);
    EXPECT_EQ(messages.texts, QStringList { "Destination folder already exists. Do you want to overwrite it?" });
    EXPECT_EQ(messages.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // No button is preset, so neither answer is favoured.
    EXPECT_EQ(messages.boxes[0].defaultButton, QMessageBox::NoButton);
    EXPECT_EQ(readBack(old), QByteArray("old"));
    EXPECT_TRUE(dialog.isVisible());

    messages.answer = QMessageBox::Yes;
    extractTo(dialog, destination);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readBack(old), readBack(path("items/S1.tz8s")));
    EXPECT_EQ(readBack(destination + QStringLiteral("/Scene/BankA/Other.tz8s")), QByteArray("other"));
}

// A file whose title cannot be read does not stop the run: it arrives under its stored name.
TEST_F(ExtractProjectFileDlgTest, AnUnreadableTitleKeepsTheStoredNameAndTheRunFinishes)
{
    writeScene("S1.tz8s", "Intro");
    writeBytes(path("items/Broken.tz8s"), "not a scene");
    writeScene("S3.tz8s", "Outro");
    // The broken file stands between two good ones, so the arrival of "Outro" proves that the run
    // went on past it.
    const QString project = writeProject(
        QStringLiteral("Broken.tz8f"), { { "Scene:A", "S1.tz8s" }, { "Scene:A", "Broken.tz8s" }, { "Scene:B", "S3.tz8s" } });
    RecordedMessages messages;
    ZephraEditorExtractProjectFileDlg dialog(nullptr, project);
    dialog.show();
    extractTo(dialog, path("Out"));
    EXPECT_EQ(progressText(dialog), QStringLiteral("Extract Finish!!"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The bytes arrive unchanged, though no title could be read from them.
    EXPECT_EQ(readBack(path("Out/Scene/BankA/Broken.tz8s")), QByteArray("not a scene"));
    EXPECT_EQ(readBack(path("Out/Scene/BankA/Intro.tz8s")), readBack(path("items/S1.tz8s")));
    EXPECT_EQ(readBack(path("Out/Scene/BankB/Outro.tz8s")), readBack(path("items/S3.tz8s")));
}

// A project of the other family or one cut short: the error stays on show, the dialog stays
// open and nothing reaches the destination (the folder made for it stays).
TEST_F(ExtractProjectFileDlgTest, FailuresStayOpenWithTheError)
{
    writeScene("S1.tz8s", "Intro");
    const QString good = writeProject(QStringLiteral("Good.tz8f"), { { "Scene:A", "S1.tz8s" } });
    const QByteArray whole = readBack(good);
    // Dropping the last 20 bytes leaves a file that begins like a good project but ends too early.
    writeBytes(path("Projects/Cut.tz8f"), whole.left(whole.size() - 20));
    // The first project is complete and differs from a good one in its product string, "PZ"
    // instead of "TZ8".
    const QString projects[] = {
        writeProject(QStringLiteral("Other.tz8f"), { { "Scene:A", "S1.tz8s" } }, "PZ"),
        path("Projects/Cut.tz8f"),
    };
    for (const QString& project : projects) {
        SCOPED_TRACE(project.toStdString());
        RecordedMessages messages;
        ZephraEditorExtractProjectFileDlg dialog(nullptr, project);
        dialog.show();
        extractTo(dialog, path("Out"));
        EXPECT_EQ(progressText(dialog), QStringLiteral("Error Occurred!!"));
        EXPECT_TRUE(dialog.isVisible());
        // The form is disabled during a run, so a failure has to enable it again for another try.
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(QFileInfo(path("Out")).isDir());
        EXPECT_TRUE(filesBelow(path("Out")).isEmpty());
        // Removing the folder lets the second project start without a destination as well;
        // otherwise it would meet the overwrite question.
        ASSERT_TRUE(QDir(path("Out")).removeRecursively());
    }
}

// Without a replacement the boxes are real ones; one rejected without a click (the editor's
// orderly end) answers no.
TEST(ManagerMessagesTest, ARejectedStandardQuestionAnswersNo)
{
    // This test has no fixture, so it makes sure of the application object itself.
    ensureApplication();
    // Queued before the box opens, the call runs inside the box's own event loop. Without it the
    // question would wait for a user.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT leaves just the lambda, before the null pointer would be used.
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowTitle(), QCoreApplication::applicationName());
        static_cast<QDialog*>(modal)->reject();
    });
    // No button was clicked, and only a Yes may count as consent, so the answer is false.
    EXPECT_FALSE(ZEPHRA::askManagerQuestion(nullptr, QStringLiteral("Delete?")));
}

} // namespace

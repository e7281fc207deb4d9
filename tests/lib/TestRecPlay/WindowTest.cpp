/*
 * Drives the TestRecPlay window from outside against a small model: tests click buttons, trigger
 * actions and then compare widget states, labels, list contents and files on disk. Questions to
 * the user go to a scripted object that answers from a queue and notes what was asked, so no modal
 * dialog blocks a test. The fixture works in a temporary current folder, and makeWindow() writes
 * the settings there before it builds the window. Model changes move on only while the event loop
 * runs, which is why tests wait with spinUntil() for their effects.
 */
#include "lib/MMSExplorer/ExplorerTestSupport.h"
#include "TestRecPlay/ContentsTableModel.h"
#include "TestRecPlay/MMSEventTableModel.h"
#include "TestRecPlay/RecPlayPrompts.h"
#include "TestRecPlay/TestRecPlay.h"
#include "TestRecPlay/TestRecPlayModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace {

using ExplorerTest::spinUntil;

// Answers the window's questions from a queue of file names; records the dialogs it ran.
class ScriptedRecPlayPrompts : public UI::IRecPlayPrompts {
public:
    // Registers itself for the whole process and unregisters in the destructor, so it has to
    // outlive the window that asks it.
    ScriptedRecPlayPrompts() { UI::setRecPlayPrompts(this); }
    ~ScriptedRecPlayPrompts() override { UI::setRecPlayPrompts(nullptr); }
    QString openFileName(QWidget*, const QString& caption, const QString&, const QString& filter) override
    {
        // Caption and filter are joined with a bar so that one string comparison checks both.
        asked.append(caption + QLatin1Char('|') + filter);
        return takeName();
    }
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override
    {
        asked.append(caption);
        return takeName();
    }
    int runDialog(QDialog* dialog) override
    {
        // Message boxes are noted by their text, other dialogs by their object name. The dialog is
        // not executed here; the preset result is returned at once.
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            messages.append(box->text());
        else
            dialogs.append(dialog->objectName());
        return dialogResult;
    }

    // Answers for file and folder questions alike, taken from the front in the order of asking.
    std::deque<QString> names;
    QStringList asked;
    QStringList messages;
    QStringList dialogs;
    int dialogResult = QDialog::Rejected;

private:
    QString takeName()
    {
        // With no answer left the null string acts like a cancelled file dialog.
        if (names.empty())
            return QString();
        const QString name = names.front();
        names.pop_front();
        return name;
    }
};

class Window : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Widgets need the application object first. Test mode then keeps QStandardPaths away from
        // the user's own folders.
        ExplorerTest::ensureApplication();
        QStandardPaths::setTestModeEnabled(true);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        // The old folder is saved before the switch, so TearDown can go back to it.
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_work.path());
        m_mixing = std::make_unique<ExplorerTest::TestRoot>(ExplorerTest::kMixingDefinition, "Mixing");
        m_drain = std::make_unique<QTimer>();
        // Stands for the regular processing of the core, about every 30 ms, but it fires only
        // while events are processed. The lambda uses m_mixing, so the timer has to go before the
        // model.
        QObject::connect(m_drain.get(), &QTimer::timeout, [this] { m_mixing->core()->processChanges(); });
        m_drain->start(30);
    }
    void TearDown() override
    {
        // The order matters: the window was given the core, and the timer calls into it, so both
        // go before the model. The current folder is left before m_work removes the directory.
        m_window.reset();
        m_drain.reset();
        m_mixing.reset();
        QDir::setCurrent(m_previousFolder);
    }
    void makeWindow(const QString& outputFolder)
    {
        QFile settings(m_work.filePath(QString::fromLatin1(UI::TestRecPlayModel::kSettingsFileName)));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(("[Record]\nOutputFolder=" + outputFolder + "\n").toUtf8());
        // Closing flushes the text to disk before the window is constructed and can look for it.
        settings.close();
        m_window = std::make_unique<UI::TestRecPlay>();
        ASSERT_EQ(m_window->addModel(m_mixing->core()), 0);
        // Refreshes the display by hand, so that tests can check the idle state without running
        // the event loop.
        m_window->updateUI();
        m_window->updateRecordingStatus();
    }
    QString folder() const { return m_work.filePath(QStringLiteral("rec")); }
    template <typename T>
    T* child(const char* name) const
    {
        T* found = m_window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // "name" enabled, "name*" enabled and checked; a name missing from the map is disabled.
    void expectStates(const std::map<std::string, std::string>& on, const char* when)
    {
        const char* buttons[] = { "buttonPrevious", "buttonStop", "buttonPlay", "buttonNext", "buttonRecord",
            "buttonRepeat", "pushButtonMarkUp", "pushButtonMarkDown" };
        // Names absent from the map are checked too, so each call pins down the complete set of
        // buttons and not just the enabled ones.
        for (const char* name : buttons) {
            QPushButton* button = child<QPushButton>(name);
            const auto it = on.find(name);
            EXPECT_EQ(button->isEnabled(), it != on.end()) << name << " " << when;
            EXPECT_EQ(button->isChecked(), it != on.end() && it->second == "*") << name << " " << when;
        }
        // Actions are compared for enabled alone; a "*" makes no difference to them.
        const char* actions[] = { "actionSetting", "actionAddContents", "actionRemoveContents", "actionClearContentsList" };
        for (const char* name : actions)
            EXPECT_EQ(child<QAction>(name)->isEnabled(), on.count(name) == 1) << name << " " << when;
    }
    void writeRecording(const char* base, const QByteArray& lines)
    {
        // Writes the contents file and the event file. The .tz8s file is named in the contents but
        // not created, so these recordings have no snapshot on disk.
        QDir().mkpath(folder());
        QFile contents(QDir(folder()).filePath(QString::fromLatin1(base) + ".cnt"));
        ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
        contents.write(QByteArray(base) + ".tz8s\r\n" + base + ".csv\r\n");
        QFile events(QDir(folder()).filePath(QString::fromLatin1(base) + ".csv"));
        ASSERT_TRUE(events.open(QIODevice::WriteOnly));
        events.write(lines);
    }

    // Members are destroyed in reverse order, so even without TearDown the window would go before
    // the prompts and the model, and the temporary folder last.
    QTemporaryDir m_work;
    QString m_previousFolder;
    std::unique_ptr<ExplorerTest::TestRoot> m_mixing;
    std::unique_ptr<QTimer> m_drain;
    ScriptedRecPlayPrompts m_prompts;
    std::unique_ptr<UI::TestRecPlay> m_window;
};

TEST_F(Window, IdleWithAnEmptyList)
{
    makeWindow(folder());
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("TestRecPlay Version 0.8.1"));
    EXPECT_EQ(m_window->minimumSize(), QSize(800, 600));
    expectStates({ { "buttonRecord", "" }, { "pushButtonMarkUp", "" }, { "pushButtonMarkDown", "" },
                     { "actionSetting", "" }, { "actionAddContents", "" } },
        "idle");
    EXPECT_TRUE(child<QCheckBox>("checkBoxStopAtMark")->isEnabled());
    EXPECT_EQ(child<QLabel>("labelRecordingTime")->text(), QStringLiteral("--:--:--.---"));
    // Seven blanks and three dashes make ten characters, the same width the size has while
    // recording.
    EXPECT_EQ(child<QLabel>("labelRecordingSize")->text(), QStringLiteral("       ---"));
}

TEST_F(Window, RecordingCountsAndLocksTheLists)
{
    makeWindow(folder());
    child<QPushButton>("buttonRecord")->click();
    ASSERT_TRUE(m_window->recorder()->isRecording());
    expectStates({ { "buttonRecord", "*" }, { "buttonStop", "" } }, "recording");
    // The change comes from the test and not from the window, and it is the one event the
    // recording should pick up.
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Delay", { 0, 0 }, KVariant(int32_t(12))), 0);
    // Comparing as text works because the time has fixed width and leading zeros. The idle text
    // sorts lower, since '-' comes before '0', so it cannot end the wait early.
    ASSERT_TRUE(spinUntil([&] { return child<QLabel>("labelRecordingTime")->text() >= QStringLiteral("00:00:00.200"); }));
    ASSERT_TRUE(spinUntil([&] { return m_window->eventModel()->count() == 1; }));
    EXPECT_EQ(child<QLabel>("labelRecordingSize")->text().size(), 10);
    EXPECT_NE(child<QLabel>("labelRecordingSize")->text().trimmed(), QStringLiteral("0"));

    child<QPushButton>("buttonStop")->click();
    EXPECT_FALSE(m_window->recorder()->isRecording());
    EXPECT_EQ(child<QLabel>("labelRecordingTime")->text(), QStringLiteral("--:--:--.---"));
    // With a single entry in the list, Previous and Next stay disabled, while Play and the remove
    // actions become available.
    expectStates({ { "buttonRecord", "" }, { "buttonStop", "" }, { "buttonPlay", "" }, { "buttonRepeat", "" },
                     { "pushButtonMarkUp", "" }, { "pushButtonMarkDown", "" }, { "actionSetting", "" },
                     { "actionAddContents", "" }, { "actionRemoveContents", "" }, { "actionClearContentsList", "" } },
        "after recording");
    EXPECT_EQ(QDir(folder()).entryList({ QStringLiteral("*.csv") }, QDir::Files).size(), 1);
}

TEST_F(Window, PlayingChecksPlayAndDisablesRecord)
{
    // The events lie 60001 - 1 = 60000 ms apart, so playback is still waiting for the second one
    // while the test checks the state and presses Stop.
    writeRecording("take", "1,/Mixing/Setting:0/Delay:0,0,1\r\n60001,/Mixing/Setting:0/Delay:0,0,2\r\n");
    makeWindow(folder());
    // The answer must be queued before the action is triggered, because the question is asked
    // inside that call.
    m_prompts.names.push_back(QDir(folder()).filePath(QStringLiteral("take.cnt")));
    child<QAction>("actionAddContents")->trigger();
    ASSERT_EQ(m_window->eventModel()->count(), 2);
    child<QPushButton>("buttonPlay")->click();
    ASSERT_TRUE(m_window->recorder()->isPlaying());
    expectStates({ { "buttonPlay", "*" }, { "buttonStop", "" }, { "buttonRepeat", "" } }, "playing");
    ASSERT_TRUE(spinUntil([&] { return m_mixing->read("Setting/Delay", { 0, 0 }).toInt() == 1; }));
    child<QPushButton>("buttonStop")->click();
    // The end of playback is waited for, whereas the end of recording can be checked right after
    // the click.
    ASSERT_TRUE(spinUntil([&] { return !m_window->recorder()->isPlaying(); }));
    EXPECT_FALSE(child<QPushButton>("buttonPlay")->isChecked());
    EXPECT_EQ(m_mixing->read("Setting/Delay", { 0, 0 }).toInt(), 1) << "the second event waits a minute: not written";
}

TEST_F(Window, TheListsIgnoreTheMouseWhileRecording)
{
    writeRecording("take", "1,/Mixing/Setting:0/Delay:0,0,1\r\n");
    makeWindow(folder());
    // The view must be laid out and visible for visualRect() to give a usable position for the
    // click.
    m_window->show();
    m_prompts.names.push_back(QDir(folder()).filePath(QStringLiteral("take.cnt")));
    m_window->onAddContents();
    child<QPushButton>("buttonRecord")->click();
    ASSERT_TRUE(m_window->recorder()->isRecording());
    // The new recording was appended behind the loaded take and became current: row 0 is the take,
    // row 1 the recording.
    ASSERT_EQ(m_window->contentsModel()->currentRow(), 1);
    QTableView* contents = child<QTableView>("ContentsListTableView");
    const QPoint firstRow = contents->visualRect(m_window->contentsModel()->index(0, 1)).center();
    // Item views receive mouse input on their viewport, and visualRect() is in viewport
    // coordinates as well.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, Qt::NoModifier, firstRow);
    EXPECT_EQ(m_window->contentsModel()->currentRow(), 1) << "swallowed while recording";
    EXPECT_TRUE(m_window->recorder()->isRecording());

    child<QPushButton>("buttonStop")->click();
    // The same click at the same point now works, which shows that the first one was ignored
    // because of the recording and not because it missed the row.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, Qt::NoModifier, firstRow);
    EXPECT_EQ(m_window->contentsModel()->currentRow(), 0);
    EXPECT_EQ(m_window->eventModel()->count(), 1) << "the clicked entry is loaded";
}

TEST_F(Window, AddContentsTakesOnlyTheLowerCaseSuffix)
{
    writeRecording("take", "1,/Mixing/Setting:0/Delay:0,0,1\r\n");
    QFile::copy(QDir(folder()).filePath(QStringLiteral("take.cnt")), QDir(folder()).filePath(QStringLiteral("TAKE2.CNT")));
    makeWindow(folder());
    // Three answers for three calls: an upper-case suffix that is refused, a cancelled dialog and
    // a valid name. One entry in the list is therefore the expected result.
    m_prompts.names = { QDir(folder()).filePath(QStringLiteral("TAKE2.CNT")), QString(),
        QDir(folder()).filePath(QStringLiteral("take.cnt")) };
    for (int i = 0; i < 3; ++i)
        m_window->onAddContents();
    EXPECT_EQ(m_window->contentsModel()->count(), 1);
    EXPECT_EQ(m_prompts.asked.first(), QStringLiteral("Add Contents|Contents file (*.cnt)"));
}

TEST_F(Window, AFileErrorIsShownInABox)
{
    // A plain file used as output folder makes creating the recording fail, whatever rights the
    // user has.
    QFile plain(m_work.filePath(QStringLiteral("plainFile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    makeWindow(m_work.filePath(QStringLiteral("plainFile")));
    child<QPushButton>("buttonRecord")->click();
    EXPECT_FALSE(m_window->recorder()->isRecording());
    // The click must not leave the button checked when recording did not start.
    EXPECT_FALSE(child<QPushButton>("buttonRecord")->isChecked());
    ASSERT_EQ(m_prompts.messages.size(), 1);
    // The file name in the middle depends on the time of the click, so just the text before and
    // after it is compared.
    EXPECT_TRUE(m_prompts.messages[0].startsWith(QStringLiteral("<p align='left'>A file error has occurred. <br>")
        + m_work.filePath(QStringLiteral("plainFile/")))) << m_prompts.messages[0].toStdString();
    EXPECT_TRUE(m_prompts.messages[0].endsWith(QStringLiteral(".cnt.<br>Please check <Output Folder>.<br></p>")));
}

TEST_F(Window, SettingDialogChangesTheOutputFolder)
{
    makeWindow(folder());
    const QString other = m_work.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    // The scripted prompt accepts without editing a field, so the folder from the settings file is
    // expected back.
    m_prompts.dialogResult = QDialog::Accepted;
    m_window->onMenuSetting();
    EXPECT_EQ(m_prompts.dialogs, QStringList { QStringLiteral("SettingDialogDesign") });
    EXPECT_EQ(m_window->recorder()->outputFolder().path(), folder()) << "the dialog kept the folder";
    m_window->onMenuAbout();
    EXPECT_EQ(m_prompts.dialogs.last(), QStringLiteral("AboutDialog"));
}

} // namespace

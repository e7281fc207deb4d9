#include "StorageDialogFixture.h"

#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraStorageOperator.h"
#include "ZephraGUI/Common/view_ConfirmSaveLoad.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include <string>
#include <utility>
#include <vector>

using DialogsTest::kRefused;
using MMSFUNC::ListItemHandle;
using ZEPHRA::FileItemCache;
using ZEPHRA::View_ConfirmSaveLoad;

namespace {

class ConfirmSaveLoadTest : public DialogsTest::StorageDialogTest<View_ConfirmSaveLoad> {
protected:
    // Uses EXPECT because a fatal gtest assertion can only return from a void function. If set
    // fails, the test is marked as failed but still receives a variant.
    static QVariant handle(const char* name)
    {
        ListItemHandle result;
        EXPECT_EQ(result.set(1, name), 0);
        return QVariant::fromValue(result);
    }
    // The kind changes the wording of a delete: with _ChangeRootDir set, kind 0 adds the lines
    // about the recorder, while kind 2 asks only with the name.
    static QVariant item(const QString& displayName, int32_t kind)
    {
        FileItemCache row;
        // The length is counted in UTF-8 bytes, not in characters, so a name with non-ASCII
        // letters gets a larger size than QString reports.
        row.displayName
            = KVariant(displayName.toUtf8().constData(), static_cast<uint32_t>(displayName.toUtf8().size()));
        row.kind = kind;
        return QVariant::fromValue(row);
    }
    UIWidgets::PALabel* messageLabel() const
    {
        return m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("MessageLabel"));
    }
};

// Walks through the modes in one table. Mode names are matched by case, so "save" opens and "Save"
// is refused. A save needs both a handle and a non-empty name, and a rename with only its old name
// is refused as well.
TEST_F(ConfirmSaveLoadTest, EachModeAsksOrRefusesWithItsOwnWordsAndButtons)
{
    const struct {
        QVariantMap properties;
        bool opens;
        const char* message;
        // True expects OK to be shown and Close hidden, false the reverse; caption is then
        // compared with the button that shows. Rows that do not open never reach these checks, so
        // their values are placeholders.
        bool question;
        const char* caption; // of OK in a question, of Close in a refusal
    } cases[] = {
        { parameters({ { "_Mode", "save" }, { "_Handle", handle("Live1.tz8f") }, { "_Name", "Live1" } }), true,
            "File Already Exists. Replace it?", true, "Replace" },
        { parameters({ { "_Mode", "save" }, { "_Handle", handle("Live1.tz8f") }, { "_Name", "" } }), false, "", false,
            "" },
        { parameters({ { "_Mode", "save" }, { "_Name", "Live1" } }), false, "", false, "" },
        { parameters({ { "_Mode", "dontsave" } }), true, "Save Failed.\nThis File is Set to Read-only.", false, "OK" },
        { parameters({ { "_Mode", "paste" } }), true, "File Already Exists. Replace it?", true, "Replace" },
        { parameters({ { "_Mode", "dontpaste" } }), true, "Paste Failed.\nThis File is Set to Read-only.", false,
            "OK" },
        { parameters({ { "_Mode", "dontdeletefile" } }), true, "Delete Failed.\nThis File is Set to Read-only.", false,
            "OK" },
        { parameters({ { "_Mode", "dontdeletedir" } }), true, "Delete Failed.\nThis Directory is Set to Read-only.",
            false, "OK" },
        { parameters({ { "_Mode", "delete" }, { "_ItemCache", item("Songs", 0) }, { "_ChangeRootDir", true } }), true,
            "Delete?\nSongs is Used in Recorder.\nRecorder will change to root directory.", true, "Delete" },
        { parameters({ { "_Mode", "delete" }, { "_ItemCache", item("Songs", 0) } }), true, "Delete?\nSongs", true,
            "Delete" },
        { parameters({ { "_Mode", "delete" }, { "_ItemCache", item("Live1", 2) }, { "_ChangeRootDir", true } }), true,
            "Delete?\nLive1", true, "Delete" },
        { parameters({ { "_Mode", "donteditfile" } }), true, "This File is Set to Read-only", false, "OK" },
        { parameters({ { "_Mode", "donteditdir" } }), true, "This Directory is Set to Read-only", false, "OK" },
        { parameters({ { "_Mode", "dontmakedir" } }), true, "Make Dir Failed.\nThis Directory Name is existed.", false,
            "OK" },
        { parameters({ { "_Mode", "confirmRename" }, { "_Handle", handle("Songs") }, { "_Name", "Songs" },
              { "_Rename", "Tracks" } }),
            true, "Rename?\nSongs is Used in Recorder.\nRecorder will change to root directory.", true, "OK" },
        { parameters({ { "_Mode", "confirmRename" }, { "_Name", "Songs" } }), false, "", false, "" },
        { parameters({ { "_Mode", "load" }, { "_ItemCache", item("Live1", 2) } }), true, "Load File?\nLive1", true,
            "OK" },
        { parameters({ { "_Mode", "loadOverflow" } }), true, "Exceed Maximum Number\n", false, "Close" },
        { parameters({ { "_Mode", "clear_lockimage" } }), true, "Clear Console/Screen Lock Image?", true, "OK" },
        { parameters({ { "_Mode", "confirmformat" }, { "_Name", "USB1" } }), true,
            "Do you want to format?\nIt may take a few minutes.", true, "OK" },
        // Only the console GUI system has a storage operator.
        { parameters({ { "_Mode", "formatprogress" }, { "_Name", "USB1" } }), false, "", false, "" },
        { parameters({ { "_Mode", "Save" } }), false, "", false, "" },
        { parameters({}), false, "", false, "" },
    };
    for (const auto& row : cases) {
        // All rows share the same assertion lines, so the trace is what identifies a failing row.
        // The message is added because several rows have the same mode.
        SCOPED_TRACE(row.properties.value(QStringLiteral("_Mode")).toString().toStdString() + " " + row.message);
        if (!row.opens) {
            EXPECT_EQ(open(row.properties), kRefused);
            continue;
        }
        // Fatal, because the checks below read a view that has to be open.
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(button("OKButton")->isVisible(), row.question);
        EXPECT_EQ(button("CloseButton")->isVisible(), !row.question);
        EXPECT_EQ(button(row.question ? "OKButton" : "CloseButton")->text(), QString::fromLatin1(row.caption));
        // Questions and refusals carry the same warning icon, given as a resource path in the
        // label's text.
        EXPECT_EQ(m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"))->text(),
            QStringLiteral(":/Common/Confirmation/cfm_icon_warn"));
    }
}

// Covers two things the mode table leaves out: shortening of a name too long for the message, and
// the selector a load ends up with when the properties bring none.
TEST_F(ConfirmSaveLoadTest, LongNamesAreCutAndALoadWithoutSelectorTakesEverything)
{
    const QString longName(80, QLatin1Char('M'));
    // The expected text comes from the shared elide helper instead of a literal, so the test does
    // not fix the place where the cut falls.
    const QString cut = UIWidgets::elideText(longName, 12, 320, QStringLiteral(".."));
    // Makes sure the sample really is too long. If it fitted, the comparisons below would pass
    // without any shortening.
    ASSERT_TRUE(cut.endsWith(QStringLiteral("..")));
    ASSERT_EQ(open(parameters({ { "_Mode", "delete" }, { "_ItemCache", item(longName, 2) } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Delete?\n") + cut);
    ASSERT_EQ(open(parameters({ { "_Mode", "load" }, { "_ItemCache", item(longName, 2) } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Load File?\n") + cut);
    // The properties contain no selector, yet the view's own one must report that it overrides and
    // has selectors, with isSelected false for each index below kItemCount.
    EXPECT_TRUE(m_view->loadSelector().overrides());
    EXPECT_TRUE(m_view->loadSelector().hasSelectors());
    for (uint32_t i = 0; i < MMSFUNC::LoadItemSelectorForPZ::kItemCount; ++i)
        EXPECT_FALSE(m_view->loadSelector().isSelected(i)) << i;
}

// The reported figure is the excess over 1000, not the estimate: 1200 gives 200 items and 1001
// gives 1. Exactly 1000 is still within the limit, so the last row names no library.
TEST_F(ConfirmSaveLoadTest, TheOverflowNamesTheLibrariesThatOverflow)
{
    const struct {
        uint32_t a;
        uint32_t b;
        const char* line;
        // Set when both libraries overflow. Both then share one line with tighter spacing around
        // the colon, and the label grows from 320 to 368 in width while its height drops from 68
        // to 54.
        bool wide;
    } cases[] = {
        { 1200, 900, "Library A : 200 items", false },
        { 900, 1001, "Library B : 1 items", false },
        { 1200, 1005, "Library A :200 items, Library B :5 items", true },
        { 1000, 1000, "", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.a << "/" << row.b);
        MMSFUNC::LoadPreCheckResult estimate;
        estimate.libraryA = row.a;
        estimate.libraryB = row.b;
        ASSERT_EQ(open(parameters(
                      { { "_Mode", "loadOverflow" }, { "_EstimatedLoadResult", QVariant::fromValue(estimate) } })),
            0);
        // The heading keeps its line break even when no library line follows, as in the last row.
        EXPECT_EQ(m_view->message(), QStringLiteral("Exceed Maximum Number\n") + QString::fromLatin1(row.line));
        EXPECT_EQ(messageLabel()->geometry(), row.wide ? QRect(44, 69, 368, 54) : QRect(56, 69, 320, 68));
    }
}

// Follows a save from OK to the request and the progress view, then repeats it with a name that
// must not be sent.
TEST_F(ConfirmSaveLoadTest, SaveSendsOneRequestAndFollowsItsProgress)
{
    ConsoleThreadsTest::RecordingThread deviceControl;
    // The thread has to run under this name before OK is pressed, as it is the receiver whose
    // messages are checked.
    ASSERT_EQ(deviceControl.start("DeviceControl"), 0);
    ASSERT_EQ(open(parameters({ { "_Mode", "save" }, { "_Handle", handle("Live1.tz8f") }, { "_Name", "Live1" },
                  { "_Comment", "Sunday" } })),
        0);
    press("OKButton");
    const std::vector<ConsoleThreadsTest::Message> messages = deviceControl.messages(1);
    ASSERT_EQ(messages.size(), 1u);
    // The old file name comes from the handle and keeps its extension, while the new one is the
    // _Name property without any.
    EXPECT_EQ(messages[0].at("OldFileName"), "Live1.tz8f");
    EXPECT_EQ(messages[0].at("FileNameWithoutExtension"), "Live1");
    EXPECT_EQ(messages[0].at("Comment"), "Sunday");
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_ConfirmProgressBarSaveLoad"));
    EXPECT_EQ(
        m_guiSystem.openings[0].properties.value(QStringLiteral("_Message")).toString(), QStringLiteral("Saving..."));
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    // A name that leaves its folder is refused before anything is sent; the dialog still closes.
    deviceControl.clear();
    // The dialog opens even with this name; the refusal comes only when OK is pressed.
    ASSERT_EQ(open(parameters({ { "_Mode", "save" }, { "_Handle", handle("x.tz8f") }, { "_Name", "../x" } })), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_FILE_SAVE_ABORT"), 1);
    // Still the one opening from the first save, so the refused save showed no progress view. The
    // closing count below rises to two because both dialogs closed.
    EXPECT_EQ(m_guiSystem.openings.size(), 1u);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 2u);
    EXPECT_TRUE(deviceControl.messages().empty());
}

// Runs a delete, a rename and a load that each fail after OK. The warning total goes 1, 2, 3, so
// each failure must warn exactly once.
TEST_F(ConfirmSaveLoadTest, FileOperationsThatCannotRunWarnAndStillClose)
{
    // No project-file list runs here: a delete has nothing to delete from.
    ASSERT_EQ(open(parameters({ { "_Mode", "delete" }, { "_ItemCache", item("Live1", 2) } })), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    // A new name that would leave its folder is never handed to the list.
    ASSERT_EQ(open(parameters({ { "_Mode", "confirmRename" }, { "_Handle", handle("Songs") }, { "_Name", "Songs" },
                  { "_Rename", "../Songs" } })),
        0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 2);
    // Besides the closing that the delete also made, the rename makes one with an empty view name.
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "", true), 1u);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 2u);

    // A load without a file handle is not sent.
    ASSERT_EQ(open(parameters({ { "_Mode", "load" }, { "_ItemCache", item("Live1", 2) } })), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 3);
    // No request went out, so no progress view may appear for any of the three operations.
    EXPECT_TRUE(m_guiSystem.openings.empty());
}

// Close on a refusal closes the dialog and also the view named by _RequestCloseView on the layer
// named by _RequestCloseLayer, without opening anything.
TEST_F(ConfirmSaveLoadTest, ARefusalOnlyCloses)
{
    ASSERT_EQ(open(parameters({ { "_Mode", "dontsave" }, { "_RequestCloseView", "View_X" },
                  { "_RequestCloseLayer", "LayerIncoming" } })),
        0);
    press("CloseButton");
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
    EXPECT_EQ(m_guiSystem.count("LayerIncoming", "View_X", true), 1u);
    EXPECT_TRUE(m_guiSystem.openings.empty());
}

} // namespace

namespace {

// A storage operator whose format never touches a device: it answers as told, and the test
// reports the end through its signal.
class ScriptedOperator : public ZEPHRA::ZephraStorageOperator {
public:
    // The call is recorded before the answer is given, so a format that is refused also appears in
    // the list.
    int32_t formatStorage(const ZEPHRA::StorageInfo& point, const QString& label) override
    {
        formats.emplace_back(point.fourth, label.toStdString());
        return answer;
    }
    // Zero lets the format start; the failure test puts a negative value here to have it refused.
    int32_t answer = 0;
    // Each entry holds the storage's fourth field first and the label second.
    std::vector<std::pair<std::string, std::string>> formats;
};

// Does not own the operator. It points to the fixture's member from SetUp to TearDown, and null
// stands for a system without an operator.
ScriptedOperator* g_operator = nullptr;

// Replaces only the lookup of the operator; everything else under test is the real dialog.
class FormatDialog : public View_ConfirmSaveLoad {
public:
    using View_ConfirmSaveLoad::View_ConfirmSaveLoad;

protected:
    // Reads the pointer on every call, so a test can take the operator away between two openings.
    ZEPHRA::ZephraStorageOperator* storageOperator() override { return g_operator; }
};

// Runs the shared storage fixture on FormatDialog, with one scripted operator and one storage
// whose fourth field is the path the tests look for.
class FormatTest : public DialogsTest::StorageDialogTest<FormatDialog> {
protected:
    void SetUp() override
    {
        StorageDialogTest::SetUp();
        g_operator = &m_operator;
        m_storage.fourth = "/media/usb1";
    }
    void TearDown() override
    {
        // The base goes first so that a view still being taken down can find its operator. The
        // pointer is cleared before m_operator is destroyed with the fixture.
        StorageDialogTest::TearDown();
        g_operator = nullptr;
    }
    // Question and progress get identical properties apart from the mode, which is what the
    // hand-over from one to the other relies on.
    QVariantMap format(const char* mode) const
    {
        return parameters(
            { { "_Mode", mode }, { "_Name", "USB1" }, { "_TargetStorage", QVariant::fromValue(m_storage) } });
    }
    // Counts closings recorded with an empty view name, as opposed to those that name View_Test.
    size_t ownClosings() const { return m_guiSystem.count("LayerConfirmation", "", false); }

    ScriptedOperator m_operator;
    ZEPHRA::StorageInfo m_storage;
};

// Confirming does not format by itself. OK opens the same view again in its progress mode, and
// that second opening starts the work.
TEST_F(FormatTest, TheQuestionHandsTheSameMediumToTheFormat)
{
    ASSERT_EQ(open(format("confirmformat")), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Do you want to format?\nIt may take a few minutes."));
    press("OKButton");
    EXPECT_TRUE(m_operator.formats.empty());
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    const QVariantMap& opening = m_guiSystem.openings[0].properties;
    EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_ConfirmSaveLoad"));
    EXPECT_EQ(opening.value(QStringLiteral("_Mode")).toString(), QStringLiteral("formatprogress"));
    EXPECT_EQ(opening.value(QStringLiteral("_Name")).toString(), QStringLiteral("USB1"));
    EXPECT_EQ(opening.value(QStringLiteral("_TargetStorage")).value<ZEPHRA::StorageInfo>().fourth, "/media/usb1");
    // The variant must hold the storage structure itself under its qualified type name, not just
    // something that converts to it.
    EXPECT_STREQ(opening.value(QStringLiteral("_TargetStorage")).typeName(), "ZEPHRA::StorageInfo");
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
}

// The exit code counts only after a normal exit: 0 means finished, -2 busy and -1 an error, while
// a crash is an error even with code 0.
TEST_F(FormatTest, TheFormatTurnsItsCircleUntilItEndsAndThenCloses)
{
    const struct {
        int exitCode;
        QProcess::ExitStatus status;
        const char* warning;
    } cases[] = {
        { 0, QProcess::NormalExit, "WMID_STORAGE_FORMAT_FINISH" },
        { -2, QProcess::NormalExit, "WMID_FILE_BUSY" },
        { -1, QProcess::NormalExit, "WMID_STORAGE_FORMAT_ERROR" },
        { 0, QProcess::CrashExit, "WMID_STORAGE_FORMAT_ERROR" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.warning);
        // Cleared for each row so that the counts of closings and formats start from zero again.
        m_guiSystem.closings.clear();
        m_operator.formats.clear();
        ASSERT_EQ(open(format("formatprogress")), 0);
        // The format has already been requested when open returns; no button is involved.
        ASSERT_EQ(m_operator.formats.size(), 1u);
        EXPECT_EQ(m_operator.formats[0], std::make_pair(std::string("/media/usb1"), std::string("USB1")));
        EXPECT_EQ(m_view->message(), QStringLiteral("Formatting..."));
        EXPECT_FALSE(button("CloseButton")->isVisible());
        EXPECT_FALSE(button("OKButton")->isVisible());
        EXPECT_FALSE(button("CancelButton")->isVisible());
        // With its three buttons hidden and closing blocked, the dialog stays until the operator
        // reports the end.
        EXPECT_FALSE(m_view->isClosable());
        EXPECT_TRUE(m_view->progressCircle()->isVisible());
        // Waits for the image number to reach 3, which shows that the circle moves and is not
        // merely visible.
        ASSERT_TRUE(spinUntil([this] { return m_view->circleImage() >= 3; }));

        // Another operation's end is only logged.
        Q_EMIT m_operator.onFinished(ZEPHRA::ZephraStorageOperator::kLabel, 0, QProcess::NormalExit);
        EXPECT_EQ(ownClosings(), 0u);
        // Two rows expect the same error warning and the warnings are not cleared, so only the
        // difference is compared.
        const int before = m_warnings.count(row.warning);
        // The checks follow without waiting, so the dialog has to warn, close and hide its circle
        // while the signal is being delivered.
        Q_EMIT m_operator.onFinished(ZEPHRA::ZephraStorageOperator::kFormat, row.exitCode, row.status);
        EXPECT_EQ(m_warnings.count(row.warning) - before, 1);
        EXPECT_EQ(ownClosings(), 1u);
        EXPECT_FALSE(m_view->progressCircle()->isVisible());
    }
}

TEST_F(FormatTest, AFormatThatCannotStartIsNotShown)
{
    // The cast turns the bit pattern into the lowest 32-bit integer, a negative answer that the
    // dialog must treat as a failed start.
    m_operator.answer = static_cast<int32_t>(0x80000000);
    EXPECT_EQ(open(format("formatprogress")), kRefused);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_EQ(ownClosings(), 0u) << "no close from inside its own opening";
    g_operator = nullptr;
    EXPECT_EQ(open(format("formatprogress")), kRefused) << "no operator";
}

} // namespace

/*
 * Exercises the confirmation dialogs inside a fake console screen: geometry, slide animation,
 * button handling, progress display and reactions to notifications. One templated fixture builds a
 * fresh view per test, and the tests open it, click its buttons by object name or hand it
 * notification maps. Effects are read back from the view's own counters or from the recorder that
 * takes the place of the GUI system, which notes closing and opening requests without carrying
 * them out. A dialog therefore stays usable after it has asked to be closed. Slides and button
 * locks run on timers, so the tests spin the event loop until the expected state appears.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "CountingView.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"
#include "ZephraGUI/Common/view_ConfirmProgressBar.h"
#include "ZephraGUI/Common/view_ConfirmProgressBarSaveLoad.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QFontMetrics>
#include <QTest>

#include <memory>

using ZEPHRA::View_AbstractConfirmation;
using ZEPHRA::View_AbstractConfirmationSelCh;
using ZEPHRA::View_ConfirmProgressBar;
using ZEPHRA::View_ConfirmProgressBarSaveLoad;

namespace {

const QRect kLayerRect(0, 0, 800, 480);
// The panel centred in the layer: (800 - 432) / 2 = 184 and (480 - 211) / 2 = 134.5, cut to 134.
const QPoint kPanelInPlace(184, 134);

// The view class is the template parameter, so each dialog gets the same screen, model and
// recorder. CountingView derives from the view under test and adds the counts of opened, closed,
// OK and cancel events that the tests wait on.
template <typename View> class ConfirmationFixture : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        // The model collection is installed before the view is constructed, so the
        // selected-channel parameter can already be found at that point.
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        m_view = std::make_unique<CountingView<View>>(&m_info, &m_screen.screen());
    }

    // Looks the widget up by object name and type together, so a wrong Widget argument gives null
    // just as a wrong name does. The extra "template" keyword is required because the type of
    // m_view depends on View.
    template <typename Widget = UIWidgets::PAButton> Widget* child(const char* name)
    {
        return m_view->template findChild<Widget*>(QString::fromLatin1(name));
    }
    // A failed ASSERT leaves this helper but not the calling test, which then runs on to its own
    // checks. The click position is relative to the button, and a disabled button ignores the
    // click.
    void click(const char* name)
    {
        UIWidgets::PAButton* target = child(name);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Opens as the framework does and waits for the slide to end.
    void openFully(const QVariantMap& properties = QVariantMap())
    {
        // open() returns before the slide has run. The wait compares with exactly 1, so this
        // helper serves one opening per view; a test that needs another opening builds a new view
        // first.
        ASSERT_EQ(m_view->open(kLayerRect, properties), 0);
        ASSERT_TRUE(spinUntil([this] { return m_view->openedCount == 1; }));
    }

    // The order of these members matters. m_selected refers into m_model, m_screen is built from
    // m_guiSystem, and m_view is built on m_info and m_screen, so m_view stands last and is
    // destroyed first.
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    UIWidgets::ViewInfo m_info { "LayerConfirmation", "View_Test" };
    std::unique_ptr<CountingView<View>> m_view;
};

using ConfirmationTest = ConfirmationFixture<View_AbstractConfirmation>;

TEST_F(ConfirmationTest, BuildsItsPanelOverTheWholeLayer)
{
    EXPECT_EQ(m_view->size(), QSize(800, 480));
    EXPECT_EQ(m_view->objectName(), QStringLiteral("View_AbstractConfirmation"));
    EXPECT_FALSE(m_view->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(m_view->isBookmarkable());
    ASSERT_NE(m_view->panel(), nullptr);
    EXPECT_EQ(m_view->panel()->size(), QSize(432, 211));
    // Geometries are relative to the panel, not the layer. Cancel and OK leave 81 pixels on either
    // side (432 - 231 - 120 = 81), while Close sits in the middle at (432 - 120) / 2 = 156,
    // overlapping both, which works because the button modes never show it together with them.
    const struct {
        const char* name;
        QRect geometry;
    } children[] = { { "CancelButton", { 81, 137, 120, 50 } }, { "OKButton", { 231, 137, 120, 50 } },
        { "CloseButton", { 156, 137, 120, 50 } }, { "TitleLabel", { 195, 23, 39, 39 } },
        { "MessageLabel", { 56, 69, 320, 68 } } };
    for (const auto& row : children) {
        SCOPED_TRACE(row.name);
        auto* widget = child<QWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parent(), m_view->panel());
        EXPECT_EQ(widget->geometry(), row.geometry);
    }
    EXPECT_EQ(m_view->message(), QStringLiteral("Message....."));
    // The title label carries the resource path of an icon as its text, so comparing the text is
    // enough to tell which icon is shown.
    EXPECT_EQ(child<UIWidgets::PALabel>("TitleLabel")->text(), QStringLiteral(":/Common/Confirmation/cfm_icon_warn"));
    // The layers below show through, dimmed, beside the panel.
    QImage image(m_view->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; otherwise the alpha read below
    // would depend on leftover memory. The dimming is black at alpha 153, which is 60 % of 255.
    image.fill(Qt::transparent);
    m_view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(790, 470), QColor(0, 0, 0, 153));
}

TEST_F(ConfirmationTest, SlidesUpIntoTheMiddleAndDownAgain)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("_Message"), QStringLiteral("Sure?"));
    // open() is called directly instead of through openFully(), because the animation has to be
    // inspected before the event loop gets a chance to finish it.
    ASSERT_EQ(m_view->open(kLayerRect, properties), 0);
    EXPECT_EQ(m_view->openedCount, 0) << "opened only once the slide ends";
    // The slide starts with the panel's top edge at 480, the height of the layer, so the panel is
    // just out of sight below it. The x coordinate is the same at both ends, which makes the
    // movement vertical.
    EXPECT_EQ(m_view->slideAnimation().startValue().toPoint(), QPoint(kPanelInPlace.x(), 480));
    EXPECT_EQ(m_view->slideAnimation().endValue().toPoint(), kPanelInPlace);
    EXPECT_EQ(m_view->slideAnimation().easingCurve().type(), QEasingCurve::OutBack);
    EXPECT_EQ(m_view->slideAnimation().duration(), 200);
    EXPECT_EQ(m_view->message(), QStringLiteral("Sure?"));
    ASSERT_TRUE(spinUntil([this] { return m_view->openedCount == 1; }));
    EXPECT_EQ(m_view->panel()->pos(), kPanelInPlace);
    // Opened in place: nothing to slide.
    EXPECT_EQ(m_view->eventOpen(kLayerRect, QVariantMap()), 0);

    // The result is 10 here, not 0, while the panel still has to slide out. The closed count
    // follows when the animation has brought the panel back to y 480.
    EXPECT_EQ(m_view->eventClose(), 10);
    EXPECT_EQ(m_view->closedCount, 0);
    ASSERT_TRUE(spinUntil([this] { return m_view->closedCount == 1; }));
    EXPECT_EQ(m_view->panel()->y(), 480);
}

TEST_F(ConfirmationTest, ButtonModesAndIcons)
{
    // isVisible() is false for every child of a hidden parent, so the dialog has to be open before
    // the visibility checks mean anything.
    openFully();
    const struct {
        int mode;
        bool question;
    } modes[] = { { 1, true }, { 0, false } };
    for (const auto& row : modes) {
        SCOPED_TRACE(row.mode);
        ASSERT_EQ(m_view->setButtonMode(row.mode), 0);
        EXPECT_EQ(child("CancelButton")->isVisible(), row.question);
        EXPECT_EQ(child("OKButton")->isVisible(), row.question);
        EXPECT_EQ(child("CloseButton")->isVisible(), !row.question);
    }
    // A mode outside the table is accepted with result 0 and shows the Close button, as mode 0
    // does.
    ASSERT_EQ(m_view->setButtonMode(5), 0);
    EXPECT_TRUE(child("CloseButton")->isVisible());

    // Types 0 to 2 select an icon. Values on either side, 3 and -1, are no error: they return 0,
    // and the label is hidden.
    const struct {
        int type;
        const char* icon;
    } icons[] = { { 0, ":/Common/Confirmation/cfm_icon_info" }, { 1, ":/Common/Confirmation/cfm_icon_warn" },
        { 2, ":/Common/Confirmation/cfm_icon_error" }, { 3, "" }, { -1, "" } };
    auto* icon = child<UIWidgets::PALabel>("TitleLabel");
    for (const auto& row : icons) {
        SCOPED_TRACE(row.type);
        ASSERT_EQ(m_view->setIconType(row.type), 0);
        EXPECT_EQ(icon->text(), QString::fromLatin1(row.icon));
        EXPECT_EQ(icon->isVisible(), *row.icon != '\0');
    }
}

TEST_F(ConfirmationTest, TheLongestPatchQuestionsShowWholeInTheMessageBox)
{
    // The console's own fonts, as the editor registers them.
    ASSERT_EQ(ZEPHRA::ZephraGUIUtil::registerFonts(), 0);
    auto* label = child<UIWidgets::PALabel>("MessageLabel");
    ASSERT_NE(label, nullptr);
    // The metrics come from the font the label itself names by key, so the measurement matches
    // what is drawn. The fonts must be registered before this lookup.
    const QFontMetrics metrics(UIWidgets::ResourceCache::instance().font(static_cast<uint32_t>(label->fontKey())));
    const struct {
        const char* text;
        int lines;
    } rows[] = {
        { "Reset MIX 1 Output Patch to Default?", 1 },
        { "Reset MTRX2 Output Patch to Default?", 1 },
        { "Reset FXRTN1 Input Patch to Default?", 1 },
        { "Change Output Patch?\n[DANTE16] Already Patched to [FXRTN1 L].", 2 },
        // Wider than the box: the first line wraps at a word.
        { "A line far wider than the message box breaks at its words\ninstead of losing its ends.", 3 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The text is laid out in the label's rectangle with the label's own flags. QFontMetrics
        // wraps at words only when the flags ask for it, so the three-line row also proves that
        // the label has wrapping switched on.
        const QRect needed = metrics.boundingRect(label->rect(), label->alignment(), QString::fromLatin1(row.text));
        EXPECT_TRUE(label->rect().contains(needed)) << needed.width() << " x " << needed.height();
        // Text of n lines is one font height plus n - 1 line spacings high, which is solved for n
        // here. With a height of 16 and a spacing of 18, three lines need 52, and (52 - 16) / 18 +
        // 1 = 3.
        EXPECT_EQ((needed.height() - metrics.height()) / metrics.lineSpacing() + 1, row.lines);
    }
}

TEST_F(ConfirmationTest, APressLocksTheButtonsForASecond)
{
    openFully();
    ASSERT_EQ(m_view->setButtonMode(View_AbstractConfirmation::kCancelAndOk), 0);
    // The second click falls into the lock started by the first and must not count, so oks stays
    // 1. The lock covers the Cancel button too, although it was not pressed.
    click("OKButton");
    click("OKButton");
    EXPECT_EQ(m_view->oks, 1);
    EXPECT_FALSE(child("CancelButton")->isEnabled());
    // The press asks the GUI system to close the view. The recorder merely notes the request,
    // which is why the dialog is still there for the next clicks.
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
    // A dialog that stays open gets its buttons back.
    ASSERT_TRUE(spinUntil([this] { return child("OKButton")->isEnabled(); }));
    click("CancelButton");
    EXPECT_EQ(m_view->cancels, 1);
    // The Close button is hidden in this mode, but isEnabled() does not depend on visibility, so
    // it can still tell when the lock has ended.
    ASSERT_TRUE(spinUntil([this] { return child("CloseButton")->isEnabled(); }));
    ASSERT_EQ(m_view->setButtonMode(View_AbstractConfirmation::kCloseOnly), 0);
    click("CloseButton");
    // Close is counted as an OK, hence 2. The three closing requests are those of OK, Cancel and
    // Close, as the recorder is not cleared in between.
    EXPECT_EQ(m_view->oks, 2);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 3u);
}

using SelChConfirmationTest = ConfirmationFixture<View_AbstractConfirmationSelCh>;

TEST_F(SelChConfirmationTest, ClosesItsLayerWhenItsSubjectGoes)
{
    // A page change closes the dialog when it concerns another layer and is ignored for the
    // dialog's own LayerConfirmation. The last row shows that the layer name alone is not enough:
    // a menu command for LayerService leaves the dialog open.
    const struct {
        const char* type;
        const char* layer;
        bool closes;
    } cases[] = {
        { "_Recalled", "", true },
        { "_ProjectChanged", "", true },
        { "_PageChanged", "LayerService", true },
        { "_PageChanged", "LayerMain", true },
        { "_PageChanged", "LayerLibrarySub", true },
        { "_PageChanged", "LayerConfirmation", false },
        { "_MenuCommand", "LayerService", false },
    };
    openFully();
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.layer);
        // The view stays open through the whole table because closings are merely recorded, so the
        // list has to be emptied for each row to be counted by itself.
        m_guiSystem.closings.clear();
        QVariantMap notification;
        notification.insert(QStringLiteral("_NotificationType"), QString::fromLatin1(row.type));
        notification.insert(QStringLiteral("_LayerName"), QString::fromLatin1(row.layer));
        // The result is 0 whether or not the notification leads to a closing; the recorder is what
        // tells the two apart.
        EXPECT_EQ(m_view->eventNotify(notification), 0);
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "", true), row.closes ? 1u : 0u);
    }

    m_guiSystem.closings.clear();
    // A change of the selected channel arrives through the model instead of eventNotify() and has
    // the same effect as the closing notifications.
    m_selected.notify(1);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "", true), 1u);

    m_guiSystem.closings.clear();
    // A hidden view answers 8 and requests no closing, even for a notification that closed it
    // while it was visible.
    m_view->hide();
    QVariantMap recalled;
    recalled.insert(QStringLiteral("_NotificationType"), QStringLiteral("_Recalled"));
    EXPECT_EQ(m_view->eventNotify(recalled), 8);
    EXPECT_TRUE(m_guiSystem.closings.empty());
}

using ProgressBarTest = ConfirmationFixture<View_ConfirmProgressBar>;

TEST_F(ProgressBarTest, ShowsProgressUnderItsMessage)
{
    UIWidgets::PASlider2* bar = m_view->progressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(59, 110, 320, 16));
    EXPECT_EQ(bar->parent(), m_view->panel());
    // Progress set before the opening must not survive it: the bar is expected back at position 0
    // once the dialog is open.
    ASSERT_EQ(m_view->setProgress(60), 0);
    openFully();
    EXPECT_EQ(m_view->message(), QStringLiteral("Progressing..."));
    EXPECT_EQ(child<UIWidgets::PALabel>("TitleLabel")->text(), QStringLiteral(":/Common/Confirmation/cfm_icon_info"));
    EXPECT_TRUE(child("CloseButton")->isVisible());
    EXPECT_FALSE(child("OKButton")->isVisible());
    EXPECT_EQ(bar->position(), 0);

    // Percentages above 100 are limited, so 250 gives the full travel just as 100 does. Positions
    // are in units of the bar's travel length, with 50 giving half of it, rounded down.
    const struct {
        uint32_t percent;
        int position;
    } cases[]
        = { { 250, bar->travelLength() }, { 100, bar->travelLength() }, { 50, bar->travelLength() / 2 }, { 0, 0 } };
    for (const auto& row : cases) {
        ASSERT_EQ(m_view->setProgress(row.percent), 0);
        EXPECT_EQ(bar->position(), row.position) << row.percent;
    }

    // A new view is needed because openFully() waits for an opened count of 1. The replacement is
    // constructed before the old view is destroyed, and bar points into the old one, so it must
    // not be used after this line.
    m_view = std::make_unique<CountingView<View_ConfirmProgressBar>>(&m_info, &m_screen.screen());
    QVariantMap properties;
    properties.insert(QStringLiteral("_Message"), QStringLiteral("Saving"));
    openFully(properties);
    EXPECT_EQ(m_view->message(), QStringLiteral("Saving"));
}

using SaveLoadProgressTest = ConfirmationFixture<View_ConfirmProgressBarSaveLoad>;

// Builds a complete save/load progress notification. The message in it is a decoy: the tests
// expect the dialog to keep the text it was opened with.
QVariantMap progress(uint32_t current, uint32_t maximum, bool stopped, uint32_t result = 0)
{
    return QVariantMap { { QStringLiteral("_NotificationType"), QStringLiteral("_ProgressSaveLoad") },
        { QStringLiteral("_Type"), 1U }, { QStringLiteral("_FileName"), QStringLiteral("Live1") },
        { QStringLiteral("_IsStopped"), stopped }, { QStringLiteral("_Result"), result },
        { QStringLiteral("_Current"), current }, { QStringLiteral("_Max"), maximum },
        { QStringLiteral("_Message"), QStringLiteral("ignored") } };
}

TEST_F(SaveLoadProgressTest, FollowsTheProgressAndClosesWhenItStops)
{
    // The second row guards the percentage against overflow: 50000000 * 100 is 5000000000, more
    // than 32 bits hold. A maximum of 0 leaves the bar alone. Among the stopped rows, a result of
    // 0 with current at or past the maximum counts as done, even 3 of 0, while stopping early at
    // 40 of 100 or with an error result closes the dialog at once.
    const struct {
        uint32_t current;
        uint32_t maximum;
        bool stopped;
        uint32_t result;
        int percent; // -1: the bar stays as it was
        bool closesAtOnce;
        bool done;
    } cases[] = {
        { 512, 1024, false, 0, 50, false, false },
        { 50000000, 100000000, false, 0, 50, false, false },
        { 7, 0, false, 0, -1, false, false },
        { 40, 100, true, 0, 40, true, false },
        { 1024, 1024, true, 0, 100, false, true },
        { 3, 0, true, 0, -1, false, true },
        { 0, 0, false, 0x80000001u, -1, false, false },
        { 0, 0, true, 0x80000001u, -1, true, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.current << "/" << row.maximum << (row.stopped ? " stopped" : ""));
        m_view = std::make_unique<CountingView<View_ConfirmProgressBarSaveLoad>>(&m_info, &m_screen.screen());
        openFully({ { QStringLiteral("_Message"), QStringLiteral("Saving...") } });
        // Moves the bar away from 0, so that a bar left as it was can be told from one that was
        // reset.
        ASSERT_EQ(m_view->setProgress(10), 0);
        const int before = m_view->progressBar()->position();
        m_guiSystem.closings.clear();
        EXPECT_EQ(m_view->eventNotify(progress(row.current, row.maximum, row.stopped, row.result)), 0);
        const int travel = m_view->progressBar()->travelLength();
        EXPECT_EQ(m_view->progressBar()->position(), row.percent < 0 ? before : travel * row.percent / 100);
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), row.closesAtOnce ? 1u : 0u);
        EXPECT_EQ(m_view->message(), row.done ? QStringLiteral("Saving... Done.") : QStringLiteral("Saving..."));
        if (row.done) {
            // After success the dialog stays up for a moment with its "Done." text. The button is
            // disabled meanwhile, as there is nothing left to abort, and the closing request
            // follows from a timer.
            EXPECT_FALSE(m_view->closeButton()->isEnabled());
            ASSERT_TRUE(spinUntil([this] { return m_guiSystem.count("LayerConfirmation", "View_Test", false) == 1; }));
        }
    }
    // Incomplete notifications change nothing.
    QVariantMap partial = progress(1, 2, true);
    // Without _IsStopped the notification is refused with 8.
    partial.remove(QStringLiteral("_IsStopped"));
    EXPECT_EQ(m_view->eventNotify(partial), 8);
}

TEST_F(SaveLoadProgressTest, AbortAsksTheRunningOperationToStopAndStaysOpen)
{
    openFully();
    m_guiSystem.closings.clear();
    UIWidgets::PAButton* abort = m_view->closeButton();
    EXPECT_EQ(abort->text(), QStringLiteral("Abort"));
    EXPECT_FALSE(m_view->isClosable());
    // The pointer is used after the temporary facade is gone, so the test relies on the flag
    // outliving that object.
    const std::atomic<uint8_t>* flag = ZEPHRA::ZephraFileListFacade().getAbortFlag();
    // Resets whatever an earlier operation left in the flag; otherwise the 1 read after the click
    // could be an old one.
    const_cast<std::atomic<uint8_t>*>(flag)->store(0);
    click("CloseButton");
    EXPECT_EQ(flag->load(), 1);
    EXPECT_FALSE(abort->isEnabled());
    EXPECT_TRUE(m_guiSystem.closings.empty());
    // The press locks the button as in the other dialogs, but neither the press nor the end of the
    // lock asks for a closing. The dialog is meant to wait for the notification that the operation
    // has stopped.
    ASSERT_TRUE(spinUntil([abort] { return abort->isEnabled(); }));
    EXPECT_TRUE(m_guiSystem.closings.empty());
}

TEST_F(SaveLoadProgressTest, ALoadEstimateHandsOverToTheOverflowQuestion)
{
    openFully();
    MMSFUNC::LoadPreCheckResult estimate;
    estimate.libraryA = 1200;
    estimate.libraryB = 900;
    const QVariantMap precheck { { QStringLiteral("_NotificationType"), QStringLiteral("_NotifyLoadPreCheck") },
        { QStringLiteral("_EstimatedLoadResult"), QVariant::fromValue(estimate) } };
    EXPECT_EQ(m_view->eventNotify(precheck), 0);
    // The estimate is passed on inside the properties of the new view, so the question can show
    // the same numbers. The progress dialog then asks for its own closing.
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_ConfirmSaveLoad"));
    EXPECT_EQ(
        m_guiSystem.openings[0].properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("loadOverflow"));
    EXPECT_EQ(m_guiSystem.openings[0]
                  .properties.value(QStringLiteral("_EstimatedLoadResult"))
                  .value<MMSFUNC::LoadPreCheckResult>()
                  .libraryA,
        1200u);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    // Without an estimate it only closes; hidden, it ignores everything.
    const QVariantMap bare { { QStringLiteral("_NotificationType"), QStringLiteral("_NotifyLoadPreCheck") } };
    // The result is 8 although the closing is still requested, so the return value does not say
    // whether the dialog goes away. Closings add up here: one from the estimate, one from this
    // call.
    EXPECT_EQ(m_view->eventNotify(bare), 8);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 2u);
    m_view->hide();
    EXPECT_EQ(m_view->eventNotify(precheck), 8);
    EXPECT_EQ(m_guiSystem.openings.size(), 1u);
}

} // namespace

/*
 * Drives the about view with direct calls and mouse events while a fake model stands behind its
 * page parameter. SetUp gives the screen its model before any view exists, and each test then gets
 * the view from open(), which builds it on first use and reopens the same object after that.
 * Widgets are looked up by tag or object name, and their visibility, text and state are compared
 * with what the model holds. The mixer type lives in a singleton shared by the whole process, so
 * TearDown sets it to 6 after each test.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/view_SettingAbout.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>

using ZEPHRA::View_SettingAbout;

namespace {

const char* const kPage = "/ConsoleStatus/GUI:0/View_SettingAbout:0/Tab:0/Page:0";

// ABOUT over a fake model of its page parameter; no "GUIBridge" runs, so the debug state reads 0
// and switching it changes nothing.
class AboutViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        // Only kPage is read back by the tests; the other three paths are registered here without
        // a value being set.
        for (const char* path : { kPage, "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
                 "/ConsoleStatus/Fan:0/Temperature:0/Current:0", "/StaticSetup/Fan:0/Mode:0" })
            m_model.addParameter(path);
    }
    void TearDown() override
    {
        // The view is destroyed while its info, its parent screen and the model still exist, and
        // before the mixer type changes under it.
        m_view.reset();
        // The singleton outlives the fixture, so without this the 5 set by the version test would
        // reach the tests after it.
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6);
    }
    View_SettingAbout& open(const QVariantMap& properties = QVariantMap())
    {
        // A second call reopens the existing object, which the press-count test relies on. A test
        // that needs a newly built view resets m_view first.
        if (!m_view) {
            m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingAbout");
            m_view = std::make_unique<View_SettingAbout>(m_info.get(), &m_screen.screen());
        }
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so
        // does not compile in a function that returns one.
        EXPECT_EQ(m_view->open(QRect(0, 46, 800, 434), properties), 0);
        return *m_view;
    }
    // Searches all descendants, hidden ones included, and returns the first PAWidget with the tag,
    // or null.
    UIWidgets::PAWidget* tagged(int32_t tag) const
    {
        for (auto* widget : m_view->findChildren<UIWidgets::PAWidget*>()) {
            if (widget->tag() == tag)
                return widget;
        }
        return nullptr;
    }
    // Press and release are separate helpers so that a test can hold one widget while it presses
    // another.
    void press(QWidget* widget) { QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    void release(QWidget* widget) { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    std::unique_ptr<View_SettingAbout> m_view;
};

TEST_F(AboutViewTest, VersionPageShowsMainAndDanteOnlyOnItsMixerType)
{
    View_SettingAbout& view = open();
    QString title;
    view.title(title);
    EXPECT_EQ(title, QStringLiteral("VERSION"));
    EXPECT_EQ(view.shownPage(), view.versionPage());
    EXPECT_TRUE(view.versionPage()->isVisible());
    EXPECT_FALSE(view.licencePage()->isVisible());
    auto* main = qobject_cast<UIWidgets::PALabel*>(tagged(109));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->text().isEmpty());
    EXPECT_TRUE(tagged(110)->isVisible());
    EXPECT_FALSE(tagged(111)->isVisible());
    EXPECT_FALSE(tagged(136)->isVisible());
    auto* dante = qobject_cast<UIWidgets::PALabel*>(tagged(110));
    // Two runs of exactly three spaces give 2. A longer run would raise the count, since
    // QString::count includes overlapping matches.
    EXPECT_EQ(dante->text().count(QStringLiteral("   ")), 2) << dante->text().toStdString();
    // Dropping the view makes the next open() construct one under mixer type 5 instead of
    // reopening this one.
    m_view.reset();

    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
    open();
    EXPECT_FALSE(tagged(108)->isVisible());
    EXPECT_FALSE(tagged(110)->isVisible());
}

TEST_F(AboutViewTest, TabPageOpensTheLicencePageAndTheBookmarkKeepsIt)
{
    // The property is an unsigned 1 and is expected to end up in the page parameter, so the shown
    // page and the model agree from the start.
    View_SettingAbout& view = open({ { QStringLiteral("_TabPage"), 1u } });
    EXPECT_EQ(m_model.parameter(kPage)->value.getInteger(nullptr), 1);
    EXPECT_EQ(view.shownPage(), view.licencePage());
    QString title;
    view.title(title);
    EXPECT_EQ(title, QStringLiteral("LICENCE"));
    QVariantMap bookmark;
    EXPECT_EQ(view.bookmarkProperties(bookmark), 0);
    EXPECT_EQ(bookmark.value(QStringLiteral("_TabPage")).toInt(), 1);
    EXPECT_EQ(view.licenceScrollArea()->content()->height(), View_SettingAbout::kLicenceContentHeight);
    // The licence texts scroll down the page.
    view.licenceScrollArea()->setOffsetValue(1000);
    EXPECT_EQ(view.licenceScrollArea()->offsetValue(), 1000);
    // The content moves up inside the scroll area by the offset, so an offset of 1000 puts its top
    // at y = -1000.
    EXPECT_EQ(view.licenceScrollArea()->content()->pos(), QPoint(0, -1000));

    // The Version tab goes back.
    auto* tab = view.findChild<UIWidgets::PAButton*>(QStringLiteral("VersionButton"));
    ASSERT_NE(tab, nullptr);
    // The click has to change the model as well as the page: the parameter goes from 1 back to 0.
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(m_model.parameter(kPage)->value.getInteger(nullptr), 0);
    EXPECT_EQ(view.shownPage(), view.versionPage());
}

TEST_F(AboutViewTest, TheTenthPressOnTheMainVersionSwitchesAndReopeningRestartsTheCount)
{
    View_SettingAbout& view = open();
    QWidget* main = tagged(109);
    for (int i = 0; i < 9; ++i) {
        press(main);
        release(main);
    }
    EXPECT_EQ(view.versionPresses(), 9u);
    // The tenth press alone brings the count from 9 to 0; no release is needed for it.
    press(main);
    EXPECT_EQ(view.versionPresses(), 0u);
    // Leaves a count part way to ten, so that the zero after reopening means something.
    for (int i = 0; i < 4; ++i)
        press(main);
    // The qualified name selects the base view's close(). The object itself is kept, so the zero
    // below cannot come from constructing a new view.
    view.UIWidgets::View::close();
    open();
    EXPECT_EQ(view.versionPresses(), 0u);
    // Without the bridge nothing can be switched.
    EXPECT_EQ(View_SettingAbout::setDebugState(1), static_cast<int32_t>(0x80000000u));
}

TEST_F(AboutViewTest, TheCornerGestureNeedsBothCornersHeld)
{
    View_SettingAbout& view = open();
    QWidget* left = view.findChild<QWidget*>(QStringLiteral("modeButtonL"));
    QWidget* right = view.findChild<QWidget*>(QStringLiteral("modeButtonR"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The corners are there, unseen, in every debug state: the gesture is how state 0 is left.
    QImage blank(left->size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    for (QWidget* corner : { left, right }) {
        EXPECT_TRUE(corner->isVisible());
        QImage face = blank;
        // DrawChildren without DrawWindowBackground keeps the widget's background out of the
        // image, so a difference from the blank one would have been painted by the corner or its
        // children.
        corner->render(&face, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(face, blank);
    }
    // One corner alone starts nothing. The timer starts with the second press, stops when either
    // is let go, and starts again on a new press because the right corner is still held.
    press(left);
    EXPECT_FALSE(view.isCornerTimerRunning());
    press(right);
    EXPECT_TRUE(view.isCornerTimerRunning());
    release(left);
    EXPECT_FALSE(view.isCornerTimerRunning());
    press(left);
    EXPECT_TRUE(view.isCornerTimerRunning());
    // Both corners stay held here, so the timer has to end by itself.
    EXPECT_TRUE(spinUntil([&] { return !view.isCornerTimerRunning(); }));
}

TEST_F(AboutViewTest, LicenceTextsFollowTheLineRulesAndTheRendererStopsBelowTheView)
{
    int texts = 0;
    for (const char* const* text = View_SettingAbout::licenceTexts(); *text != nullptr; ++text, ++texts) {
        const std::string body = *text;
        size_t start = 0;
        // Each round moves start just past a line feed: for "a\nbc\n" it goes 0, 2, 5 and stops at
        // the size. Text after the last line feed fails the ASSERT.
        while (start < body.size()) {
            const size_t end = body.find('\n', start);
            ASSERT_NE(end, std::string::npos) << "every line ends with a line feed";
            // The length leaves out the line feed, so the longest line allowed is 255 bytes.
            EXPECT_LT(end - start, 256u);
            start = end + 1;
        }
    }
    EXPECT_GT(texts, 5);

    QImage image(700, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    QRect out;
    EXPECT_EQ(View_SettingAbout::paintLicenseText(painter, 0, 1000, "##* Head\nline\n##--\n", 50, 10, 600, out), 0);
    EXPECT_EQ(out.top(), 10);
    EXPECT_EQ(out.height(), 26 + 16 + 26);
    // A long line without a line feed is drawn with the rest of its text as the last line.
    const std::string longLine(300, 'x');
    const std::string twoLines = longLine + "\ntail";
    EXPECT_EQ(View_SettingAbout::paintLicenseText(painter, 0, 1000, twoLines.c_str(), 0, 0, 600, out), 0);
    // Two plain lines would give 32; 16 shows that the tail did not become a line of its own.
    EXPECT_EQ(out.height(), 16);
    // Three plain lines need 48, which is past the limit of 20 given here instead of 1000, so the
    // result is 1 and not 0.
    EXPECT_EQ(View_SettingAbout::paintLicenseText(painter, 0, 20, "a\nb\nc\n", 0, 0, 600, out), 1);
    EXPECT_EQ(View_SettingAbout::paintLicenseText(painter, 0, 20, nullptr, 0, 0, 600, out),
        static_cast<int32_t>(0x80000000u));
}

} // namespace

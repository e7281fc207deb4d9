/*
 * Runs the opening splash in a window beside a running bridge, and checks what it paints and when
 * it sets the shared "GUIState" to 1. Each test that depends on the product type sets it through a
 * settings scope before creating the splash. Most then let the event loop run until the state, the
 * time line or the clock reaches a value, while the last test moves the time line by hand and
 * never opens the splash.
 */
#include "ConsoleGUITestSupport.h"
#include "ProductSettingsScope.h"

#include "TMS/AbstractMessage.h"
#include "UI/GUISystem/gui_Window.h"
#include "TMS/SystemInfoDeclaration.h"
#include "ZephraGUI/Main/view_OpeningSplash.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "klib/KVariant.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <memory>

using ZEPHRA::View_OpeningSplash;

namespace ConsoleGUITest {
namespace {

const SystemInfoDeclaration kGUIState[] = {
    { "GUIState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
};

// A GUI system and a running "GUIBridge" whose shared "GUIState" the splash's report sets.
class SplashTest : public ConsoleGUIFixture {
protected:
    void SetUp() override
    {
        ConsoleGUIFixture::SetUp();
        m_bridge = std::make_unique<ZEPHRA::ZephraGUIBridgeThread>();
        // The item is added to both tables after initializeBridge() and before start(), so
        // "GUIState" exists by the time the bridge runs.
        ASSERT_EQ(m_bridge->initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        ASSERT_EQ(m_bridge->getOwnSystemInfo().addItems(kGUIState, 1), 0);
        ASSERT_EQ(m_bridge->getSharedSystemInfo().addItems(kGUIState, 1), 0);
        ASSERT_EQ(m_bridge->start(TMS::AbstractMessage::emptyParameters()), 0);
    }
    // Destroys the bridge here, while the window and the GUI system still exist; left to member
    // order, the window would go first.
    void TearDown() override { m_bridge.reset(); }

    int64_t guiState()
    {
        KVariant value;
        // A failed read gives -1, which matches neither the 0 nor the 1 that the tests wait for.
        if (m_bridge->getSharedSystemInfo().getValue(value, "GUIState", 0) != 0)
            return -1;
        return value.getInteger();
    }
    std::unique_ptr<View_OpeningSplash> openSplash()
    {
        // The unique_ptr owns the splash although it has a parent widget; it must be released
        // before m_window, as it is when a test's local goes out of scope. The checks here are
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        auto splash = std::make_unique<View_OpeningSplash>(&m_info, &m_window.centralPAWidget());
        EXPECT_EQ(splash->size(), m_gui.layer(QStringLiteral("LayerLogin")).rect().size());
        m_window.show();
        splash->show();
        EXPECT_EQ(splash->eventOpen(QRect(0, 0, 800, 480), QVariantMap()), 0);
        m_clock.start();
        return splash;
    }

    TestConsoleGUI m_gui;
    std::unique_ptr<ZEPHRA::ZephraGUIBridgeThread> m_bridge;
    UIWidgets::ViewInfo m_info { "LayerLogin", "View_OpeningSplash" };
    UIWidgets::Window m_window { 800, 480, &m_gui };
    QElapsedTimer m_clock;
};

TEST_F(SplashTest, InTheEditorTheBlackSplashReportsTheGUIReadyAfterAboutTwoHundredMilliseconds)
{
    const ProductSettingsScope settings("[ProductInfo]\nApplicationType = EDITOR\n");
    auto splash = openSplash();
    EXPECT_EQ(splash->slideCount(), 0);
    EXPECT_TRUE(splash->isReportPending());
    EXPECT_EQ(guiState(), 0);
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return guiState() == 1; }));
    // The clock starts only after eventOpen() has returned, so it may read slightly less than the
    // splash's own wait; 20 ms are allowed for that.
    EXPECT_GE(m_clock.elapsed(), View_OpeningSplash::kReportTickMs - 20);
    EXPECT_FALSE(splash->isReportPending());
    // Black, and no start-up text in the editor.
    const QImage picture = splash->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // On an 800 by 480 picture this samples 115 by 69 points. ASSERT stops at the first wrong one
    // instead of reporting thousands.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_EQ(picture.pixel(x, y), QColor(Qt::black).rgba()) << x << "," << y;
    splash->eventClose();
}

TEST_F(SplashTest, ASplashClosedBeforeItsReportReportsNothing)
{
    auto splash = openSplash();
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_clock.elapsed() >= 100; }));
    splash->eventClose();
    EXPECT_FALSE(splash->isReportPending());
    // Together with the 100 ms before closing this makes at least 500 ms, well past the moment
    // when an open splash would have reported.
    TestConsoleGUI::spin(400);
    EXPECT_EQ(guiState(), 0);
}

TEST_F(SplashTest, OnAConsoleTheSlideShowPlaysItsSlidesBeforeTheReport)
{
    const ProductSettingsScope settings("[ProductInfo]\nApplicationType = FIRMWARE\n");
    // The slide is saved before the splash is created, so it is there whenever the splash looks
    // for it.
    ASSERT_TRUE(QDir(settings.folder()).mkdir(QStringLiteral("Opening")));
    QImage slide(800, 480, QImage::Format_ARGB32);
    slide.fill(Qt::red);
    ASSERT_TRUE(slide.save(settings.folder() + QStringLiteral("/Opening/01.png")));
    auto splash = openSplash();
    ASSERT_EQ(splash->slideCount(), 1);
    EXPECT_EQ(splash->loadedCount(), 1u);
    EXPECT_TRUE(splash->isSlideLoaded(0));
    EXPECT_FALSE(splash->isReportPending()) << "the show comes first";
    // By 400 ms the transition is over, so the centre pixel belongs wholly to the slide.
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return splash->timeLine().currentTime() > 400; }));
    const QImage shown = splash->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixel(400, 240), QColor(Qt::red).rgba());
    ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return guiState() == 1; }));
    EXPECT_GE(m_clock.elapsed(), View_OpeningSplash::kSlideMs);
    EXPECT_EQ(splash->timeLine().state(), QTimeLine::NotRunning);
    splash->eventClose();
}

TEST_F(SplashTest, TheVenetianTransitionBringsTheNewSlideInOverThreeSteps)
{
    const ProductSettingsScope settings("[ProductInfo]\nApplicationType = FIRMWARE\n");
    ASSERT_TRUE(QDir(settings.folder()).mkdir(QStringLiteral("Opening")));
    QImage slide(800, 480, QImage::Format_ARGB32);
    slide.fill(Qt::red);
    ASSERT_TRUE(slide.save(settings.folder() + QStringLiteral("/Opening/01.png")));
    View_OpeningSplash splash(&m_info, &m_window.centralPAWidget());
    // Rows of the new slide among every three, by time into the first slide.
    const struct {
        int time;
        int rows;
    } steps[] = { { 50, 0 }, { 150, 1 }, { 250, 2 }, { 350, 3 } };
    // Each time lies in the middle of a 100 ms step, so the exact moment of a switch does not
    // matter. The time line is not started, so the picture cannot move on between setting the time
    // and grabbing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        splash.timeLine().setCurrentTime(step.time);
        const QImage picture = splash.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < 3; ++row) {
            // Since 30 is a multiple of 3, row is also y modulo 3. At 150 ms only y 30 is red, and
            // 31 and 32 must not be.
            const bool red = row < step.rows;
            EXPECT_EQ(picture.pixel(10, 30 + row) == QColor(Qt::red).rgba(), red) << row;
        }
    }
}

} // namespace
} // namespace ConsoleGUITest

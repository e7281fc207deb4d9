/*
 * Checks how the main window, built without a controller, handles zoom, size limits, menus,
 * closing and touch, and how the graphics view around the editor paints. The window tests inject a
 * screen area instead of relying on the real one, then process events so that delayed resizes have
 * run before sizes are read. The touch tests build on the same fixture and send touch events to
 * the view. The drawing tests host a small widget in a view of their own and compare pixels, taken
 * from a grab or from the screen.
 */
#include "EditorTestSupport.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "core/ZephraApplication.h"
#include "editor/EditorProxyWidget.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>

#include <vector>

using ZEPHRA::ZephraClientWindow;
using ZEPHRA::ZephraEditorWindow;

namespace EditorTest {
namespace {

// The window without controller, on a screen of the test's choosing.
class WindowTest : public EditorFixture {
protected:
    // The settings object is one shared instance, so a maximise flag left by an earlier test would
    // carry over. It is cleared before the window is built.
    void SetUp() override
    {
        EditorFixture::SetUp();
        ZEPHRA::ZephraEditorSetting::getInstance().maximize = false;
        m_window = std::make_unique<ZephraClientWindow>(nullptr);
    }
    void TearDown() override
    {
        // The window goes here, not with the fixture object, so that events left over from it are
        // processed before the test ends.
        m_window.reset();
        spin(20);
    }
    // The window on a screen of that area at the zoom, once its delayed resize has run.
    void place(const QRect& screen, int32_t zoom)
    {
        m_window->injectScreenArea(screen);
        // The result is not checked: setZoom() fails when the factor is already set, as with zoom
        // 0 on a new window.
        m_window->setZoom(zoom);
        m_window->show();
        // A failed ASSERT leaves place() only. The calling test goes on, without the wait for the
        // delayed resize.
        ASSERT_EQ(m_window->updateWindowLimits(true), 0);
        spin(40);
    }
    // The bar's height depends on style and font, so expected window heights add it to the
    // editor's height instead of using a fixed total.
    int bar() const { return m_window->menuBar()->height(); }

    std::unique_ptr<ZephraClientWindow> m_window;
};

TEST_F(WindowTest, ZoomScalesTheViewOnlyForANewFactor)
{
    EXPECT_EQ(m_window->scale(), 1.0f);
    EXPECT_EQ(m_window->setZoom(0), kFailed);
    // The order of the steps matters, as each starts from the factor the last one left. Index 1
    // succeeds once and then fails as already set; 3 and -1 are out of range and leave 1.5 in
    // place. The three factors are exact in binary, so comparing floats with EXPECT_EQ holds.
    const struct {
        int32_t index;
        int32_t result;
        float scale;
    } steps[] = { { 1, 0, 1.5f }, { 1, kFailed, 1.5f }, { 3, kFailed, 1.5f }, { -1, kFailed, 1.5f }, { 2, 0, 2.0f },
        { 0, 0, 1.0f } };
    for (const auto& step : steps) {
        EXPECT_EQ(m_window->setZoom(step.index), step.result) << step.index;
        EXPECT_EQ(m_window->scale(), step.scale) << step.index;
        // Both diagonal entries are checked, as width and height must scale alike.
        EXPECT_DOUBLE_EQ(m_window->graphicsView()->transform().m11(), step.scale) << step.index;
        EXPECT_DOUBLE_EQ(m_window->graphicsView()->transform().m22(), step.scale) << step.index;
    }
    // The editor keeps its unscaled layout.
    EXPECT_EQ(m_window->editorWindow()->width(), 1280);
}

TEST_F(WindowTest, LimitsFollowZoomAndScreen)
{
    place(QRect(0, 0, 1900, 1040), 0);
    // At 100 % the width may grow to the screen's 1900, while the height stops at the editor's own
    // 850 plus the menu bar, well before the screen's 1040.
    EXPECT_EQ(m_window->minimumSize(), QSize(1280, 782 + bar()));
    EXPECT_EQ(m_window->maximumSize(), QSize(1900, 850 + bar()));
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(m_window->fitsScreen());
    EXPECT_EQ(m_window->editorWindow()->maximumSize(), QSize(1900, 850));
    EXPECT_EQ(m_window->editorWindow()->centralPAWidget().maximumSize(), QSize(1900, 850));

    // 150 % is 1920 wide: more than the screen holds.
    ASSERT_EQ(m_window->setZoom(1), 0);
    ASSERT_EQ(m_window->updateWindowLimits(true), 0);
    spin(40);
    // Only the editor is scaled: 1.5 * 1280 = 1920 and 1.5 * 782 = 1173, with the menu bar added
    // unscaled. As 1920 exceeds 1900, the maximum falls back to the minimum and the window gets a
    // fixed size.
    const QSize minimum(1920, static_cast<int>(1.5f * 782 + bar()));
    EXPECT_EQ(m_window->minimumSize(), minimum);
    EXPECT_EQ(m_window->maximumSize(), minimum);
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(m_window->fitsScreen());
    // A maximise that happens all the same is undone.
    m_window->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(m_window->isMaximized());
    EXPECT_FALSE(ZEPHRA::ZephraEditorSetting::getInstance().maximize);

    // A screen below the editor's width keeps the editor window at its own size.
    place(QRect(0, 0, 1024, 700), 0);
    EXPECT_EQ(m_window->maximumSize(), m_window->minimumSize());
    EXPECT_EQ(m_window->editorWindow()->maximumSize(), QSize(1280, 782));
}

TEST_F(WindowTest, OnlyTheZoomsThatFitTheScreenAreOffered)
{
    // 150 % needs 1920 x 1173 and the menu bar, 200 % 2560 x 1564 and the menu bar.
    const struct {
        QRect screen;
        // In the first row 150 % fits the width of 1920 exactly but fails on height, 1173 against
        // 1150. In the second 200 % fails on width, 2560 against 2000.
        bool fits[3];
        float restored; // the zoom a stored 200 % comes back as
    } rows[] = {
        { QRect(0, 0, 1920, 1150), { true, false, false }, 1.0f },
        { QRect(0, 0, 2000, 1300), { true, true, false }, 1.5f },
        { QRect(0, 0, 2600, 1700), { true, true, true }, 2.0f },
    };
    for (const auto& row : rows) {
        // Adds the screen height to failure messages, to tell the rows apart.
        SCOPED_TRACE(row.screen.height());
        place(row.screen, 0);
        // The menu is never opened here, so the signal is emitted by hand; the entries' enabled
        // states are read after it.
        emit m_window->windowMenu()->aboutToShow();
        QMenu* zoom = m_window->windowMenu()->actions().value(0)->menu();
        ASSERT_NE(zoom, nullptr);
        ASSERT_EQ(zoom->actions().size(), 3);
        for (int32_t index = 0; index < 3; ++index) {
            EXPECT_EQ(m_window->zoomFits(index), row.fits[index]) << index;
            EXPECT_EQ(zoom->actions().at(index)->isEnabled(), row.fits[index]) << index;
        }
        // A shortcut to a zoom that does not fit changes nothing.
        zoom->actions().at(2)->trigger();
        EXPECT_EQ(m_window->scale(), row.fits[2] ? 2.0f : 1.0f);

        // The last row has just reached 200 %, so the zoom goes back to 100 % before the restore.
        // Otherwise the 2.0 expected there would prove nothing. On the other rows the stored 200 %
        // comes down to the largest zoom that fits.
        ZEPHRA::ZephraEditorSetting::getInstance().scale = 2;
        m_window->setZoom(0);
        m_window->restoreWindowGeometry();
        EXPECT_EQ(m_window->scale(), row.restored);
    }
}

TEST_F(WindowTest, MaximisedTheEditorKeepsItsSizeCentred)
{
    // The screen is far larger than the editor's limits, so maximising leaves room around it.
    place(QRect(0, 0, 3000, 2000), 0);
    m_window->setWindowState(Qt::WindowMaximized);
    spin(40);
    ASSERT_TRUE(m_window->isMaximized());
    EXPECT_EQ(m_window->editorWindow()->size(), QSize(1280, 782));
    // The scene stays as large as the editor. A graphics view centres a scene smaller than itself,
    // unless its alignment is changed.
    EXPECT_EQ(m_window->graphicsView()->sceneRect(), QRectF(0, 0, 1280, 782));
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(1400, 800 + bar());
    spin(40);
    // Back in the normal state the editor follows the window again: 800 plus the bar outside gives
    // 800 inside.
    EXPECT_EQ(m_window->editorWindow()->size(), QSize(1400, 800));
}

TEST_F(WindowTest, AChangedScreenAreaUpdatesTheLimits)
{
    place(QRect(0, 0, 1900, 1040), 0);
    ASSERT_EQ(m_window->maximumWidth(), 1900);

    // The work area of another screen shrank: not the window's, nothing changes.
    m_window->injectScreenArea(QRect(0, 0, 1024, 700));
    // The injected area has already changed, but the call names another screen's index, so the old
    // limit of 1900 must stay.
    m_window->onScreenChanged(5);
    EXPECT_EQ(m_window->maximumWidth(), 1900);
    // The window's own screen.
    m_window->onScreenChanged(0);
    // The same area now counts: 1024 is narrower than the editor's 1280, so the window becomes
    // fixed in size.
    EXPECT_EQ(m_window->maximumSize(), m_window->minimumSize());
    EXPECT_FALSE(m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Moved onto a larger work area: the limits follow the move.
    m_window->injectScreenArea(QRect(0, 0, 2560, 1400));
    // A few pixels are enough, as it is the move itself that has to make the window look at its
    // screen area again.
    m_window->move(m_window->pos() + QPoint(5, 5));
    spin(10);
    EXPECT_EQ(m_window->maximumWidth(), 2560);
}

TEST_F(WindowTest, ResizingPlacesTheConsoleScreenOverTheLayout)
{
    place(QRect(0, 0, 1920, 1040), 0);
    QSignalSpy resized(m_window.get(), &ZephraClientWindow::resized);
    m_window->resize(1400, 800 + bar());
    // A visible window gets its resize event within resize(), so the signal is counted without
    // processing events first.
    ASSERT_EQ(resized.count(), 1);
    // The second argument is the size left for the editor, without the menu bar.
    EXPECT_EQ(resized.at(0).at(1).toSize(), QSize(1400, 800));
    // The console screen starts at x 122 in a layout 1280 wide. The 120 extra pixels are split
    // evenly, which gives 122 + 60 = 182.
    EXPECT_EQ(m_window->getConsoleScreenArea()->geometry(), QRect(182, 0, 800, 480));
    EXPECT_EQ(m_window->getEditorArea()->size(), QSize(1400, 800));
    EXPECT_EQ(m_window->editorWindow()->size(), QSize(1400, 800));
    EXPECT_EQ(m_window->graphicsView()->sceneRect(), QRectF(0, 0, 1400, 800));

    // Below the minimum nothing changes and nothing is told.
    QResizeEvent small(QSize(1000, 900), m_window->size());
    // Sent directly, because resize() would be held to the window's minimum width and never
    // deliver a width of 1000.
    QCoreApplication::sendEvent(m_window.get(), &small);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(m_window->editorWindow()->size(), QSize(1400, 800));
    EXPECT_EQ(m_window->getConsoleScreenArea()->x(), 182);
}

TEST_F(WindowTest, TheStoredGeometryIsUnscaled)
{
    place(QRect(0, 0, 3000, 2000), 1);
    m_window->resize(2100, 1260 + bar());
    spin(40);
    ASSERT_EQ(m_window->size(), QSize(2100, 1260 + bar()));
    // A settings object on a scratch file of its own, so that storing does not touch the shared
    // instance.
    ZEPHRA::ZephraEditorSetting settings(QDir(scratchFolder()).filePath(QStringLiteral("geometry.ini")));
    m_window->storeWindowGeometry(settings);
    EXPECT_EQ(settings.position, m_window->pos());
    // Sizes are divided by the zoom, menu bar included: 2100 / 1.5 = 1400, and with a bar of 20
    // the height would be 1280 / 1.5, rounded to 853.
    EXPECT_EQ(settings.size, QSize(1400, qRound((1260 + bar()) / 1.5)));
}

TEST_F(WindowTest, AHandedOverProjectBecomesEventData)
{
    auto* application = qobject_cast<ZEPHRA::ZephraApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QSignalSpy data(m_window.get(), &ZephraClientWindow::eventData);
    // The name starts with a letter outside ASCII, so the comparison also shows that the path gets
    // through unchanged.
    const QString path = QDir(scratchFolder()).filePath(QStringLiteral("Übergabe.tz8f"));
    emit application->projectFileHandedOver(path);
    emit application->projectFileHandedOver(QString());
    // Two paths were handed over but one signal is expected: the empty path must not be passed on.
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.at(0).at(0).toString(), path);
}

TEST_F(WindowTest, WithoutControllerOnlyAConfirmedExitCloses)
{
    m_window->show();
    // With no controller to ask, an ordinary close is refused. The same window then closes through
    // closeWithoutPrompt(), so the refusal comes from the way of closing.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(m_window->closeWithoutPrompt());
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(WindowTest, TheWindowIsAnOrdinaryDecoratedWindowWithFourMenus)
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    for (Qt::WindowType hint : { Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
             Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint })
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    // The frame belongs to the outer window alone; the editor window shown inside it has none.
    EXPECT_TRUE(m_window->editorWindow()->windowFlags().testFlag(Qt::FramelessWindowHint));
    QStringList titles;
    for (QAction* action : m_window->menuBar()->actions())
        titles << action->text();
    // The ampersand marks the shortcut letter and is part of the text that actions return.
    EXPECT_EQ(titles, QStringList({ "&File", "&Setup", "&Window", "&Help" }));
}

TEST(EditorWindowTest, TheConsoleScreenStaysCentredOverTheLayout)
{
    // This test has no fixture, so it sets up the environment itself before it creates a widget.
    setUpEditorEnvironment();
    ZephraEditorWindow window(1280, 782, nullptr);
    window.show();
    EXPECT_EQ(window.editorArea()->geometry(), QRect(0, 0, 1280, 782));
    EXPECT_EQ(window.consoleScreenArea()->geometry(), QRect(122, 0, 800, 480));
    EXPECT_EQ(window.consoleScreenArea()->parentWidget(), window.editorArea());
    EXPECT_EQ(window.centralPAWidget().minimumSize(), QSize(1280, 782));
    EXPECT_EQ(window.centralPAWidget().maximumHeight(), 850);
    EXPECT_GE(window.centralPAWidget().maximumWidth(), 1280);

    window.resize(1400, 800);
    EXPECT_EQ(window.consoleScreenArea()->x(), 182);
    EXPECT_EQ(window.editorArea()->size(), QSize(1400, 800));
    window.resize(1280, 800);
    EXPECT_EQ(window.consoleScreenArea()->x(), 182);
    window.centralPAWidget().resize(1000, 900);
    // resize() keeps a widget within its limits: 1000 is raised to the minimum width of 1280, and
    // 900 is cut to the maximum height of 850.
    EXPECT_EQ(window.centralPAWidget().size(), QSize(1280, 850));
}

// A small editor window in a view of its own, hosted as the main window hosts the editor.
struct HostedEditor {
    explicit HostedEditor(QWidget* editor, const QSize& viewSize = { 500, 300 })
    {
        // The proxy takes ownership of the editor, and the scene takes ownership of the proxy in
        // the next step. That is why tests create the editor with new and never delete it.
        proxy->setWidget(editor);
        scene.addItem(proxy);
        view.setBackgroundBrush(Qt::black);
        // Without a frame the viewport starts at the view's own corner, so points mapped from the
        // scene can be used as positions in the view's window.
        view.setFrameShape(QFrame::NoFrame);
        view.setScene(&scene);
        view.setProxyWidget(proxy);
        view.resize(viewSize);
        view.show();
    }
    // Members are destroyed in reverse order: the view goes first, then the scene, which deletes
    // the proxy and the editor with it. Moving the scene below the view would turn this round.
    QGraphicsScene scene;
    ZEPHRA::EditorProxyWidget* proxy = new ZEPHRA::EditorProxyWidget;
    ZEPHRA::ZephraGraphicsView view;
};

// Around the editor window the view shows black, over it the window alone, at every zoom.
TEST(EditorViewTest, TheMarginsAreBlackAndTheEditorIsDrawnOverThem)
{
    setUpEditorEnvironment();
    const QColor editorColour(40, 160, 60);
    auto* editor = new QWidget;
    editor->resize(200, 100);
    editor->setAutoFillBackground(true);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Window, editorColour);
    editor->setPalette(palette);
    HostedEditor hosted(editor);
    ZEPHRA::ZephraGraphicsView& view = hosted.view;
    // Even at 2.0 the editor takes 400 x 200 of a view of 500 x 300, so there is a margin on every
    // side to test at each zoom.
    for (const qreal zoom : { 1.0, 1.5, 2.0 }) {
        view.setTransform(QTransform::fromScale(zoom, zoom));
        const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect place = view.mapFromScene(hosted.proxy->sceneBoundingRect()).boundingRect();
        const int middle = place.center().y();
        // The mapped rectangle includes its far corner point, so its right edge lies about a pixel
        // beyond the editor. Hence the points one pixel inside and two outside on that side.
        const struct {
            QPoint point;
            QColor colour;
        } expected[] = { { { 0, 0 }, Qt::black }, { { place.left() - 1, middle }, Qt::black },
            { { place.left() + 1, middle }, editorColour }, { place.center(), editorColour },
            { { place.right() - 1, middle }, editorColour }, { { place.right() + 2, middle }, Qt::black },
            { { shown.width() - 1, shown.height() - 1 }, Qt::black } };
        for (const auto& pixel : expected)
            EXPECT_EQ(shown.pixelColor(pixel.point), pixel.colour) << zoom << " at " << pixel.point.x();
    }
}

// Two places far apart change in one frame: the screen shows both, the rest stays as it was.
TEST(EditorViewTest, PlacesThatChangeTogetherAreShownAtEveryZoom)
{
    setUpEditorEnvironment();
    auto* editor = new QWidget;
    editor->resize(200, 100);
    // The patches are children of the editor and are deleted with it. The grey one keeps its
    // colour throughout and shows whether the area between the changing two is disturbed.
    const auto patch = [editor](const QRect& place, const QColor& colour) {
        auto* widget = new QWidget(editor);
        widget->setGeometry(place);
        widget->setAutoFillBackground(true);
        widget->setStyleSheet(QStringLiteral("background: %1").arg(colour.name()));
        return widget;
    };
    QWidget* top = patch({ 10, 10, 20, 20 }, Qt::red);
    QWidget* bottom = patch({ 170, 70, 20, 20 }, Qt::blue);
    patch({ 90, 40, 20, 20 }, Qt::gray);
    HostedEditor hosted(editor);
    ZEPHRA::ZephraGraphicsView& view = hosted.view;
    // Reads one pixel from the screen. A grab would paint the view anew and so hide a place that
    // had not been refreshed.
    const auto onScreen = [&view](const QPointF& scenePoint) {
        const QPoint point = view.mapFromScene(scenePoint);
        return QGuiApplication::primaryScreen()->grabWindow(view.winId(), point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    // Each colour differs from the one before it, also when the second zoom starts with yellow
    // after magenta, so an old pixel cannot satisfy the wait.
    const QColor colours[] = { Qt::yellow, Qt::cyan, Qt::magenta };
    for (const qreal zoom : { 1.0, 1.5 }) {
        view.setTransform(QTransform::fromScale(zoom, zoom));
        for (const QColor& colour : colours) {
            top->setStyleSheet(QStringLiteral("background: %1").arg(colour.name()));
            bottom->setStyleSheet(QStringLiteral("background: %1").arg(colour.name()));
            // The two points are the centres of the changing patches: 10 to 30 gives 20, 170 to
            // 190 gives 180, 70 to 90 gives 80.
            EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen({ 20, 20 }) == colour && onScreen({ 180, 80 }) == colour; }, 10000))
                << zoom << " " << colour.name().toStdString();
            EXPECT_EQ(onScreen({ 100, 50 }), QColor(Qt::gray)) << zoom;
            // Both points lie on bare editor background, outside all patches, and must still match
            // each other.
            EXPECT_EQ(onScreen({ 60, 30 }), onScreen({ 140, 30 })) << zoom;
        }
    }
}

// A grab taken while places of the window changed shows the whole window, not those places alone.
TEST(EditorViewTest, AGrabWhilePlacesChangeShowsTheWholeWindow)
{
    setUpEditorEnvironment();
    auto* editor = new QWidget;
    editor->resize(200, 100);
    editor->setStyleSheet(QStringLiteral("background: %1").arg(QColor(Qt::gray).name()));
    auto* place = new QWidget(editor);
    place->setGeometry(10, 10, 20, 20);
    // The view is exactly as large as the editor, so there are no margins and picture positions
    // equal editor positions.
    HostedEditor hosted(editor, editor->size());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hosted.view));
    // Works off the first paint, so that the style change below is what is still outstanding when
    // the grab is taken.
    QCoreApplication::processEvents();
    place->setStyleSheet(QStringLiteral("background: yellow"));
    QCoreApplication::sendPostedEvents();
    const QImage shown = hosted.view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::yellow));
    // This point lies far from the changed place; a picture limited to that place would miss the
    // grey here.
    EXPECT_EQ(shown.pixelColor(100, 50), QColor(Qt::gray));
}

// A place that changes at the window's corner leaves the window's edge rows as they were: the view
// repaints a margin round the place, over which the window's picture stays.
TEST(EditorViewTest, APlaceChangingAtTheCornerLeavesTheEdgesAsTheyWere)
{
    setUpEditorEnvironment();
    auto* editor = new QWidget;
    editor->resize(200, 100);
    const QColor ground(90, 90, 90);
    editor->setStyleSheet(QStringLiteral("background: %1").arg(ground.name()));
    auto* place = new QWidget(editor);
    // Starting at 1, 1 leaves the editor's first row and first column uncovered; those are the
    // edges checked below.
    place->setGeometry(1, 1, 20, 20);
    HostedEditor hosted(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hosted.view));
    const QRect window = hosted.view.mapFromScene(hosted.proxy->sceneBoundingRect()).boundingRect();
    const auto shown = [&] {
        // The rectangle is in viewport coordinates while the screen grab counts from the view's
        // corner, so the position is mapped over.
        const QPoint at = hosted.view.viewport()->mapTo(&hosted.view, window.topLeft());
        return QGuiApplication::primaryScreen()
            ->grabWindow(hosted.view.winId(), at.x(), at.y(), window.width(), window.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().pixelColor(0, 0) == ground; }, 10000));
    for (const QColor& colour : { QColor(Qt::yellow), QColor(Qt::cyan) }) {
        place->setStyleSheet(QStringLiteral("background: %1").arg(colour.name()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown().pixelColor(10, 10) == colour; }, 10000));
        const QImage picture = shown();
        int changedEdgePixels = 0;
        // Forty pixels along the top row and the left column cover the place's own 20 and a
        // stretch beyond. The corner pixel is counted twice, which does not matter when zero is
        // expected.
        for (int along = 0; along < 40; ++along)
            changedEdgePixels += int(picture.pixelColor(along, 0) != ground)
                + int(picture.pixelColor(0, along) != ground);
        EXPECT_EQ(changedEdgePixels, 0) << colour.name().toStdString();
    }
}

// Records the touch events it is sent.
class TouchTarget : public QWidget {
public:
    explicit TouchTarget(QWidget* parent)
        : QWidget(parent)
    {
        // Without this attribute Qt does not deliver touch events to the widget.
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate
            || event->type() == QEvent::TouchEnd) {
            types.push_back(event->type());
            const auto* touch = static_cast<QTouchEvent*>(event);
            positions.push_back(touch->touchPoints().first().pos().toPoint());
            // Returning true accepts the event. A touch begin that is not accepted would be
            // offered to the parent instead.
            return true;
        }
        return QWidget::event(event);
    }
    // Filled together with the positions, so the same index in both belongs to the same event.
    std::vector<QEvent::Type> types;
    std::vector<QPoint> positions;
};

class TouchTest : public WindowTest {
protected:
    // The base sets up the window first, since the target becomes a child of its editor area. A
    // child added to a visible parent stays hidden until it is shown itself.
    void SetUp() override
    {
        WindowTest::SetUp();
        place(QRect(0, 0, 1920, 1040), 0);
        m_target = new TouchTarget(m_window->getEditorArea());
        m_target->setGeometry(10, 10, 50, 50);
        m_target->show();
        spin(10);
    }
    // Delivers one event to the viewport, at the point where the scene position appears at the
    // current zoom. The touch id 7 is the same in each call, so successive calls describe one
    // finger.
    void touch(QEvent::Type type, Qt::TouchPointState state, const QPoint& scenePoint)
    {
        ZEPHRA::ZephraGraphicsView* view = m_window->graphicsView();
        QTouchEvent::TouchPoint point(7);
        point.setState(state);
        point.setPos(view->mapFromScene(scenePoint));
        QTouchEvent event(type, m_device, Qt::NoModifier, state, { point });
        QCoreApplication::sendEvent(view->viewport(), &event);
    }

    TouchTarget* m_target = nullptr;
    QTouchDevice* m_device = QTest::createTouchDevice();
};

TEST_F(TouchTest, AFingerStaysWithTheWidgetItWentDownOn)
{
    // The target covers 10 to 60 both ways, so the finger goes down on it and moves off. The last
    // update comes over the target again but after the release, and must not arrive: three events,
    // not four.
    touch(QEvent::TouchBegin, Qt::TouchPointPressed, QPoint(20, 20));
    touch(QEvent::TouchUpdate, Qt::TouchPointMoved, QPoint(300, 300));
    touch(QEvent::TouchEnd, Qt::TouchPointReleased, QPoint(300, 300));
    touch(QEvent::TouchUpdate, Qt::TouchPointMoved, QPoint(20, 20));
    EXPECT_EQ(m_target->types, (std::vector<QEvent::Type> { QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd }));
    ASSERT_EQ(m_target->positions.size(), 3u);
    // The position is expected as the scene point itself, without the target's offset of 10, 10
    // taken off.
    EXPECT_EQ(m_target->positions[1], QPoint(300, 300));
}

TEST_F(TouchTest, NothingGoesToADestroyedTargetOrWhereThereIsNoWidget)
{
    touch(QEvent::TouchBegin, Qt::TouchPointPressed, QPoint(20, 20));
    // A QPointer turns null when its object is deleted, so the test can confirm the deletion
    // without touching the old pointer.
    QPointer<TouchTarget> target = m_target;
    delete m_target;
    m_target = nullptr;
    // The finger is still down when its target is gone. The update and the release must be
    // dropped, not sent through a stale pointer.
    touch(QEvent::TouchUpdate, Qt::TouchPointMoved, QPoint(25, 25));
    touch(QEvent::TouchEnd, Qt::TouchPointReleased, QPoint(25, 25));
    EXPECT_TRUE(target.isNull());

    // Without any widget under the finger none of its events is routed.
    auto* other = new TouchTarget(m_window->getEditorArea());
    other->setGeometry(10, 10, 50, 50);
    other->show();
    // Hidden only for the touch begin, so that it finds no widget. The target is back under the
    // finger for the update and the release, yet gets neither, as the begin decides where a touch
    // goes.
    m_window->editorWindow()->centralPAWidget().hide();
    touch(QEvent::TouchBegin, Qt::TouchPointPressed, QPoint(20, 20));
    m_window->editorWindow()->centralPAWidget().show();
    touch(QEvent::TouchUpdate, Qt::TouchPointMoved, QPoint(20, 20));
    touch(QEvent::TouchEnd, Qt::TouchPointReleased, QPoint(20, 20));
    EXPECT_TRUE(other->types.empty());
}

} // namespace
} // namespace EditorTest

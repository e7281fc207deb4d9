// What the view shows after partial refreshes of the whole editor is what the editor window drawn
// whole shows at that moment: on the screens and boxes of the editor, at 100, 150 and 200 %, after
// the focus pulse, the pointer over a key, a box opened and closed over the screen, the scene list
// scrolled by drag, wheel and keys, a value changed, a scene recalled and a meter frame. The
// reference is the editor window's widget tree drawn whole at the view's scale, never the view's
// cache. A case that fails leaves both pictures and their difference in a temporary folder named
// in its message.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::ZephraClientGUI;

namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";
constexpr int kSceneRowHeight = 46;
// Enough of the GUI system's ticks for the pulses and the meters to repaint several times.
constexpr int kTicks = 12;

enum class Change { Pulse, Hover, BoxOver, DragScroll, WheelScroll, KeyScroll, Value, Recall, MeterFrame };
const char* const kChangeNames[] = { "pulse", "hover", "box-over", "drag-scroll", "wheel-scroll", "key-scroll", "value",
    "recall", "meter-frame" };

struct Case {
    const char* screen;
    const char* view;
    Change change;
};

// Counts the GUI system's timer ticks.
class TickCounter : public QObject {
public:
    explicit TickCounter(QObject& guiSystem)
        : m_guiSystem(guiSystem)
    {
        m_guiSystem.installEventFilter(this);
    }
    ~TickCounter() override { m_guiSystem.removeEventFilter(this); }
    bool passed(int ticks)
    {
        m_ticks = 0;
        return spinUntil([&] { return m_ticks >= ticks; });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_ticks;
        return false;
    }

private:
    QObject& m_guiSystem;
    int m_ticks = 0;
};

// Zoomed, the paint engine's smoothing steps along a row of pixels from where its clip begins: a
// repaint of a part rounds a smoothed pixel a few steps of 255 away from a whole draw. A seam, a
// stale row or an edge drawn twice differs by far more.
constexpr int kZoomedRounding = 16;

bool differ(QRgb shown, QRgb whole, int tolerance)
{
    return std::abs(qRed(shown) - qRed(whole)) > tolerance || std::abs(qGreen(shown) - qGreen(whole)) > tolerance
        || std::abs(qBlue(shown) - qBlue(whole)) > tolerance;
}

// The view's picture and the editor window drawn whole at the view's transform, over the pixels
// the window covers whole.
class Pictures {
public:
    explicit Pictures(ZEPHRA::ZephraClientWindow& window)
        : m_window(window)
        , m_view(*window.graphicsView())
        , m_proxy(*window.getEditorArea()->window()->graphicsProxyWidget())
    {
    }

    bool agree()
    {
        // Repaints asked for before now reach the screen: the scene's, then the view's.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents();
        const QTransform toDevice = m_proxy.sceneTransform() * m_view.viewportTransform();
        m_place = toDevice.mapRect(m_proxy.boundingRect()).toAlignedRect().adjusted(1, 1, -1, -1)
            & m_view.viewport()->rect();
        const QPoint viewport = m_view.viewport()->mapTo(&m_window, QPoint(0, 0));
        m_shown = QGuiApplication::primaryScreen()
                      ->grabWindow(m_window.winId(), viewport.x() + m_place.x(), viewport.y() + m_place.y(),
                          m_place.width(), m_place.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
        // Drawn on a clear picture and copied onto black, as the view copies the window's picture.
        QImage drawn(m_place.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setRenderHints(m_view.renderHints());
            painter.setWorldTransform(toDevice * QTransform::fromTranslate(-m_place.x(), -m_place.y()));
            QStyleOptionGraphicsItem option;
            option.exposedRect = m_proxy.boundingRect();
            m_proxy.paint(&painter, &option, nullptr);
        }
        m_whole = QImage(m_place.size(), QImage::Format_RGB32);
        m_whole.fill(Qt::black);
        {
            QPainter painter(&m_whole);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, drawn);
        }
        m_tolerance = toDevice.type() > QTransform::TxTranslate ? kZoomedRounding : 0;
        return !m_place.isEmpty() && differing().first == 0;
    }

    // How many pixels differ, and the first of them.
    std::pair<int, QPoint> differing() const
    {
        if (m_shown.size() != m_whole.size())
            return { -1, QPoint() };
        int count = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < m_shown.height(); ++y) {
            const auto* shown = reinterpret_cast<const QRgb*>(m_shown.constScanLine(y));
            const auto* whole = reinterpret_cast<const QRgb*>(m_whole.constScanLine(y));
            for (int x = 0; x < m_shown.width(); ++x) {
                if (differ(shown[x], whole[x], m_tolerance) && count++ == 0)
                    first = QPoint(x, y);
            }
        }
        return { count, first };
    }

    // Both pictures and their difference (red where they differ) in a folder kept for the reader.
    std::string keep(const std::string& name) const
    {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/PartialRefreshEqualsFullDraw-XXXXXX"));
        folder.setAutoRemove(false);
        QImage difference = m_whole.copy();
        for (int y = 0; y < difference.height() && m_shown.size() == m_whole.size(); ++y) {
            for (int x = 0; x < difference.width(); ++x) {
                const bool apart = differ(m_shown.pixel(x, y), m_whole.pixel(x, y), m_tolerance);
                difference.setPixel(x, y, apart ? qRgb(255, 0, 0) : qRgb(qGray(m_whole.pixel(x, y)) / 3, 0, 0));
            }
        }
        const auto [count, first] = differing();
        const QString base = QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('-'));
        m_shown.save(folder.filePath(base + QStringLiteral("-shown.png")));
        m_whole.save(folder.filePath(base + QStringLiteral("-whole.png")));
        difference.save(folder.filePath(base + QStringLiteral("-difference.png")));
        return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x() + m_place.x())
            + "," + std::to_string(first.y() + m_place.y()) + " of the viewport; pictures in "
            + folder.path().toStdString();
    }

private:
    ZEPHRA::ZephraClientWindow& m_window;
    ZEPHRA::ZephraGraphicsView& m_view;
    QGraphicsProxyWidget& m_proxy;
    QRect m_place;
    QImage m_shown;
    QImage m_whole;
    int m_tolerance = 0;
};

UIWidgets::PATable* sceneTable(ZephraClientGUI& gui)
{
    QWidget* view = EditorTest::viewOf(gui, "View_ServiceScene");
    return view != nullptr ? view->findChild<UIWidgets::PATable*>() : nullptr;
}

bool listStill(UIWidgets::PATable* table)
{
    return table != nullptr && spinUntil([table] { return !table->isScrolling(); });
}

bool recallA01(ZephraClientGUI& gui)
{
    ZEPHRA::ZephraSceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    if (bank == nullptr || bank->store("A01", "A01", "", "", 0, 0) < 0
        || !spinUntil([&] { return bank->getHandleByKey("A01").isValid(); }))
        return false;
    const KVariant stored = gui.getParameterValue(kLevel);
    const KVariant moved(int32_t(stored.getInteger() == -3000 ? -2000 : -3000));
    if (gui.setParameterValue(kLevel, moved) != 0 || !spinUntil([&] { return gui.getParameterValue(kLevel) == moved; }))
        return false;
    return bank->recall(bank->getHandleByKey("A01"), 0) >= 0
        && spinUntil([&] { return gui.getParameterValue(kLevel) == stored; });
}

bool meterFrame(int level)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    for (uint32_t block = 0; block < 4; ++block) {
        for (uint32_t position = 0; position < 16; ++position)
            (void)pool.setMeterValue(block, position, static_cast<uint8_t>(level + position), false);
    }
    return true;
}

bool make(ZephraClientGUI& gui, const Case& row, TickCounter& ticks)
{
    UIWidgets::PATable* table = sceneTable(gui);
    switch (row.change) {
    case Change::Pulse:
        return true;
    case Change::Hover: {
        QWidget* screen = EditorTest::viewOf(gui, row.view);
        if (screen == nullptr)
            return false;
        QTest::mouseMove(EditorTest::screen(gui), EditorTest::placeOf(gui, screen, screen->rect().center()));
        return true;
    }
    case Change::BoxOver: {
        const QString box = QStringLiteral("View_KeyboardScene");
        if (gui.doOpenView(box, QVariantMap()) != 0
            || !spinUntil([&] { return gui.layerOfView(box).currentView() == box; }) || !ticks.passed(kTicks))
            return false;
        gui.closeView(gui.layerOfView(box).name(), box, false);
        return spinUntil([&] { return gui.layerOfView(box).currentView() != box; });
    }
    case Change::DragScroll: {
        if (!listStill(table))
            return false;
        // A row and a half: the list stops between rows while the button is held.
        EditorTest::PointerDrag drag(gui, table, table->rect().center());
        for (int step = 0; step < 3; ++step)
            drag.moveBy(QPoint(0, -kSceneRowHeight / 2));
        if (!ticks.passed(kTicks))
            return false;
        drag.release();
        return listStill(table);
    }
    case Change::WheelScroll:
        if (!listStill(table))
            return false;
        EditorTest::wheel(gui, table, -1);
        EditorTest::wheel(gui, table, -1);
        return listStill(table);
    case Change::KeyScroll:
        if (!listStill(table) || !spinUntil([table] { return table->hasFocus(); }))
            return false;
        for (int step = 0; step < 6; ++step)
            EditorTest::key(Qt::Key_Down);
        return listStill(table);
    case Change::Value: {
        const KVariant moved(int32_t(gui.getParameterValue(kLevel).getInteger() == -1000 ? -500 : -1000));
        return gui.setParameterValue(kLevel, moved) == 0
            && spinUntil([&] { return gui.getParameterValue(kLevel) == moved; });
    }
    case Change::Recall:
        return recallA01(gui);
    case Change::MeterFrame:
        return meterFrame(60) && ticks.passed(kTicks) && meterFrame(100);
    }
    return false;
}

// Opens the row's screen at each zoom, makes the change and compares the pictures.
void runCase(ZephraClientGUI& gui, const Case& row, TickCounter& ticks)
{
    ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
    Pictures pictures(window);
    const auto chosen = std::find_if(EditorTest::mainScreens().begin(), EditorTest::mainScreens().end(),
        [&row](const EditorTest::MainScreen& each) { return std::strcmp(each.name, row.screen) == 0; });
    const EditorTest::MainScreen screen
        = chosen != EditorTest::mainScreens().end() ? *chosen : EditorTest::MainScreen { row.screen, row.view, {} };
    for (const int zoom : { 0, 1, 2 }) {
        const std::string name = std::string(row.screen) + " " + std::to_string(100 + 50 * zoom) + " "
            + kChangeNames[static_cast<int>(row.change)];
        SCOPED_TRACE(name);
        (void)window.setZoom(zoom);
        ASSERT_TRUE(spinUntil([&] { return window.graphicsView()->transform().m11() == 1.0 + 0.5 * zoom; }));
        ASSERT_TRUE(EditorTest::openMainScreen(gui, screen));
        ASSERT_TRUE(ticks.passed(kTicks));
        ASSERT_TRUE(make(gui, row, ticks)) << "the change could not be made";
        ASSERT_TRUE(ticks.passed(kTicks));
        // A pulse or a meter may be on its way to the screen; a wrong picture stays wrong.
        const bool agree = spinUntil([&] { return pictures.agree(); }, 3000);
        EXPECT_TRUE(agree) << pictures.keep(name);
    }
}

TEST(PartialRefreshEqualsFullDraw, TheViewShowsTheWindowDrawnWhole)
{
    using C = Change;
    const Case cases[] = {
        { "overview-upper", "View_Overview", C::Pulse },
        { "overview-upper", "View_Overview", C::Hover },
        { "overview-upper", "View_Overview", C::BoxOver },
        { "overview-upper", "View_Overview", C::Value },
        { "overview-upper", "View_Overview", C::Recall },
        { "overview-lower", "View_Overview", C::Pulse },
        { "CHVIEW", "View_ChView", C::Value },
        { "CHVIEW", "View_ChView", C::MeterFrame },
        { "INPUT", "View_SelChInput", C::BoxOver },
        { "EQ", "View_SelChEQ", C::Pulse },
        { "GATE", "View_SelChGate", C::MeterFrame },
        { "COMP", "View_SelChComp", C::Hover },
        { "TOAUX", "View_SelChToAUX", C::Value },
        { "FXRACK", "View_ServiceFx", C::BoxOver },
        { "SCENE", "View_ServiceScene", C::DragScroll },
        { "SCENE", "View_ServiceScene", C::WheelScroll },
        { "SCENE", "View_ServiceScene", C::KeyScroll },
        { "SCENE", "View_ServiceScene", C::BoxOver },
        { "SCENE", "View_ServiceScene", C::Recall },
        { "LIBRARY", "View_ServiceLibrary", C::Pulse },
        { "SETUP", "View_SettingMenu", C::Hover },
        { "PATCH", "View_SettingPatch", C::Pulse },
        { "METER", "View_ServiceMeter", C::MeterFrame },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(EditorTest::screenSettled(gui));
        ASSERT_TRUE(EditorTest::activate(*gui.mainWindow()));
        TickCounter ticks(gui);
        for (const Case& row : cases) {
            runCase(gui, row, ticks);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        (void)gui.mainWindow()->setZoom(0);
    });
}

} // namespace

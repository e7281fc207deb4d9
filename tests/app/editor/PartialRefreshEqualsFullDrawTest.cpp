// What the view shows after partial refreshes of the whole editor is what the editor window drawn
// whole shows at that moment: on the screens and boxes of the editor, at 100, 150 and 200 %, after
// the focus pulse, the pointer over a key, a box opened and closed over the screen, the scene list
// scrolled by drag, wheel and keys, a value changed, a scene recalled and a meter frame. The
// reference is the editor window's widget tree drawn whole at the view's scale, never the view's
// cache. A case that fails leaves both pictures and their difference in the temporary folder, as
// its message says.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"
#include "WholeDrawPicture.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    const EditorTest::WholeDrawPicture pictures(window);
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
        QString why;
        EXPECT_TRUE(pictures.showsWholeDraw(QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('-')), why))
            << why.toStdString();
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
        { "overview-lower", "View_Overview", C::MeterFrame },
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

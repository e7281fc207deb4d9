// What the view shows after partial refreshes of the whole editor is what the editor window drawn
// whole shows at that moment: on the screens and boxes of the editor, at 100, 150 and 200 %, after
// the focus pulse, the pointer over a key, a box opened and closed over the screen, the scene list
// scrolled by drag, wheel and keys and held mid-drag, a value changed, a scene recalled, a channel
// copied and a meter frame on every kind of thumbnail. The
// reference is the editor window's widget tree drawn whole at the view's scale, never the view's
// cache. A case that fails leaves both pictures and their difference in the temporary folder, as
// its message says.
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"
#include "WholeDrawPicture.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "meterpool/MeterGroup.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::ZephraClientGUI;

namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";
constexpr int kSceneRowHeight = 46;
// Enough of the GUI system's ticks for the pulses and the meters to repaint several times.
constexpr int kTicks = 12;

const char* const kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
constexpr int32_t kInputBank = 0;
constexpr int32_t kOutputBank = 3;

enum class Change { Pulse, Hover, BoxOver, DragScroll, HeldDrag, WheelScroll, KeyScroll, Value, Recall, MeterFrame, ChCopy };
const char* const kChangeNames[] = { "pulse", "hover", "box-over", "drag-scroll", "held-drag", "wheel-scroll",
    "key-scroll", "value", "recall", "meter-frame", "ch-copy" };

struct Case {
    const char* screen;
    const char* view;
    Change change;
    // The fader bank the overview shows.
    int32_t bank = kInputBank;
    // Opened as a bookmark: the home key's mode in force does not turn it away.
    bool bookmark = false;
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

// Every meter of the pool at a level of its own: levels, gain reductions and key-ins of every
// kind of thumbnail move.
bool meterFrame(int level)
{
    ZEPHRA::ZephraMeterPool& pool = ZEPHRA::ZephraMeterPool::getInstance();
    for (uint32_t group = 0; group < pool.groupCount(); ++group) {
        const METERPOOL::MeterGroup* meters = pool.group(group);
        const uint32_t count = meters != nullptr ? meters->count() : 0;
        for (uint32_t position = 0; position < count; ++position)
            (void)pool.setMeterValue(group, position, static_cast<uint8_t>(level + position % 16), false);
    }
    return true;
}

// The editor menu's key of that text, shown and enabled; null when none.
QWidget* menuKey(ZephraClientGUI& gui, const QString& text)
{
    QWidget* menu = EditorTest::viewOf(gui, "View_EditorMenu");
    if (menu == nullptr)
        return nullptr;
    for (auto* key : menu->findChildren<UIWidgets::PAButton*>()) {
        if (key->text() == text && key->isVisible() && key->isEnabled())
            return key;
    }
    return nullptr;
}

// The gates and compressors of the first bank's channels on, so that their thumbnails' meters move.
bool dynamicsOn(ZephraClientGUI& gui)
{
    for (int channel = 0; channel < 8; ++channel) {
        for (const char* module : { "Gate", "Comp" }) {
            const QString on = QStringLiteral("/Mixing/InputChannel:%1/%2:0/On:0").arg(channel).arg(QLatin1String(module));
            if (gui.setParameterValue(on, KVariant(int32_t(1))) != 0
                || !spinUntil([&] { return gui.getParameterValue(on).getInteger() == 1; }))
                return false;
        }
    }
    return true;
}

// The thumbnails with meters the screen shows, each on its own (a thumbnail that holds others, as
// the gate/ducker pair, is left to them).
std::vector<QPointer<ZEPHRA::Widget_AbstractModuleThumb>> meteredThumbs(ZephraClientGUI& gui, const char* view)
{
    std::vector<QPointer<ZEPHRA::Widget_AbstractModuleThumb>> thumbs;
    QWidget* screen = EditorTest::viewOf(gui, view);
    if (screen == nullptr)
        return thumbs;
    for (auto* thumb : screen->findChildren<ZEPHRA::Widget_AbstractModuleThumb*>()) {
        if (thumb->isVisible() && !thumb->visibleRegion().isEmpty()
            && thumb->findChildren<ZEPHRA::Widget_AbstractModuleThumb*>().isEmpty()
            && !thumb->findChildren<UIWidgets::PAMeter*>().isEmpty())
            thumbs.emplace_back(thumb);
    }
    return thumbs;
}

// The kinds of thumbnail none of whose pictures differ from `before` on the screen now.
QString kindsUnchanged(const EditorTest::WholeDrawPicture& pictures,
    const std::vector<QPointer<ZEPHRA::Widget_AbstractModuleThumb>>& thumbs, const QImage& before)
{
    const QImage now = pictures.shown();
    std::map<QString, bool> changed;
    for (const auto& thumb : thumbs) {
        const QRect place = thumb != nullptr ? pictures.placeOf(*thumb) : QRect();
        if (place.isEmpty())
            continue;
        bool& kind = changed[QString::fromLatin1(thumb->metaObject()->className())];
        kind = kind || now.copy(place) != before.copy(place);
    }
    QStringList still;
    for (const auto& kind : changed) {
        if (!kind.second)
            still << kind.first;
    }
    return still.join(QStringLiteral(", "));
}

// Makes the row's change; a drag the row holds stays held in `held` until the pictures are taken.
bool make(ZephraClientGUI& gui, const Case& row, TickCounter& ticks, const EditorTest::WholeDrawPicture& pictures,
    std::unique_ptr<EditorTest::PointerDrag>& held)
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
    case Change::HeldDrag: {
        if (!listStill(table))
            return false;
        held = std::make_unique<EditorTest::PointerDrag>(gui, table, table->rect().center());
        for (int step = 0; step < 3; ++step)
            held->moveBy(QPoint(0, -kSceneRowHeight / 2));
        return ticks.passed(kTicks);
    }
    case Change::ChCopy: {
        QWidget* copy = nullptr;
        if (!spinUntil([&] { return (copy = menuKey(gui, QStringLiteral("CH Copy"))) != nullptr; }))
            return false;
        EditorTest::click(gui, copy);
        return spinUntil([&] { return menuKey(gui, QStringLiteral("CH Paste")) != nullptr; });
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
    case Change::MeterFrame: {
        // A frame that shows no change on the screen would test nothing.
        if (!dynamicsOn(gui) || !meterFrame(0) || !ticks.passed(kTicks))
            return false;
        const QImage before = pictures.shown();
        const auto thumbs = meteredThumbs(gui, row.view);
        if (!meterFrame(112))
            return false;
        if (thumbs.empty())
            return spinUntil([&] { return pictures.shown() != before; });
        // Every kind of thumbnail with meters shows the frame, not only the first that moves.
        QString still;
        const bool shown = spinUntil([&] { return (still = kindsUnchanged(pictures, thumbs, before)).isEmpty(); });
        EXPECT_TRUE(shown) << "the meter frame left these thumbnails unchanged: " << still.toStdString();
        return shown;
    }
    }
    return false;
}

// Opens the row's screen at the zoom in force, makes the change and compares the pictures.
void runCase(ZephraClientGUI& gui, const Case& row, int zoom, TickCounter& ticks)
{
    ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
    const EditorTest::WholeDrawPicture pictures(window);
    const auto chosen = std::find_if(EditorTest::mainScreens().begin(), EditorTest::mainScreens().end(),
        [&row](const EditorTest::MainScreen& each) { return std::strcmp(each.name, row.screen) == 0; });
    const QVariantMap properties = row.bookmark
        ? QVariantMap { { QStringLiteral("_Reason"), QStringLiteral("Bookmark") } }
        : QVariantMap();
    const EditorTest::MainScreen screen = chosen != EditorTest::mainScreens().end()
        ? *chosen
        : EditorTest::MainScreen { row.screen, row.view, properties };
    const std::string name = std::string(row.screen) + " " + std::to_string(100 + 50 * zoom) + " "
        + kChangeNames[static_cast<int>(row.change)];
    SCOPED_TRACE(name);
    ASSERT_EQ(gui.setParameterValue(kSelectedBank, KVariant(row.bank)), 0);
    ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(kSelectedBank).getInteger() == row.bank; }));
    ASSERT_TRUE(EditorTest::openMainScreen(gui, screen));
    ASSERT_TRUE(ticks.passed(kTicks));
    std::unique_ptr<EditorTest::PointerDrag> held;
    ASSERT_TRUE(make(gui, row, ticks, pictures, held)) << "the change could not be made";
    ASSERT_TRUE(ticks.passed(kTicks));
    QString why;
    QString shot = QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('-'));
    EXPECT_TRUE(pictures.showsWholeDraw(shot.replace(QLatin1Char('/'), QLatin1Char('-')), why)) << why.toStdString();
    if (held != nullptr) {
        held->release();
        ASSERT_TRUE(listStill(sceneTable(gui)));
    }
}

// The comparison itself, on small pictures: zoomed, it lets a smoothed edge round by a few steps of
// 255 and a flat area by one step, and catches a band that differs from its surroundings.
TEST(PartialRefreshEqualsFullDraw, TheZoomedComparisonPassesRoundingAtEdgesAndCatchesABand)
{
    // Black with a white right half: one edge down the middle.
    QImage drawn(24, 16, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 12; x < drawn.width(); ++x)
            drawn.setPixel(x, y, 0xffffffff);
    }
    const auto edgeRounded = [](QImage& shown) {
        for (int y = 0; y < shown.height(); ++y)
            shown.setPixel(11, y, qRgb(10, 10, 10));
    };
    const auto band = [](int top, int rows) {
        return [top, rows](QImage& shown) {
            for (int y = top; y < top + rows; ++y) {
                for (int x = 0; x < 10; ++x)
                    shown.setPixel(x, y, qRgb(8, 8, 8));
            }
        };
    };
    const struct {
        const char* name;
        std::function<void(QImage&)> change;
        bool zoomed;
        int differing;
    } rows[] = {
        { "the same", [](QImage&) {}, true, 0 },
        { "an edge rounded, zoomed", edgeRounded, true, 0 },
        { "an edge rounded, unzoomed", edgeRounded, false, 16 },
        { "a flat pixel a step off, zoomed", [](QImage& shown) { shown.setPixel(3, 3, qRgb(1, 1, 1)); }, true, 0 },
        { "a near-black band of two rows, zoomed", band(4, 2), true, 20 },
        { "a near-black row, zoomed", band(4, 1), true, 10 },
        { "a near-black patch, zoomed", band(4, 6), true, 60 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QImage shown = drawn.copy();
        row.change(shown);
        int count = -1;
        QPoint first;
        (void)EditorTest::wholeDrawDifference(shown, drawn, row.zoomed, count, first);
        EXPECT_EQ(count, row.differing);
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
        // The input, gate and dynamics thumbnails of the overview's strips with their meters.
        { "overview-upper", "View_Overview", C::MeterFrame },
        { "AUX/MATRIX/ST", "View_Overview", C::Pulse, kOutputBank },
        { "AUX/MATRIX/ST", "View_Overview", C::MeterFrame, kOutputBank },
        { "CHVIEW", "View_ChView", C::ChCopy },
        { "SELCH", "View_SelChView", C::MeterFrame, kInputBank, true },
        { "DUCKER", "View_SelChDucker", C::MeterFrame },
        { "LEVELER", "View_SelChLeveler", C::MeterFrame },
        { "AUTOMIXER", "View_ServiceAutoMixer", C::MeterFrame },
        { "ASSIGN", "View_SelChAssign", C::Pulse },
        { "MUTE-ASSIGN", "View_SettingMuteGroupAssign", C::Pulse },
        { "DCA-ASSIGN", "View_SettingDCA", C::Pulse },
        { "SCENE", "View_ServiceScene", C::HeldDrag },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(EditorTest::screenSettled(gui));
        ASSERT_TRUE(EditorTest::activate(*gui.mainWindow()));
        TickCounter ticks(gui);
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        // One editor, each zoom once, the screens visited in turn.
        for (const int zoom : { 0, 1, 2 }) {
            (void)window.setZoom(zoom);
            ASSERT_TRUE(spinUntil([&] { return window.graphicsView()->transform().m11() == 1.0 + 0.5 * zoom; }));
            for (const Case& row : cases) {
                runCase(gui, row, zoom, ticks);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
        (void)window.setZoom(0);
    });
}

} // namespace

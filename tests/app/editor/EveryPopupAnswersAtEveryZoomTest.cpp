// Every popup and box of the editor takes a click on each of its keys at 100, 150 and 200 %, the
// click sent where the view shows the key: the connection popups linked to a test console on
// 127.0.0.1, a scene recall's question and a failure box over the scene list.
#include "ConsoleLink.h"
#include "MainScreens.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "editor/View_EditorConnect.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSyncThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraGraphicsView.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace EditorTest;
using ZEPHRA::ZephraClientGUI;

namespace {

const char* const kLevel = "/Mixing/InputChannel:0/Fader:0/Level:0";
const QString kPopupLayer = QStringLiteral("LayerEditorPopup");

QWidget* keyOf(ZephraClientGUI& gui, const char* view, const char* key)
{
    QWidget* shown = viewOf(gui, view);
    return shown != nullptr ? shown->findChild<UIWidgets::PAButton*>(QString::fromLatin1(key)) : nullptr;
}

// Current on its layer, shown, and a box's panel at rest: a user clicks a key once it stands still.
bool shownOn(ZephraClientGUI& gui, const char* layer, const char* view)
{
    QWidget* shown = viewOf(gui, view);
    auto* box = qobject_cast<ZEPHRA::View_AbstractConfirmation*>(shown);
    return gui.layer(QString::fromLatin1(layer)).currentView() == QLatin1String(view) && shown != nullptr
        && shown->isVisible() && (box == nullptr || box->slideAnimation().state() == QAbstractAnimation::Stopped);
}

uint32_t linkState(ZephraClientGUI& gui)
{
    auto* panel = qobject_cast<ZEPHRA::View_EditorConnect*>(viewOf(gui, "View_EditorConnect"));
    return panel != nullptr ? panel->editorState() : 0;
}

bool linked(ZephraClientGUI& gui)
{
    return linkState(gui) == ZEPHRA::ZephraClientSyncThread::kSynchronized;
}

// The connection panel's key opens the connect popup offline, the disconnect popup linked.
bool pressConnectionPanel(ZephraClientGUI& gui)
{
    QWidget* panelKey = keyOf(gui, "View_EditorConnect", "ButtonConnect");
    if (panelKey == nullptr || !spinUntil([panelKey] { return panelKey->isVisible() && panelKey->isEnabled(); }))
        return false;
    click(gui, panelKey);
    return true;
}

// CH1's fader away from what A01 holds: a recall shows in the fader.
bool faderMoved(ZephraClientGUI& gui, const KVariant& stored)
{
    const KVariant moved(int32_t(stored.getInteger() == -3000 ? -2000 : -3000));
    return gui.setParameterValue(kLevel, moved) == 0 && spinUntil([&] { return gui.getParameterValue(kLevel) == moved; });
}

// What a key must not do shows only after the editor had time to do it.
bool stillAfterAWhile(const std::function<bool()>& holds)
{
    settle(200);
    return holds();
}

// A popup or box with one of its keys: how it comes up, and what the key did once clicked.
struct PopupKey {
    const char* name;
    const char* layer;
    const char* view;
    const char* key;
    std::function<bool(ZephraClientGUI&)> open;
    std::function<bool(ZephraClientGUI&)> acted;
};

} // namespace

TEST(EveryPopupAnswersAtEveryZoom, EachKeyActsWhereTheViewShowsIt)
{
    const ConsoleLinkSetup link;
    const ConsoleProgram console(link.meterPort());
    ASSERT_NE(console.port(), 0);
    KVariant stored;
    const auto recallAsked = [&stored](ZephraClientGUI& gui) {
        if (!faderMoved(gui, stored))
            return false;
        QWidget* recall = keyOf(gui, "View_ServiceScene", "BaseButtonRecall");
        if (recall == nullptr || !spinUntil([recall] { return recall->isVisible() && recall->isEnabled(); }))
            return false;
        click(gui, recall);
        return true;
    };
    const auto popupGone = [](ZephraClientGUI& gui) {
        return spinUntil([&gui] { return gui.layer(kPopupLayer).currentView().isEmpty(); });
    };
    // In turn: each row leaves the editor as the next one needs it.
    const PopupKey rows[] = {
        { "connect popup", "LayerEditorPopup", "View_EditorPopupConnect", "Cancel", pressConnectionPanel,
            [&](ZephraClientGUI& gui) { return popupGone(gui) && !linked(gui); } },
        // Its other keys and Connect: the link to the console made by clicks alone.
        { "connect popup", "LayerEditorPopup", "View_EditorPopupConnect", "Connect", nullptr,
            [&](ZephraClientGUI& gui) { return linkToConsole(gui, console.port()); } },
        { "disconnect popup", "LayerEditorPopup", "View_EditorPopupDisconnect", "Cancel", pressConnectionPanel,
            [&](ZephraClientGUI& gui) { return popupGone(gui) && stillAfterAWhile([&gui] { return linked(gui); }); } },
        { "disconnect popup", "LayerEditorPopup", "View_EditorPopupDisconnect", "DisonnectButton",
            pressConnectionPanel,
            [&](ZephraClientGUI& gui) {
                return popupGone(gui) && spinUntil([&gui] { return linkState(gui) == ZEPHRA::ZephraClientSyncThread::kNotConnected; });
            } },
        { "recall question", "LayerConfirmation", "View_ConfirmScene", "CancelButton", recallAsked,
            [&](ZephraClientGUI& gui) {
                return spinUntil([&gui] { return gui.layer("LayerConfirmation").currentView().isEmpty(); })
                    && stillAfterAWhile([&] { return gui.getParameterValue(kLevel) != stored; });
            } },
        { "recall question", "LayerConfirmation", "View_ConfirmScene", "OKButton", recallAsked,
            [&](ZephraClientGUI& gui) { return spinUntil([&] { return gui.getParameterValue(kLevel) == stored; }); } },
        { "failure box", "LayerConfirmation", "View_ConfirmWarning", "CloseButton",
            [](ZephraClientGUI&) { return showWarning("WMID_FILE_FORMAT_ERROR") == 0; },
            [](ZephraClientGUI& gui) { return spinUntil([&gui] { return !gui.isWarningBoxShown(); }); } },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        // A01 holds CH1's fader as it is; the scene list asks before a recall.
        stored = gui.getParameterValue(kLevel);
        ASSERT_TRUE(sceneA01AskedBeforeRecall(gui));
        ZEPHRA::ZephraClientWindow& window = *gui.mainWindow();
        for (const int zoom : { 0, 1, 2 }) {
            (void)window.setZoom(zoom);
            ASSERT_TRUE(spinUntil([&] { return window.graphicsView()->transform().m11() == 1.0 + 0.5 * zoom; }));
            for (const PopupKey& row : rows) {
                SCOPED_TRACE(std::string(row.name) + " " + row.key + " at " + std::to_string(100 + 50 * zoom) + " %");
                if (QLatin1String(row.layer) == QLatin1String("LayerConfirmation")) {
                    (void)gui.setParameterValue("/ConsoleSetup/Scene:0/SelectedScene:0", KVariant("A01", 3));
                    ASSERT_EQ(gui.doOpenView("View_ServiceScene", QVariantMap()), 0);
                    ASSERT_TRUE(spinUntil([&] { return shownOn(gui, "LayerService", "View_ServiceScene"); }));
                }
                if (row.open) {
                    ASSERT_TRUE(row.open(gui)) << "could not be brought up";
                    QWidget* key = nullptr;
                    ASSERT_TRUE(spinUntil([&] {
                        key = keyOf(gui, row.view, row.key);
                        return shownOn(gui, row.layer, row.view) && key != nullptr && key->isVisible()
                            && key->isEnabled();
                    })) << "does not come up";
                    click(gui, key);
                }
                EXPECT_TRUE(row.acted(gui)) << "the key does not act";
                if (HasFatalFailure())
                    return;
            }
        }
        (void)window.setZoom(0);
    });
}

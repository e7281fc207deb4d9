// A box of the console screen or a popup of the editor holds the whole window from the moment the
// user's action or a failure asks for it until it has gone: clicks made at once, while its panel
// slides in and once it stands still change nothing behind it; a click on the place where its key
// comes to stand acts on that key or on nothing; and once it is gone, the first click on the
// selected name plate opens CH VIEW. Every click is synthesized at its on-screen place.
#include "ChViewSteps.h"
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QPropertyAnimation>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

// A box or popup, how it is asked for, and the key that closes it changing nothing else.
struct AskedBox {
    const char* name;
    const char* layer;
    const char* view;
    const char* key;
    std::function<void(ZephraClientGUI&)> ask;
};

// When the clicks come: once the box stands still, at once after it was asked for (nothing of it
// shows yet), and with its panel held halfway up its slide (a popup without a slide: as soon as
// it shows).
enum class ClickTime { AtRest, AtOnce, MidSlide };

const char* nameOf(ClickTime time)
{
    switch (time) {
    case ClickTime::AtRest: return "at rest";
    case ClickTime::AtOnce: return "at once";
    case ClickTime::MidSlide: return "mid-slide";
    }
    return "?";
}

const int32_t kSelected = 2;
const int32_t kOther = 3;

UIWidgets::PAButton* keyOf(ZephraClientGUI& gui, const AskedBox& box)
{
    QWidget* view = viewOf(gui, box.view);
    return view != nullptr ? view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(box.key)) : nullptr;
}

bool boxShown(ZephraClientGUI& gui, const AskedBox& box)
{
    QWidget* view = viewOf(gui, box.view);
    return gui.layer(box.layer).currentView() == QLatin1String(box.view) && view != nullptr && view->isVisible();
}

bool boxGone(ZephraClientGUI& gui, const AskedBox& box)
{
    QWidget* view = viewOf(gui, box.view);
    return gui.layer(box.layer).currentView().isEmpty() && (view == nullptr || !view->isVisible());
}

// Shown, its slide over and its key free to press.
bool boxAtRest(ZephraClientGUI& gui, const AskedBox& box)
{
    if (!boxShown(gui, box))
        return false;
    UIWidgets::PAButton* key = keyOf(gui, box);
    auto* confirmation = qobject_cast<View_AbstractConfirmation*>(viewOf(gui, box.view));
    const bool still = confirmation == nullptr
        || (confirmation->slideAnimation().state() == QAbstractAnimation::Stopped
            && confirmation->slideAnimation().currentTime() == confirmation->slideAnimation().duration());
    return still && key != nullptr && key->isVisible() && key->isEnabled();
}

// What the console shows and holds that a click behind a box would change.
std::string consoleState(ZephraClientGUI& gui)
{
    return "selected channel " + std::to_string(gui.getParameterValue(kSelectedChannel).getInteger()) + ", CH"
        + std::to_string(kSelected + 1) + " ON " + std::to_string(gui.getParameterValue(onPath(kSelected)).getInteger())
        + ", main " + gui.layer("LayerMain").currentView().toStdString() + ", CH VIEW layer '"
        + gui.layer("LayerChView").currentView().toStdString() + "'";
}

TEST(ABoxHoldsEveryInputFromTheStart, TheConsoleBehindStaysAndTheFirstClickAfterItActs)
{
    const AskedBox boxes[] = {
        { "the failure box", "LayerConfirmation", "View_ConfirmWarning", "CloseButton",
            [](ZephraClientGUI&) { ASSERT_EQ(showWarning("WMID_FILE_FORMAT_ERROR"), 0); } },
        // As the scene keyboard's Store asks it.
        { "a store question", "LayerConfirmation", "View_ConfirmScene", "CancelButton",
            [](ZephraClientGUI& gui) {
                gui.openView(QStringLiteral("View_ConfirmScene"),
                    { { QStringLiteral("_Mode"), QStringLiteral("store") }, { QStringLiteral("_Number"), QStringLiteral("A09") } },
                    true);
            } },
        { "the connection popup", "LayerEditorPopup", "View_EditorPopupConnect", "Cancel",
            [](ZephraClientGUI& gui) {
                QWidget* panel = viewOf(gui, "View_EditorConnect");
                auto* offline
                    = panel != nullptr ? panel->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")) : nullptr;
                ASSERT_NE(offline, nullptr);
                click(gui, offline);
            } },
        // As ONLINE asks it while a console is connected.
        { "the disconnect popup", "LayerEditorPopup", "View_EditorPopupDisconnect", "Cancel",
            [](ZephraClientGUI& gui) {
                gui.openView(QStringLiteral("View_EditorPopupDisconnect"),
                    { { QStringLiteral("_MixerName"), QStringLiteral("TZ8") } }, true);
            } },
    };
    withRunningEditor([&](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        ASSERT_TRUE(activate(*gui.mainWindow()));
        QWidget* editor = gui.mainWindow()->editorWindow();
        for (const AskedBox& box : boxes) {
            // Where the key stands once the box is at rest, in the editor window.
            QPoint keyPlace;
            for (const ClickTime time : { ClickTime::AtRest, ClickTime::AtOnce, ClickTime::MidSlide }) {
                SCOPED_TRACE(std::string(box.name) + ", clicks " + nameOf(time));
                // CH3 selected and its plate focused, as the user's first click on it leaves them.
                Widget_ChBar* tile = overviewTile(gui, kSelected);
                Widget_ChBar* other = overviewTile(gui, kOther);
                Widget_EditorChStrip* strip = editorStrip(kSelected);
                ASSERT_TRUE(tile != nullptr && other != nullptr && strip != nullptr);
                Widget_ChNamePlate* plate = tile->namePlate();
                ASSERT_TRUE(plate != nullptr && other->namePlate() != nullptr && strip->onKey() != nullptr);
                ASSERT_TRUE(spinUntil([&] { return !plate->visibleRegion().isEmpty(); }));
                if (!(selectedChannel(gui) == ZephraChInfo(ZephraChInfo::kInput, kSelected)) || !plate->focusFlag())
                    click(gui, plate);
                ASSERT_TRUE(spinUntil([&] {
                    return selectedChannel(gui) == ZephraChInfo(ZephraChInfo::kInput, kSelected) && plate->focusFlag();
                }));
                const std::string before = consoleState(gui);

                box.ask(gui);
                if (::testing::Test::HasFatalFailure())
                    return;
                QPropertyAnimation* slide = nullptr;
                bool sliding = false;
                if (time == ClickTime::AtRest) {
                    ASSERT_TRUE(spinUntil([&] { return boxAtRest(gui, box); })) << "the box does not come to rest";
                    keyPlace = keyOf(gui, box)->mapTo(editor, keyOf(gui, box)->rect().center());
                } else if (time == ClickTime::MidSlide) {
                    ASSERT_TRUE(spinUntil([&] { return boxShown(gui, box); })) << "the box does not show";
                    if (auto* confirmation = qobject_cast<View_AbstractConfirmation*>(viewOf(gui, box.view))) {
                        // Held halfway (put back there should the machine have let it end): the
                        // panel stands between its start below the screen and its place.
                        slide = &confirmation->slideAnimation();
                        sliding = slide->state() == QAbstractAnimation::Running;
                        if (sliding)
                            slide->pause();
                        slide->setCurrentTime(slide->duration() / 2);
                        const int y = confirmation->panel()->y();
                        ASSERT_GT(y, slide->endValue().toPoint().y() + 2);
                        ASSERT_LT(y, slide->startValue().toPoint().y());
                    }
                }
                // The plate of a channel not selected (a click would select it), the selected
                // strip's ON key beside the console screen, then the key's place.
                click(gui, other->namePlate());
                click(gui, strip->onKey());
                click(gui, editor, keyPlace);
                if (sliding)
                    slide->resume();
                else if (slide != nullptr)
                    slide->setCurrentTime(slide->duration());
                EXPECT_EQ(consoleState(gui), before) << "a click reached the console behind the box";

                // Asked for before, the box comes all the same.
                if (time == ClickTime::AtOnce)
                    ASSERT_TRUE(spinUntil([&] { return boxShown(gui, box); })) << "the box asked for does not come";
                // The key acted, or nothing did and the box comes to rest; a close on its way runs first.
                QApplication::processEvents();
                ASSERT_TRUE(spinUntil([&] { return boxGone(gui, box) || boxAtRest(gui, box); }));
                if (time == ClickTime::AtRest)
                    EXPECT_FALSE(boxAtRest(gui, box)) << "the key at rest does not close the box";
                if (boxAtRest(gui, box))
                    click(gui, keyOf(gui, box));
                ASSERT_TRUE(spinUntil([&] { return boxGone(gui, box); })) << "the key leaves the box up";
                EXPECT_EQ(consoleState(gui), before) << "the box or its key changed the console behind it";

                ASSERT_TRUE(spinUntil([&] { return plate->focusFlag(); })) << "the selected plate shows no focus";
                clickOpensChViewThenClose(gui, *plate);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    });
}

} // namespace

// Each frame of the editor window renders through a walk of every widget below the window, hidden
// ones too: a screen the user closed or covered leaves the window's widget tree, and comes back as
// it was when the user opens it again with the tool bar's keys.
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

using namespace ZEPHRA;
using namespace EditorTest;

namespace {

// The views in the window's tree that the user cannot see: closed, or open under an upper layer.
QStringList unseenViewsIn(ZephraClientGUI& gui)
{
    QStringList unseen;
    for (UIWidgets::View* view : gui.mainWindow()->editorWindow()->findChildren<UIWidgets::View*>()) {
        const QString name = view->viewInfo() != nullptr ? view->viewInfo()->viewName() : QString();
        if (view->isHidden() || gui.layerOfView(name).currentView() != name)
            unseen.append(name);
    }
    return unseen;
}

// The picture of a view but for its rounded corners, which nothing draws.
QImage pictureOf(QWidget& view)
{
    constexpr int kCorner = 8;
    return view.grab(view.rect().adjusted(kCorner, kCorner, -kCorner, -kCorner)).toImage();
}

int widgetsIn(const QWidget& widget)
{
    return widget.findChildren<QWidget*>().size();
}

TEST(ClosedScreensLeaveTheWindow, TheWindowHoldsOnlyTheScreensOnViewAndAClosedScreenComesBackAsItWas)
{
    withRunningEditor([](ZephraClientGUI& gui) {
        ASSERT_TRUE(screenSettled(gui));
        QWidget& window = *gui.mainWindow()->editorWindow();
        // A key of the tool bar or the editor's side panel; true once the view is in front.
        const auto press = [&](const char* panel, const char* key, const char* view) {
            QWidget* keys = viewOf(gui, panel);
            auto* button = keys != nullptr ? keys->findChild<UIWidgets::PAButton*>(QString::fromLatin1(key)) : nullptr;
            if (button == nullptr)
                return false;
            click(gui, button);
            return spinUntil([&] {
                const QWidget* shown = viewOf(gui, view);
                return shown != nullptr && shown->isVisible() && unseenViewsIn(gui).isEmpty();
            });
        };
        QWidget* overview = viewOf(gui, "View_Overview");
        ASSERT_NE(overview, nullptr);
        const int withOverview = widgetsIn(window);

        ASSERT_TRUE(press("View_ToolBar", "Meter", "View_ServiceMeter")) << unseenViewsIn(gui).join(' ').toStdString();
        QWidget* meter = viewOf(gui, "View_ServiceMeter");
        EXPECT_FALSE(window.isAncestorOf(overview)) << "covered";
        EXPECT_EQ(widgetsIn(window), withOverview - widgetsIn(*overview) - 1 + widgetsIn(*meter) + 1);
        const int withMeter = widgetsIn(window);
        const QImage meterShown = pictureOf(*meter);

        ASSERT_TRUE(press("View_ToolBar", "Scene", "View_ServiceScene")) << unseenViewsIn(gui).join(' ').toStdString();
        QWidget* scene = viewOf(gui, "View_ServiceScene");
        EXPECT_FALSE(window.isAncestorOf(meter)) << "closed";
        EXPECT_EQ(widgetsIn(window), withMeter - widgetsIn(*meter) - 1 + widgetsIn(*scene) + 1);

        ASSERT_TRUE(press("View_ToolBar", "Meter", "View_ServiceMeter")) << unseenViewsIn(gui).join(' ').toStdString();
        EXPECT_EQ(viewOf(gui, "View_ServiceMeter"), meter) << "the same screen, kept";
        EXPECT_FALSE(window.isAncestorOf(scene));
        EXPECT_EQ(widgetsIn(window), withMeter);
        EXPECT_TRUE(meter->isVisible());
        EXPECT_TRUE(spinUntil([&] { return pictureOf(*meter) == meterShown; })) << "shows what it showed";

        ASSERT_TRUE(press("View_EditorLibraryHome", "HomeButton", "View_Overview")) << unseenViewsIn(gui).join(' ').toStdString();
        EXPECT_FALSE(window.isAncestorOf(meter));
        EXPECT_EQ(widgetsIn(window), withOverview);
    });
}

} // namespace

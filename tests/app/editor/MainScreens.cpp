#include "MainScreens.h"

#include "RunningEditor.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "editor/ZephraClientGUI.h"

namespace EditorTest {

namespace {
    QVariantMap overviewIn(int mode)
    {
        return { { QStringLiteral("_Reason"), QStringLiteral("Bookmark") },
            { QStringLiteral("_OverviewMode"), mode } };
    }
} // namespace

const std::vector<MainScreen>& mainScreens()
{
    static const std::vector<MainScreen> screens {
        { "overview-upper", "View_Overview", overviewIn(0) },
        { "overview-lower", "View_Overview", overviewIn(1) },
        { "CHVIEW", "View_ChView", {} },
        { "INPUT", "View_SelChInput", {} },
        { "EQ", "View_SelChEQ", {} },
        { "GATE", "View_SelChGate", {} },
        { "COMP", "View_SelChComp", {} },
        { "TOAUX", "View_SelChToAUX", {} },
        { "FXRACK", "View_ServiceFx", {} },
        { "SCENE", "View_ServiceScene", {} },
        { "LIBRARY", "View_ServiceLibrary", {} },
        { "SETUP", "View_SettingMenu", {} },
        { "METER", "View_ServiceMeter", {} },
    };
    return screens;
}

bool openMainScreen(ZEPHRA::ZephraClientGUI& gui, const MainScreen& screen)
{
    const QString name = QString::fromLatin1(screen.view);
    (void)gui.openView(name, screen.properties, true);
    return spinUntil([&gui, &name] {
        const UIWidgets::ViewLayer& layer = gui.layerOfView(name);
        return !layer.isNull() && layer.currentView() == name;
    });
}

} // namespace EditorTest

/*
 * Keeps one table of the editor's main screens for tests to walk, with helpers that change a
 * running editor and wait until the change can be seen. Opening a screen ends with a wait on the
 * view's layer. Preparing a recall stores scene A01, then switches on the recall question through
 * the GUI and reads it back through a separate address. Both helpers answer with a bool, so a test
 * can assert on them directly.
 */
#include "MainScreens.h"

#include "RunningEditor.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ZephraClientGUI.h"
#include "klib/KVariant.h"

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
    // Built once on the first call, so references into the table stay valid between calls.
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
    // The result of openView is dropped above: success is the layer naming this view as current.
    return spinUntil([&gui, &name] {
        const UIWidgets::ViewLayer& layer = gui.layerOfView(name);
        return !layer.isNull() && layer.currentView() == name;
    });
}

bool sceneA01AskedBeforeRecall(ZEPHRA::ZephraClientGUI& gui)
{
    ZEPHRA::ZephraSceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    if (bank == nullptr || bank->store("A01", "A01", "", "", 0, 0) < 0
        || !spinUntil([bank] { return bank->getHandleByKey("A01").isValid(); }))
        return false;
    if (gui.setParameterValue(QStringLiteral("/ConsoleSetup/Preference:0/Confirmation:0/Recall:0"), KVariant(int32_t(1)))
        != 0)
        return false;
    // A fresh address on each poll reads the setting anew.
    return spinUntil([] {
        const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress asks(
            &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Preference/Confirmation/Recall");
        return asks.value().toInt() == 1;
    });
}

} // namespace EditorTest

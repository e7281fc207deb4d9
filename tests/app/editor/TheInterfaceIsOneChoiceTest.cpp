// The network interface the console link goes over is one choice: the Setup menu and the connect
// popup name the same interfaces and the same chosen one, whichever of them changed it. Runs the
// whole editor offscreen on interfaces the test lists, worked with clicks at on-screen places.
#include "RunningEditor.h"
#include "UserInput.h"

#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "ossupport/NetworkInterfaces.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace ZEPHRA;
using EditorTest::spinUntil;

namespace {

const QString kPopupLayer = QStringLiteral("LayerEditorPopup");
const QString kNone = QStringLiteral("----");

// "zz9" has a readable name on no machine; "lo" has one on every machine.
int32_t listInterfaces(std::vector<OSSUPPORT::InterfaceName>* list)
{
    list->push_back({ "zz9", "zz9" });
    list->push_back({ "lo", "lo" });
    return 0;
}

// Setup in the menu bar, then its Network Interface entry; the sub-menu once it shows, else null.
QMenu* openNetworkMenu(ZephraClientWindow& window)
{
    QMenu* setup = window.setupMenu();
    QMenu* network = window.networkInterfaceMenu();
    if (!EditorTest::activate(window) || !spinUntil([setup] { return setup->isEnabled(); }))
        return nullptr;
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(setup->menuAction()).center());
    if (!spinUntil([setup] { return QApplication::activePopupWidget() == setup; }))
        return nullptr;
    QTest::mouseClick(setup, Qt::LeftButton, Qt::NoModifier, setup->actionGeometry(network->menuAction()).center());
    return spinUntil([network] { return QApplication::activePopupWidget() == network; }) ? network : nullptr;
}

bool closeMenus()
{
    while (QWidget* open = QApplication::activePopupWidget()) {
        EditorTest::key(Qt::Key_Escape);
        if (!spinUntil([open] { return QApplication::activePopupWidget() != open; }))
            return false;
    }
    return true;
}

// What the Network Interface entries offer: their names, the checked one ("----" for none), and
// whether they can be chosen.
struct MenuOffer {
    QStringList names;
    QString chosen = kNone;
    bool choosable = true;
};

MenuOffer networkMenu(ZephraClientWindow& window)
{
    MenuOffer offer;
    QMenu* menu = openNetworkMenu(window);
    if (menu == nullptr)
        return MenuOffer { { QStringLiteral("(no menu)") } };
    for (QAction* entry : menu->actions()) {
        const QString name = entry->text().remove(QLatin1Char('&'));
        offer.names << name;
        if (entry->isChecked())
            offer.chosen = name;
        offer.choosable = offer.choosable && entry->isEnabled();
    }
    EXPECT_TRUE(closeMenus());
    return offer;
}

bool chooseInMenu(ZephraClientWindow& window, const QString& name)
{
    QMenu* menu = openNetworkMenu(window);
    if (menu == nullptr)
        return false;
    for (QAction* entry : menu->actions()) {
        if (entry->text().remove(QLatin1Char('&')) == name) {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            return closeMenus();
        }
    }
    return false;
}

QWidget* connectPopup(ZephraClientGUI& gui)
{
    QWidget* popup = EditorTest::viewOf(gui, "View_EditorPopupConnect");
    return popup != nullptr && popup->isVisible() && gui.layer(kPopupLayer).currentView() == "View_EditorPopupConnect"
        ? popup
        : nullptr;
}

// Opens the connect popup with the panel's button, optionally switches its Direct IP key, reads
// its Network Interface row and leaves with Cancel.
QString popupNames(ZephraClientGUI& gui, bool switchDirectIP = false)
{
    QWidget* panel = EditorTest::viewOf(gui, "View_EditorConnect");
    if (panel == nullptr)
        return QStringLiteral("(no panel)");
    EditorTest::click(gui, panel->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonConnect")));
    if (!spinUntil([&] { return connectPopup(gui) != nullptr; }))
        return QStringLiteral("(no popup)");
    QWidget* popup = connectPopup(gui);
    if (switchDirectIP)
        EditorTest::click(gui, popup->findChild<UIWidgets::PAButton*>(QStringLiteral("Direct IP")));
    const auto* row = popup->findChild<UIWidgets::PALabel*>(QStringLiteral("LabelNetworkIFName"));
    const QString names = row != nullptr ? row->text() : QStringLiteral("(no row)");
    EditorTest::click(gui, popup->findChild<UIWidgets::PAButton*>(QStringLiteral("Cancel")));
    EXPECT_TRUE(spinUntil([&] { return gui.layer(kPopupLayer).currentView().isEmpty(); }));
    return names;
}

TEST(TheInterfaceIsOneChoice, TheSetupMenuAndTheConnectPopupNameTheSameInterfaceWhicheverChoseIt)
{
    InterfaceListSource previous = nullptr;
    EditorTest::withRunningEditor(
        [&](ZephraClientGUI& gui) {
            ASSERT_TRUE(EditorTest::screenSettled(gui));
            ZephraClientWindow& window = *gui.mainWindow();
            // At its start the editor took the first listed interface, one without a name: no entry is it.
            ASSERT_TRUE(spinUntil([&] { return gui.networkInterfaceName() == QLatin1String("zz9"); }));
            MenuOffer offer = networkMenu(window);
            EXPECT_EQ(offer.names, QStringList { QStringLiteral("lo") });
            EXPECT_EQ(offer.chosen, kNone);
            EXPECT_EQ(popupNames(gui), offer.chosen);

            // Chosen in the menu, shown in the popup.
            ASSERT_TRUE(chooseInMenu(window, QStringLiteral("lo")));
            ASSERT_TRUE(spinUntil([&] { return gui.networkInterfaceName() == QLatin1String("lo"); }));
            offer = networkMenu(window);
            EXPECT_EQ(offer.chosen, QStringLiteral("lo"));
            EXPECT_TRUE(offer.choosable);
            EXPECT_EQ(popupNames(gui), offer.chosen);

            // A typed address goes from the same adapter: the popup's Direct IP keeps naming it and
            // holds the menu's choice; switched back, the menu offers the choice again.
            const struct {
                bool directIP;
                bool choosable;
            } rows[] = { { true, false }, { false, true } };
            for (const auto& row : rows) {
                SCOPED_TRACE(row.directIP);
                EXPECT_EQ(popupNames(gui, true), QStringLiteral("lo"));
                offer = networkMenu(window);
                EXPECT_EQ(offer.names, QStringList { QStringLiteral("lo") });
                EXPECT_EQ(offer.chosen, QStringLiteral("lo"));
                EXPECT_EQ(offer.choosable, row.choosable);
            }
            ZephraEditorSetting::getInstance().directAddressMode = false;
        },
        [&] { previous = setInterfaceListSource(listInterfaces); });
    setInterfaceListSource(previous);
}

} // namespace

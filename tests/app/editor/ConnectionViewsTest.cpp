/*
 * Drives the editor's connection panel and its connect and disconnect popups through a real
 * controller with replaced surroundings. The fixture supplies the list of consoles, records the
 * message boxes and runs a recording thread as "Sync" that gathers the commands sent. States and
 * reasons go in as view notifications, user actions as clicks and key strokes, and the results are
 * read from the widgets and the records. A second fixture adds a bridge, so that the same states
 * arrive through the controller. The replacements must be in place before a popup opens, and
 * settings that outlive a test are reset by hand.
 */
#include "EditorTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PATableCell.h"
#include "ZephraCore/ZephraNetworkPorts.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/EditorConnectInputs.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "editor/View_EditorConnect.h"
#include "editor/View_EditorPopupConnect.h"
#include "editor/View_EditorPopupDisconnect.h"
#include "editor/Widget_EditorPopupConnectCell.h"
#include "editor/Widget_EditorProgressIndicator.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraGraphicsView.h"
#include "ossupport/NetworkInterfaces.h"

#include <QApplication>
#include <QAction>
#include <QGuiApplication>
#include <QClipboard>
#include <QTimer>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using ZEPHRA::View_EditorConnect;
using ZEPHRA::View_EditorPopupConnect;
using ZEPHRA::View_EditorPopupDisconnect;
using ConsoleGUITest::TestConsoleGUI;

namespace EditorTest {
namespace {

// Both popups are registered in this layer, so its current view tells which of them is shown, and
// an empty name tells that neither is.
const QString kPopupLayer = QStringLiteral("LayerEditorPopup");
const QString kPanelLayer = QStringLiteral("LayerEditorConnect");

// The editor's controller with a chosen adapter name and a record of the menu switches.
class TestConnectionGUI : public ZEPHRA::ZephraClientGUI {
public:
    // Notes the switch and then passes it on, so the menus of the main window really change and
    // the tests can check both the calls and the result.
    int32_t setMenuEnabled(bool enabled) override
    {
        menuSwitches.push_back(enabled);
        return ZephraClientGUI::setMenuEnabled(enabled);
    }
    QString getNetworkInterfaceName(const QString& systemName) const override
    {
        // One adapter has a readable name, with markup in it so that a label treating it as rich
        // text would show. Other system names give an empty string.
        return systemName == QStringLiteral("eth7") ? QStringLiteral("Wired <b>7</b>") : QString();
    }
    // Switches in the order they were made: a popup that opens and closes once leaves false, true.
    std::vector<bool> menuSwitches;
};

// Builds a list entry. The tests tell consoles apart by the last byte of the hardware address, so
// two devices in one list need different values for lastMac.
ZEPHRA::KSDPDeviceInfo device(const char* display, const char* address, uint8_t lastMac, const char* model, uint8_t flags = 0)
{
    ZEPHRA::KSDPDeviceInfo info;
    info.serviceType = "_kpax-tz";
    info.address = address;
    info.hardwareAddress[5] = lastMac;
    info.makerName = "Korvan";
    info.modelName = model;
    // The same for all devices on purpose of comparison: the name shown in a row and kept as the
    // connected device is the one in fourthText.
    info.deviceName = "unit";
    info.fourthText = display;
    // With 1 the popup refuses to connect, as the console is full; 0 and 2 let the attempt go out.
    info.flags = flags;
    return info;
}

// Reads the stored hardware address of the last console back from the model, one number per byte,
// so that a test can compare it with what Connect should have stored.
std::vector<int32_t> lastDeviceMac()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, nullptr,
        "Editor/Synchronize/LastDeviceMAC");
    // With wildcards at every level the one address stands for all the byte elements, and a single
    // getValues() returns them together.
    address.setAllWildcards();
    std::vector<KVariant> values;
    address.getValues(MMSFUNC::MMSAddress::kAccessValue, values);
    std::vector<int32_t> bytes;
    for (const KVariant& value : values)
        bytes.push_back(value.toInt());
    return bytes;
}

// Stores a hardware address of five zero bytes and the given last one, in the form device()
// builds. Zero gives the all-zero address, which the tests use as "nothing stored". It has to be
// called before the popup opens to have a say in the first selection.
void setLastDeviceMac(uint8_t last)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, nullptr,
        "Editor/Synchronize/LastDeviceMAC");
    address.setAllWildcards();
    // Six values, one for each byte of the address; the wildcard address takes them in one call.
    std::vector<KVariant> values(6, KVariant(static_cast<uint32_t>(0)));
    values[5] = KVariant(static_cast<uint32_t>(last));
    ASSERT_GE(address.setValues(values, 0), 0);
}

class ConnectionViewsTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Running under the name "Sync" makes this thread the receiver of the commands the views
        // send to that name.
        ASSERT_TRUE(m_sync.run("Sync"));
        // The sink takes the place of the message boxes, so a failure leaves an entry with its
        // text and format and no box waits for a click. The previous sink is kept for TearDown().
        m_previousSink = ZEPHRA::setConnectionMessageSink(
            [this](QWidget*, const QString& text, Qt::TextFormat format) { m_messages.push_back({ text, format }); });
        // The source copies m_devices at the time of the call, so a test can change the list and
        // call refreshConsoleList() to see the change. The returned m_listResult lets a test play
        // a failing listener.
        m_previousSource = View_EditorPopupConnect::setConsoleListSource(
            [this](std::vector<ZEPHRA::KSDPDeviceInfo>& devices) {
                devices = m_devices;
                return m_listResult;
            });
        // An address stored by an earlier test would otherwise decide which row is selected first.
        setLastDeviceMac(0);
    }
    void TearDown() override
    {
        // The sink and the list source capture this fixture, so they must be replaced before it is
        // destroyed; a later call would reach a dead object.
        ZEPHRA::setConnectionMessageSink(m_previousSink);
        View_EditorPopupConnect::setConsoleListSource(m_previousSource);
    }

    // Opens the view, lets pending events run and returns its instance as the wanted class. The
    // cast gives null when the view is of another class, so callers check the result. A failed
    // open is recorded without stopping, because ASSERT cannot be used in a function that returns
    // a value.
    template <class ViewClass>
    ViewClass* open(const char* viewName, const QVariantMap& properties = QVariantMap())
    {
        EXPECT_EQ(m_gui.doOpenView(QString::fromLatin1(viewName), properties), 0);
        spin(5);
        return qobject_cast<ViewClass*>(m_gui.holder(QString::fromLatin1(viewName))->instance());
    }
    // Hands properties to the panel as the controller would, without a bridge or a state change in
    // the system info.
    void notifyPanel(const QVariantMap& properties)
    {
        m_gui.notifyView(properties, kPanelLayer, QStringLiteral("View_EditorConnect"), false);
    }
    void notifyPopup(const QVariantMap& properties)
    {
        m_gui.notifyView(properties, kPopupLayer, QStringLiteral("View_EditorPopupConnect"), false);
    }
    QString popupShown() const { return m_gui.layer(kPopupLayer).currentView(); }
    // What the stand-in "Sync" received, once `expected` messages have come (it takes them on its
    // own task; a bound only a hang reaches) and a little longer, so that one too many shows.
    std::vector<std::string> syncReceived(size_t expected = 1)
    {
        // With expected 0 the condition holds at once, and the spin below is the whole wait; this
        // is how tests show that nothing was sent.
        TestConsoleGUI::spinUntil([this, expected] { return m_sync.received().size() >= expected; });
        spin(30);
        return m_sync.received();
    }
    // For tests that compare the texts and their order but not the format.
    std::vector<QString> messageTexts() const
    {
        std::vector<QString> texts;
        for (const auto& message : m_messages)
            texts.push_back(message.first);
        return texts;
    }
    // Clicks the centre of the widget. A null widget, as child() returns for an unknown name, is
    // reported here as a fatal failure of this helper; the calling test goes on.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // Finds a child by class and object name together; it is null when either does not match.
    template <class Child>
    static Child* child(QWidget* parent, const char* name)
    {
        return parent->findChild<Child*>(QString::fromLatin1(name));
    }

    // Declared before the controller and so destroyed after it: the receiver of the commands
    // outlives the views that send them.
    ConsoleGUITest::RecordingThread m_sync;
    TestConnectionGUI m_gui;
    // What the next reading of the list returns. Changing it does not touch an open table until
    // the list is refreshed.
    std::vector<ZEPHRA::KSDPDeviceInfo> m_devices;
    // Result of the list source: 0 is success, and a negative value makes the refresh fail.
    int32_t m_listResult = 0;
    // One entry per box in the order shown, with the format, since some texts are plain and others
    // carry line break markup.
    std::vector<std::pair<QString, Qt::TextFormat>> m_messages;
    ZEPHRA::ConnectionMessageSink m_previousSink;
    View_EditorPopupConnect::ConsoleListSource m_previousSource;
};

// Being kept matters to the rest of the tests: a view's instance survives the closing of its
// layer, so a popup pointer taken before a close can still be asked about its state afterwards.
TEST_F(ConnectionViewsTest, TheRegistryHoldsTheRealViewsKept)
{
    const struct {
        const char* view;
        const char* layer;
    } rows[] = { { "View_EditorConnect", "LayerEditorConnect" }, { "View_EditorPopupConnect", "LayerEditorPopup" },
        { "View_EditorPopupDisconnect", "LayerEditorPopup" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QString::fromLatin1(row.layer));
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(QString::fromLatin1(row.view), QVariantMap()), 0);
        ASSERT_NE(holder->instance(), nullptr);
        EXPECT_EQ(holder->instance()->objectName(), QString::fromLatin1(row.view));
    }
    EXPECT_NE(qobject_cast<View_EditorConnect*>(m_gui.holder(QStringLiteral("View_EditorConnect"))->instance()), nullptr);
}

// ---- Disconnect popup ---------------------------------------------------------------------------

TEST_F(ConnectionViewsTest, DisconnectPopupAsksByTheNameGiven)
{
    // Without a name the popup has no question at all. A name with markup has to appear letter by
    // letter, tags included.
    const struct {
        QVariantMap properties;
        const char* message;
    } rows[] = { { {}, "" }, { { { QStringLiteral("_MixerName"), QStringLiteral("----") } }, "Disconnect ----?" },
        { { { QStringLiteral("_MixerName"), QStringLiteral("<i>Stage</i>") } }, "Disconnect <i>Stage</i>?" } };
    for (const auto& row : rows) {
        // The view is kept, so the rows reuse one instance, and its text has to follow the
        // properties of the latest open.
        auto* popup = open<View_EditorPopupDisconnect>("View_EditorPopupDisconnect", row.properties);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->message(), QString::fromLatin1(row.message));
        ASSERT_EQ(m_gui.doCloseLayer(kPopupLayer, QString()), 0);
    }
}

// The order matters: the panel must know that the user asked for the disconnect before the link
// drops, or it would take the drop for a lost connection and open the connect popup.
TEST_F(ConnectionViewsTest, DisconnectTellsThePanelFirstThenSync)
{
    auto* panel = open<View_EditorConnect>("View_EditorConnect");
    ASSERT_NE(panel, nullptr);
    // State 6 comes first so that the later 0 is a real change; a panel already at 0 has no drop
    // to react to.
    notifyPanel({ { QStringLiteral("_EditorState"), 6 } });
    auto* popup = open<View_EditorPopupDisconnect>(
        "View_EditorPopupDisconnect", { { QStringLiteral("_MixerName"), QStringLiteral("Stage") } });
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(m_gui.mainWindow()->fileMenu()->isEnabled());
    QSignalSpy canceled(popup, &ZEPHRA::View_EditorAbstractPopup::canceled);
    click(child<UIWidgets::PAButton>(popup, "DisonnectButton"));
    // The recorder gives one string per message. Comparing the whole list also shows that no
    // second command was sent.
    EXPECT_EQ(syncReceived(), std::vector<std::string> { "0x00000000 CommandName=Disconnect" });
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_TRUE(popupShown().isEmpty());
    EXPECT_TRUE(m_gui.mainWindow()->fileMenu()->isEnabled());
    EXPECT_TRUE(m_gui.mainWindow()->setupMenu()->isEnabled());
    EXPECT_TRUE(m_gui.mainWindow()->helpMenu()->isEnabled());
    // Exactly one switch off at opening and one on at closing; a doubled call would show here even
    // though the menus look right.
    EXPECT_EQ(m_gui.menuSwitches, (std::vector<bool> { false, true }));

    // The drop that follows is the one the user asked for.
    notifyPanel({ { QStringLiteral("_EditorState"), 0 } });
    spin(5);
    EXPECT_TRUE(popupShown().isEmpty());
    // The next one is not.
    notifyPanel({ { QStringLiteral("_EditorState"), 6 } });
    // The note of the user's disconnect was used up by the first drop. This one came unasked, so
    // the panel offers the connect popup.
    notifyPanel({ { QStringLiteral("_EditorState"), 0 } });
    spin(5);
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect"));
}

TEST_F(ConnectionViewsTest, CancelSendsNothing)
{
    ASSERT_NE(open<View_EditorConnect>("View_EditorConnect"), nullptr);
    auto* popup = open<View_EditorPopupDisconnect>("View_EditorPopupDisconnect");
    ASSERT_NE(popup, nullptr);
    click(child<UIWidgets::PAButton>(popup, "Cancel"));
    EXPECT_TRUE(syncReceived(0).empty());
    EXPECT_TRUE(popupShown().isEmpty());
    // A link that comes up and then drops shows whether Cancel left a note behind: had it done so,
    // the panel would keep quiet and the last check would fail.
    notifyPanel({ { QStringLiteral("_EditorState"), 6 } });
    notifyPanel({ { QStringLiteral("_EditorState"), 0 } });
    spin(5);
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect")) << "no disconnect was noted";
}

TEST_F(ConnectionViewsTest, PopupsKeepTheirPanelCentredAndDimTheRest)
{
    auto* disconnect = open<View_EditorPopupDisconnect>("View_EditorPopupDisconnect");
    ASSERT_NE(disconnect, nullptr);
    ASSERT_NE(disconnect->panel(), nullptr);
    // The halves are rounded down: for 1001 by 700 the panel starts at 500 - 216 = 284 and 350 -
    // 105 = 245. The last size is one pixel larger than the panel both ways and puts it at 0, 1.
    for (const QSize size : { QSize(1280, 782), QSize(1001, 700), QSize(433, 212) }) {
        SCOPED_TRACE(size.width());
        disconnect->resize(size);
        EXPECT_EQ(disconnect->panel()->geometry(),
            QRect(size.width() / 2 - 216, size.height() / 2 - 105, 432, 211));
    }
    disconnect->resize(1280, 782);
    // The popup alone, over nothing: what it adds to the editor behind it.
    QImage image(disconnect->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Drawing the children alone leaves out the widget's own window background, so the pixels show
    // what the popup paints over the transparent image. Point 1, 1 lies outside the panel, which
    // starts at 424, 286 for this size.
    disconnect->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 0, 0, 192));
    ASSERT_EQ(m_gui.doCloseLayer(kPopupLayer, QString()), 0);

    auto* connect = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(connect, nullptr);
    connect->resize(1000, 700);
    // Here the panel is 586 by 550, so its corner lies at 207, 75 in a popup of 1000 by 700.
    EXPECT_EQ(connect->panel()->geometry(), QRect(500 - 293, 350 - 275, 586, 550));
}

// ---- Connection panel ---------------------------------------------------------------------------

TEST_F(ConnectionViewsTest, PanelFollowsTheStateOnceEach)
{
    // The controller knows the name from the start, yet the panel has to show dashes until state
    // 6; the checks at opening and at state 3 depend on this.
    m_gui.setConnectedDeviceName(QStringLiteral("Stage Left"));
    auto* panel = open<View_EditorConnect>("View_EditorConnect");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pos(), QPoint(4, 238));
    EXPECT_EQ(panel->size(), QSize(114, 232));
    EXPECT_EQ(panel->deviceName(), QStringLiteral("----"));

    notifyPanel({ { QStringLiteral("_EditorState"), 3 } });
    EXPECT_EQ(panel->deviceName(), QStringLiteral("----"));
    EXPECT_FALSE(panel->isRefreshing());
    // Still being set up: the button offers the disconnect popup without a name.
    click(child<UIWidgets::PAButton>(panel, "ButtonConnect"));
    spin(5);
    ASSERT_EQ(popupShown(), QStringLiteral("View_EditorPopupDisconnect"));
    auto* disconnect = qobject_cast<View_EditorPopupDisconnect*>(
        m_gui.holder(QStringLiteral("View_EditorPopupDisconnect"))->instance());
    EXPECT_EQ(disconnect->message(), QStringLiteral("Disconnect ----?"));
    ASSERT_EQ(m_gui.doCloseLayer(kPopupLayer, QString()), 0);

    notifyPanel({ { QStringLiteral("_EditorState"), 6 } });
    EXPECT_TRUE(panel->isRefreshing());
    EXPECT_EQ(panel->deviceName(), QStringLiteral("Stage Left"));
    // A reason reported with the drop: the connect popup shows it, the panel opens nothing.
    notifyPanel({ { QStringLiteral("_DisconnectedReason"), QStringLiteral("WrongPassword") } });
    // A drop from 6 to 0 would open the connect popup by itself. The reason sent just before it
    // holds that back.
    notifyPanel({ { QStringLiteral("_EditorState"), 0 } });
    spin(5);
    EXPECT_TRUE(popupShown().isEmpty());
    EXPECT_FALSE(panel->isRefreshing());
    // A repeated state changes nothing.
    notifyPanel({ { QStringLiteral("_EditorState"), 0 } });
    // Time for a popup to appear. If the repeated 0 counted as a fresh drop, now without a reason,
    // the connect popup could be open by the next line.
    spin(5);
    EXPECT_TRUE(popupShown().isEmpty());

    // State 0: the button offers the connect popup.
    click(child<UIWidgets::PAButton>(panel, "ButtonConnect"));
    spin(5);
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect"));
}

// The counters live in the model, not in the panel, so the test writes them there and then
// compares what the panel reads, adds up and shows. The status text is empty while both counters
// are zero, even in state 6.
TEST_F(ConnectionViewsTest, PanelShowsTheSyncCountersOnlyWhileSynchronised)
{
    auto* panel = open<View_EditorConnect>("View_EditorConnect");
    ASSERT_NE(panel, nullptr);
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress scenes(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, nullptr,
        "CommSession/DirSyncTo/SceneList/RequestedNum");
    MMSFUNC::MMSAddress libraries(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, nullptr,
        "CommSession/DirSyncFrom/LibraryList/InitSyncNum");
    // Writes one element of each counter, index 1 for the scenes and index 2 for the libraries.
    // The totals read later are then exactly these two numbers as long as the other elements are
    // zero.
    const auto setCounters = [&](uint32_t scene, uint32_t library) {
        ASSERT_GE(scenes.setIndex(2, 1), 0);
        ASSERT_GE(scenes.setValue(KVariant(scene), 0), 0);
        ASSERT_GE(libraries.setIndex(2, 2), 0);
        ASSERT_GE(libraries.setValue(KVariant(library), 0), 0);
    };
    // Starts from zero counters, so that the first state 6 is seen with nothing left to
    // synchronise.
    setCounters(0, 0);
    notifyPanel({ { QStringLiteral("_EditorState"), 6 } });
    EXPECT_TRUE(panel->statusText().isEmpty());
    EXPECT_TRUE(panel->counterText().isEmpty());

    setCounters(3, 40);
    int64_t sceneTotal = 0;
    int64_t libraryTotal = 0;
    panel->readSyncCounters(sceneTotal, libraryTotal);
    EXPECT_EQ(sceneTotal, 3);
    EXPECT_EQ(libraryTotal, 40);
    // The sum of both totals: 3 scenes and 40 libraries give 43.
    EXPECT_EQ(panel->counterText(), QStringLiteral("43"));
    EXPECT_EQ(panel->statusText(), QStringLiteral("Sync"));
    // The dots move on in the paint itself, so one drawing takes the text from "Sync" to "Sync."
    // without a timer.
    render(*panel);
    EXPECT_EQ(panel->statusText(), QStringLiteral("Sync.")) << "each paint moves the dots on";
    // Entering state 6 again starts from no dot.
    notifyPanel({ { QStringLiteral("_EditorState"), 5 } });
    EXPECT_TRUE(panel->counterText().isEmpty());
    // Both properties travel in one notification. The new entry into state 6 has to start the dots
    // again although the counters still stand at 3 and 40.
    notifyPanel({ { QStringLiteral("_Disconnect"), QStringLiteral("Disconnect") }, { QStringLiteral("_EditorState"), 6 } });
    EXPECT_EQ(panel->statusText(), QStringLiteral("Sync"));
    // The model keeps these values after the test, so they are put back to zero.
    setCounters(0, 0);
}

// ---- Connect popup ------------------------------------------------------------------------------

TEST_F(ConnectionViewsTest, ConsolesAreSortedByNameThenAddressBytesAndOtherModelsDisabled)
{
    // The order given here differs from the sorted one, and the entries sit on the edges of the
    // comparison: equal names, a name that is the start of another, a name beginning with a sign,
    // and a model that differs in case alone.
    m_devices = { device("Stage", "10.0.0.9", 1, "TZ8S"), device("Stage", "10.0.0.10", 2, "TZ8S"),
        device("FOH", "10.0.0.3", 3, "TZ8"), device("<b>Band</b>", "10.0.0.4", 4, "TZ8S"),
        device("Stag", "10.0.0.5", 5, "tz8s") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    const struct {
        const char* name;
        const char* address;
        bool enabled;
    } expected[] = { { "<b>Band</b>", "10.0.0.4", true }, { "FOH", "10.0.0.3", false },
        { "Stag", "10.0.0.5", false }, { "Stage", "10.0.0.10", true }, { "Stage", "10.0.0.9", true } };
    ASSERT_EQ(popup->table()->cellCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* cell = qobject_cast<ZEPHRA::Widget_EditorPopupConnectCell*>(popup->table()->cell(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->shownName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(cell->shownAddress(), QString::fromLatin1(expected[i].address));
        EXPECT_EQ(cell->isEnabled(), expected[i].enabled);
    }
    // Nothing stored: the first console of this model.
    EXPECT_EQ(popup->table()->selectedIndex(), 0);
    // A press on another model's row changes nothing.
    popup->cellPressed(1);
    EXPECT_EQ(popup->table()->selectedIndex(), 0);
    popup->cellPressed(4);
    EXPECT_EQ(popup->table()->selectedIndex(), 4);
    // The refresh keeps the user's choice by its hardware address.
    m_devices.push_back(device("Aaa", "10.0.0.1", 9, "TZ8S"));
    // "Aaa" sorts after "<b>Band</b>" and before "FOH", so it becomes row 1 and the chosen console
    // moves from row 4 to row 5. A selection kept by its index would now point to the other Stage.
    ASSERT_EQ(popup->refreshConsoleList(), 0);
    EXPECT_EQ(popup->table()->selectedIndex(), 5);
}

TEST_F(ConnectionViewsTest, AClickOnARowSelectsItADragDoesNot)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S"), device("Beta", "10.0.0.8", 8, "TZ8S"),
        device("Gamma", "10.0.0.9", 9, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->table()->selectedIndex(), 0);
    QWidget* second = popup->table()->cell(1);
    ASSERT_NE(second, nullptr);
    QTest::mousePress(second, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    // The move goes 15 pixels down with the left button held, between the press and the release,
    // so the row has to take the gesture for a scroll. The event names no button as its cause, as
    // Qt does for moves.
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 35), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &drag);
    QTest::mouseRelease(second, Qt::LeftButton, Qt::NoModifier, QPoint(50, 35));
    EXPECT_EQ(popup->table()->selectedIndex(), 0) << "a drag scrolls the list";
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    EXPECT_EQ(popup->table()->selectedIndex(), 1);
    // Held: the row is chosen before the release.
    QWidget* third = popup->table()->cell(2);
    QTest::mousePress(third, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    // A little longer than the hold time, without moving, so the row is chosen while the button is
    // still down.
    spin(ZEPHRA::Widget_EditorPopupConnectCell::kHoldMs + 100);
    EXPECT_EQ(popup->table()->selectedIndex(), 2);
    // Ends the press, so that no held button is left to the events that follow.
    QTest::mouseRelease(third, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
}

TEST_F(ConnectionViewsTest, OnlyOtherModelsSelectNothing)
{
    m_devices = { device("FOH", "10.0.0.3", 3, "TZ8") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    // A row that cannot be chosen is not selected as a fallback: -1 means no selection, and
    // Connect stays disabled with it.
    EXPECT_EQ(popup->table()->selectedIndex(), -1);
    EXPECT_FALSE(child<UIWidgets::PAButton>(popup, "Connect")->isEnabled());
    // A failing listener keeps the table.
    m_listResult = static_cast<int32_t>(0x80000000u);
    // The error of the list source comes back unchanged. The rows already shown stay, so a short
    // failure of the listener does not empty the list under the user.
    EXPECT_EQ(popup->refreshConsoleList(), static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(popup->table()->cellCount(), 1);
}

TEST_F(ConnectionViewsTest, ConnectSendsTheDigestAndStoresTheConsole)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S"), device("Beta", "10.0.0.8", 8, "TZ8S") };
    // Must be stored before the popup opens, because the first selection is made at opening.
    // Address 8 belongs to Beta, so row 1 is selected and not the first usable row.
    setLastDeviceMac(8);
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->table()->selectedIndex(), 1) << "preselected by the stored hardware address";
    EXPECT_TRUE(child<UIWidgets::PAButton>(popup, "Connect")->isEnabled());
    // Moves the choice away from the stored console. The address sent, the device name and the
    // newly stored bytes then have to be those of Alpha.
    popup->cellPressed(0);
    QLineEdit& password = popup->passwordBox()->lineEdit()->edit();
    QTest::keyClicks(&password, QStringLiteral("abcd1234"));
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_EQ(popup->passwordBox()->objectName(), QStringLiteral("Password"));
    EXPECT_EQ(popup->passwordBox()->geometry(), QRect(320, 273, 180, 48));
    EXPECT_FALSE(popup->passwordBox()->editMenuEnabled);
    // At most 8 letters or digits get in.
    QTest::keyClicks(&password, QStringLiteral("x-"));
    // The text is full with eight characters, so the letter x is turned away by the length, and
    // the dash would not be allowed anyway.
    EXPECT_EQ(popup->passwordBox()->text(), QStringLiteral("abcd1234"));
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    // The parameters stand in alphabetical order in the record. Password carries the digest and
    // not the text typed, and TargetIP is the address of the chosen row.
    EXPECT_EQ(syncReceived(),
        std::vector<std::string> { "0x00000000 Attempt=1 CommandName=Connect Direction=ServerToClient "
                                   "Password=4Z0c5q3QeEqZ9q+MSRVdww== TargetIP=10.0.0.7" });
    EXPECT_TRUE(popup->isConnecting());
    EXPECT_FALSE(popup->passwordBox()->isEnabled());
    EXPECT_EQ(m_gui.connectedDeviceName(), QStringLiteral("Alpha"));
    // Stored when Connect is pressed, not when the link is up: no state has been reported at this
    // point.
    EXPECT_EQ(lastDeviceMac(), (std::vector<int32_t> { 0, 0, 0, 0, 0, 7 }));
    EXPECT_EQ(m_console.text().find("abcd1234"), std::string::npos) << "the password is never logged";

    // Synchronised: the popup closes itself.
    notifyPopup({ { QStringLiteral("_EditorState"), 6 } });
    spin(5);
    EXPECT_TRUE(popupShown().isEmpty());
    EXPECT_TRUE(m_messages.empty());
}

// The editor is drawn inside a graphics view, so the click is sent to the view and has to find its
// way to the password box. The edit menu must open there and offer nothing that would put the
// password on the clipboard.
TEST_F(ConnectionViewsTest, ARightClickOnThePasswordOpensItsEditMenuWithoutCopy)
{
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    QLineEdit& password = popup->passwordBox()->lineEdit()->edit();
    password.setText(QStringLiteral("abcd1234"));
    // With text selected, an ordinary line edit would enable Cut and Copy; without a selection
    // their absence would prove nothing.
    password.setSelection(0, 4);
    // Paste is enabled when the clipboard holds text, so some is put there first.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    ZEPHRA::ZephraGraphicsView* view = m_gui.mainWindow()->graphicsView();
    // The position passes through two systems of coordinates: from the box to the editor window,
    // whose coordinates are those of the scene, and from the scene to the view, which may be
    // scaled.
    const QPoint scenePoint = password.mapTo(m_gui.mainWindow()->editorWindow(), password.rect().center());
    const QPoint viewPoint = view->mapFromScene(scenePoint);
    QMenu* shown = nullptr;
    QStringList enabled;
    // The menu holds the sendEvent() call below until it is closed. The timer fires inside the
    // menu's own event loop, notes the entries and closes it; without it the test would hang.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown == nullptr)
            return;
        EXPECT_EQ(shown->objectName(), QStringLiteral("qt_edit_menu"));
        EXPECT_EQ(shown->parentWidget(), view->parentWidget());
        for (const QAction* action : shown->actions()) {
            // Separators are no entries. The part of the text after the tab is the shortcut, which
            // is cut off before comparing.
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        shown->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewPoint, view->viewport()->mapToGlobal(viewPoint));
    QCoreApplication::sendEvent(view->viewport(), &event);
    // Null means that no menu was open when the timer fired. The pointer is just compared here and
    // not used, since the closed menu may be gone.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(enabled, QStringList({ "&Paste", "Delete", "Select All" })) << "never Cut or Copy of a password";
}

// An empty box sends an empty parameter rather than the digest of an empty text; the key itself
// stays in the command.
TEST_F(ConnectionViewsTest, AnEmptyPasswordIsSentEmpty)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    EXPECT_EQ(syncReceived(),
        std::vector<std::string> { "0x00000000 Attempt=1 CommandName=Connect Direction=ServerToClient Password= TargetIP=10.0.0.7" });
}

TEST_F(ConnectionViewsTest, AFullConsoleIsRefusedHere)
{
    // Two consoles of the right model that differ in their flags: 1 marks the full one, while 2
    // must not be mistaken for it.
    m_devices = { device("Full", "10.0.0.2", 2, "TZ8S", 1), device("Marked", "10.0.0.3", 3, "TZ8S", 2) };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->table()->selectedIndex(), 0);
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    // The refusal is decided in the popup itself: a message is shown, nothing goes to "Sync", and
    // the popup is not left in its connecting state.
    EXPECT_TRUE(syncReceived(0).empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first,
        QStringLiteral("Connection Refused.<br>The selected mixer has already reached the maximum number of connected "
                       "devices."));
    EXPECT_FALSE(popup->isConnecting());
    // Another flag value connects.
    popup->cellPressed(1);
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    EXPECT_EQ(syncReceived().size(), 1u);
}

// One box per failure: the attempt's end after its reason adds none; a later end says it failed.
TEST_F(ConnectionViewsTest, FailuresAndReasonsAreShownInOrder)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    ASSERT_TRUE(popup->isConnecting());
    // A state on the way up is no failure, so it brings no box.
    notifyPopup({ { QStringLiteral("_EditorState"), 2 } });
    EXPECT_TRUE(m_messages.empty());
    notifyPopup({ { QStringLiteral("_DisconnectedReason"), QStringLiteral("WrongPassword") } });
    notifyPopup({ { QStringLiteral("_EditorState"), 0 } });
    notifyPopup({ { QStringLiteral("_DisconnectedReason"), QStringLiteral("OtherEditorConnected") } });
    // This reason adds no box of its own: after two reasons with a text, one end and this one, the
    // count is still two.
    notifyPopup({ { QStringLiteral("_DisconnectedReason"), QStringLiteral("Timeout") } });
    EXPECT_FALSE(popup->isConnecting());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], std::make_pair(QStringLiteral("Wrong Password!"), Qt::PlainText));
    EXPECT_TRUE(m_messages[1].first.startsWith(QStringLiteral("Connection Refused.<br>")));
    // The end after the second reason adds no box; an end with no reason before it says so.
    notifyPopup({ { QStringLiteral("_EditorState"), 0 } });
    // The second 0 in a row has no reason before it any more, so it brings "Connection Failed!" as
    // the third box.
    notifyPopup({ { QStringLiteral("_EditorState"), 0 } });
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[2], std::make_pair(QStringLiteral("Connection Failed!"), Qt::PlainText));
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect"));
}

TEST_F(ConnectionViewsTest, CancelWhileConnectingEndsTheAttempt)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    ASSERT_TRUE(popup->isConnecting());
    // The indicator does not start with the attempt, so a quick connection passes without it; the
    // next line waits for it to appear.
    EXPECT_FALSE(popup->busyIndicator()->isRunning());
    EXPECT_TRUE(TestConsoleGUI::spinUntil([popup] { return popup->busyIndicator()->isRunning(); })) << "busy after a second";
    QSignalSpy canceled(popup, &ZEPHRA::View_EditorAbstractPopup::canceled);
    // Disabled while connecting, but the button is pressed by the program.
    popup->releaseButton(child<UIWidgets::PAButton>(popup, "Cancel"));
    // Two commands are awaited: the Connect of the click and the Disconnect that takes it back.
    const std::vector<std::string> received = syncReceived(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "0x00000000 CommandName=Disconnect");
    EXPECT_EQ(canceled.count(), 1);
    EXPECT_TRUE(popupShown().isEmpty());
    // The popup is closed by now but kept, so it can still be asked. Its state must be clean for
    // the next opening, with the indicator stopped as well.
    EXPECT_FALSE(popup->isConnecting());
    EXPECT_FALSE(popup->busyIndicator()->isRunning());
}

TEST_F(ConnectionViewsTest, DirectAddressConnectsToTheTypedAddress)
{
    // The address box is filled from this shared setting, which an earlier test may have changed,
    // so it is set before the popup opens.
    ZEPHRA::ZephraEditorSetting::getInstance().lastDirectIPAddress = QStringLiteral("0.0.0.0");
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isDirectIP());
    EXPECT_TRUE(popup->isListRefreshing());
    click(child<UIWidgets::PAButton>(popup, "Direct IP"));
    ASSERT_TRUE(popup->isDirectIP());
    EXPECT_TRUE(ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode) << "locks the Network Interface menu";
    EXPECT_FALSE(popup->isListRefreshing());
    EXPECT_TRUE(popup->addressBox()->isVisible());
    EXPECT_FALSE(popup->table()->isVisible());
    EXPECT_EQ(popup->addressBox()->text(), QStringLiteral("0.0.0.0"));
    EXPECT_FALSE(child<UIWidgets::PAButton>(popup, "Connect")->isEnabled()) << "no console is found at 0.0.0.0";

    EXPECT_EQ(popup->addressBox()->geometry(), QRect(250, 170, 250, 48));
    EXPECT_FALSE(popup->addressBox()->octets().at(0)->edit().hasSelectedText());
    const struct {
        const char* text;
        int emptied;
        bool complete;
        bool usable;
    } addresses[] = { { "192.168.0.10", -1, true, true }, { "192.168.0.10", 3, false, false },
        { "223.255.255.254", -1, true, true }, { "255.255.255.255", -1, true, false }, { "224.0.0.1", -1, true, false },
        { "0.0.0.0", -1, true, false }, { "0.1.2.3", -1, true, false }, { "1.2.3", 0, false, false } };
    for (const auto& row : addresses) {
        SCOPED_TRACE(row.text);
        popup->addressBox()->setText(QString::fromLatin1(row.text));
        // The octet is emptied after the whole text is set, since setting the text would fill it
        // again.
        if (row.emptied >= 0)
            popup->addressBox()->octets().at(row.emptied)->setText(QString());
        EXPECT_EQ(popup->addressBox()->isComplete(), row.complete);
        EXPECT_EQ(child<UIWidgets::PAButton>(popup, "Connect")->isEnabled(), row.usable);
    }
    click(popup->addressBox()->clearButton());
    // What is not part of a dotted address does not get in; "." moves to the next octet.
    for (const QChar typed : QStringLiteral("1x2.3.4.256")) {
        // The focus is asked again for each key, because a dot moves it to the next octet.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, typed.toLatin1());
    }
    // The x is dropped, so 1 and 2 make 12. In the last octet the 6 is refused, because 256 is
    // above 255, and 25 remains.
    EXPECT_EQ(popup->addressBox()->text(), QStringLiteral("12.3.4.25"));

    popup->addressBox()->setText(QStringLiteral("10.1.2.3"));
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    EXPECT_EQ(syncReceived(),
        std::vector<std::string> { "0x00000000 Attempt=1 CommandName=Connect Direction=ServerToClient Password= TargetIP=10.1.2.3" });
    // There is no list entry to take a name from, so the typed address serves as the device name.
    EXPECT_EQ(m_gui.connectedDeviceName(), QStringLiteral("10.1.2.3"));
    click(child<UIWidgets::PAButton>(popup, "Direct IP"));
    // The setting is shared by the whole program and would lock the Network Interface menu for
    // later tests.
    ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode = false;
}

// The machine's interfaces replaced for as long as it lives.
class ListedInterfaces {
public:
    // Keeps the source that was in place, so that the destructor can put it back even when a test
    // ends early on a failed ASSERT.
    explicit ListedInterfaces(ZEPHRA::InterfaceListSource source)
        : m_previous(ZEPHRA::setInterfaceListSource(source))
    {
    }
    ~ListedInterfaces() { ZEPHRA::setInterfaceListSource(m_previous); }
    // Changes the source while the object lives. m_previous is left alone, so the end still
    // restores the original one.
    void list(ZEPHRA::InterfaceListSource source) { ZEPHRA::setInterfaceListSource(source); }

private:
    ZEPHRA::InterfaceListSource m_previous;
};

// A machine with one adapter, eth7, the one TestConnectionGUI has a readable name for.
int32_t listSeventhAdapter(std::vector<OSSUPPORT::InterfaceName>* list)
{
    list->push_back({ "eth7", "eth7" });
    return 0;
}

// Succeeds without adding anything, which is different from a failure to list: the machine simply
// has no adapter.
int32_t listNoAdapter(std::vector<OSSUPPORT::InterfaceName>*)
{
    return 0;
}

TEST_F(ConnectionViewsTest, TheInterfaceLabelNamesTheChosenAdapter)
{
    // Replaced before the popup opens, so that its label is not filled from the adapters of the
    // machine the test runs on.
    ListedInterfaces machine(listSeventhAdapter);
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    auto* label = child<UIWidgets::PALabel>(popup, "LabelNetworkIFName");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("----"));
    // The choice alone does not reach the label here; the update on the next line does it.
    m_gui.setNetworkInterfaceName(QStringLiteral("eth7"));
    popup->updateNetworkInterfaceLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Wired <b>7</b>"));
    // A typed address goes from the same adapter's address: the row still names it.
    click(child<UIWidgets::PAButton>(popup, "Direct IP"));
    EXPECT_EQ(label->text(), QStringLiteral("Wired <b>7</b>"));
    click(child<UIWidgets::PAButton>(popup, "Direct IP"));
    EXPECT_EQ(label->text(), QStringLiteral("Wired <b>7</b>"));
    // An adapter the machine no longer lists is no choice, as in the Setup menu.
    machine.list(listNoAdapter);
    // The controller still holds eth7 as its choice; what changed is the list, and the label has
    // to fall back to dashes because of it.
    popup->updateNetworkInterfaceLabel();
    EXPECT_EQ(label->text(), QStringLiteral("----"));
    ZEPHRA::ZephraEditorSetting::getInstance().directAddressMode = false;
}

// ---- With the controller running: the bridge's "EditorState" and the model bound -------------

const SystemInfoDeclaration kLinkState[] = {
    { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    { "EditorState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "6", "0" },
};

// Adds a system thread and the bridge to the fixture, so that states take the controller's own
// path: from the system info through onChangeSystemInfo() to both views, instead of being handed
// to one view by the test.
class LinkedConnectionViewsTest : public ConnectionViewsTest {
protected:
    void SetUp() override
    {
        // The base comes first, so that the sink and the console list are replaced before the
        // controller is attached.
        ConnectionViewsTest::SetUp();
        ASSERT_EQ(m_system.initialize("EditorLink", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()),
            0);
        ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
        // The bridge must know the items before setInfo() can change them. The count has to follow
        // the size of kLinkState.
        ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(kLinkState, 2), 0);
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_system.getLogger()), 0);
        // An interface counts as chosen: the running model's interface poll would otherwise pick
        // one a second after the start and send its "Disconnect" among what these cases record.
        m_gui.setNetworkInterfaceName(QStringLiteral("eth0"));
        setInfo("MMSState", 1);
        setDirection(0);
    }
    // Changes one item as the bridge would and tells the controller by hand. The spin lets the
    // notification reach the views before the caller checks them.
    void setInfo(const char* name, int32_t value)
    {
        TMS::SystemInfoLocalData changes;
        changes.set(name, 0, KVariant(value));
        ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
        m_gui.onChangeSystemInfo();
        spin(5);
    }
    // Sets the direction in the model before each case, since the popup's direction buttons change
    // it there.
    void setDirection(int32_t value)
    {
        ASSERT_GE(m_gui.setParameterValue(QStringLiteral("/StaticSetup/Editor:0/Synchronize:0/Direction:0"),
                      KVariant(static_cast<int8_t>(value))),
            0);
    }

    ConsoleGUITest::RecordingThread m_system;
    ZEPHRA::ZephraGUIBridgeThread m_bridge;
};

TEST_F(LinkedConnectionViewsTest, TheControllerPassesStatesAndReasonsToBothViews)
{
    auto* panel = open<View_EditorConnect>("View_EditorConnect");
    ASSERT_NE(panel, nullptr);
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    setInfo("EditorState", 2);
    EXPECT_EQ(panel->editorState(), 2u);
    EXPECT_TRUE(m_messages.empty());

    // The reason arrives as a message and the state as system info, so two separate paths meet in
    // the views. The message goes in first, which lets the end of the attempt find the reason
    // already noted.
    TMS::AbstractMessage disconnected;
    ASSERT_EQ(disconnected.prepare(TMS::AbstractMessage::KIND_USER, 0), 0);
    ASSERT_EQ(disconnected.setStringParameter("CommandName", "Disconnected"), 0);
    ASSERT_EQ(disconnected.setStringParameter("Reason", "WrongPassword"), 0);
    m_gui.onReceiveMessage(disconnected);
    spin(5);
    setInfo("EditorState", 0);
    EXPECT_EQ(panel->editorState(), 0u);
    // One failure, one box: the reason.
    EXPECT_EQ(messageTexts(), std::vector<QString> { QStringLiteral("Wrong Password!") });
    // The reason was noted: the popup stays the one the user has open, nothing is opened twice.
    EXPECT_EQ(popupShown(), QStringLiteral("View_EditorPopupConnect"));

    // The popup has stayed open through the failure, and the same instance has to close once state
    // 6 comes by the controller's path.
    setInfo("EditorState", 6);
    EXPECT_EQ(panel->editorState(), 6u);
    EXPECT_TRUE(popupShown().isEmpty()) << "synchronised: the connect popup closes itself";
}

// The popup's buttons write the direction into the model, and Connect reads it from there. Both
// directions are tried in one test, so a fixed value in the command could not pass.
TEST_F(LinkedConnectionViewsTest, TheDirectionComesFromTheModel)
{
    m_devices = { device("Alpha", "10.0.0.7", 7, "TZ8S") };
    auto* popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    ASSERT_NE(popup, nullptr);
    click(child<UIWidgets::PAButton>(popup, "Button_PC_Console"));
    // Lets the controller pass the changed model value on before Connect is pressed.
    m_gui.onFacadeDataChanged();
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    click(child<UIWidgets::PAButton>(popup, "Cancel"));
    spin(5);
    popup = open<View_EditorPopupConnect>("View_EditorPopupConnect");
    click(child<UIWidgets::PAButton>(popup, "Button_Console_PC"));
    click(child<UIWidgets::PAButton>(popup, "Connect"));
    // Three commands are awaited: the first Connect, the Disconnect caused by Cancel, and the
    // second Connect with the other direction.
    const std::vector<std::string> received = syncReceived(3);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_NE(received[0].find("Direction=ClientToServer"), std::string::npos) << received[0];
    EXPECT_EQ(received[1], "0x00000000 CommandName=Disconnect");
    EXPECT_NE(received[2].find("Direction=ServerToClient"), std::string::npos) << received[2];
}

} // namespace
} // namespace EditorTest

/*
 * Drives the output patch, input patch, OMNI OUT and custom fader bank screens through presses,
 * menu entries and changes in the model, and checks what they write, show and ask for.
 * ChPatchFixture builds one view on a ChPatchGUI, which holds real parameter values but merely
 * records requests to open or close views. A test writes its starting values, opens the view, acts
 * on it and then calls settle() to pass model changes on. Patches that would replace another
 * source show up as recorded confirmation requests, with the old value still in the model.
 */
#include "ConsoleGUITestSupport.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "ModelFramework/IModelData.h"
#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/view_SettingPatchInput.h"
#include "ZephraGUI/Setting/view_SettingFaderBank.h"
#include "ZephraGUI/Setting/view_SettingOmniOut.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Setting/view_SettingPatchOutput.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPortPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::PatchValue;
    using ZEPHRA::View_SettingFaderBank;
    using ZEPHRA::View_SettingOmniOut;
    using ZEPHRA::View_SettingPatchInput;
    using ZEPHRA::View_SettingPatchOutput;
    using ZEPHRA::Widget_PatchPlate;
    using ZEPHRA::Widget_PortPlate;
    using ZEPHRA::ZephraChInfo;
    using ZEPHRA::ZephraPortInfo;

    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    // With 1, replacing an existing source asks first; with 0 it is written at once.
    const char* const kConfirmPatch = "/ConsoleSetup/Preference:0/Confirmation:0/Patch:0";
    const QRect kServiceRect(0, 46, 800, 434);

    // Records what the screen asks to open or close instead of doing it.
    class ChPatchGUI : public TestConsoleGUI {
    public:
        // Returning 0 reports success though nothing opens. The view under test stays in place
        // after it has handed over to another screen, and its later requests can still be
        // observed.
        int32_t openView(const QString& viewName, const QVariantMap& properties, bool) override
        {
            requests.push_back({ viewName, properties });
            return 0;
        }
        // The entry joins layer and view, as in LayerService/View_SettingPatchOutput, so one
        // string comparison checks both.
        int32_t closeView(const QString& layerName, const QString& viewName, bool) override
        {
            closed.push_back(layerName + QLatin1Char('/') + viewName);
            return 0;
        }
        struct Request {
            QString viewName;
            QVariantMap properties;
        };
        std::vector<Request> requests;
        std::vector<QString> closed;
    };

    // Numbers count from zero: id(kMix, 2) is the channel that the messages call MIX 3.
    uint32_t id(int32_t kind, int32_t number)
    {
        return ZephraChInfo(kind, number).toId();
    }

    // The port supplies its own address and the source path is appended. Numbers count from zero
    // here as well, so OMNI 1 is number 0.
    std::string portPatch(int32_t kind, int32_t number)
    {
        return ZephraPortInfo(kind, 0, number).getName(ZephraPortInfo::kNameAddress) + "/Patch:0/Source:0";
    }

    // Holds the setup shared by the four screens, with the screen class as parameter. A view
    // exists from the first open() until it is reset, and further calls reopen the same object.
    template <class View> class ChPatchFixture : public ConsoleGUIFixture {
    protected:
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            // The editor installs the console's name plate; the screens build theirs through it.
            ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            // Bank and confirmation are written for each test because some tests change them and
            // leave them so, such as the one that turns the confirmation off.
            write(kBank, KVariant(int32_t { 0 }));
            write(kConfirmPatch, KVariant(int8_t { 1 }));
        }
        void TearDown() override
        {
            // The view goes first, while the info and the model collections it was given still
            // exist. The mixer type lives in a singleton that some tests switch to 5, so it is put
            // back to 6 for the next one.
            m_view.reset();
            ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        }
        void write(const std::string& path, const KVariant& value)
        {
            // Zero and positive results count as success. A failure ends this helper but not the
            // test that called it.
            ASSERT_GE(m_gui.setParameterValue(QString::fromStdString(path), value), 0) << path;
        }
        // The result is signed, so tests cast it to uint32_t before comparing it with a channel or
        // patch id.
        int32_t read(const std::string& path) const
        {
            return m_gui.getParameterValue(QString::fromStdString(path)).getInteger();
        }
        View& open(const QVariantMap& properties = QVariantMap())
        {
            if (m_view == nullptr) {
                // The class name carries its namespace, and adding 8 skips the characters of
                // ZEPHRA:: to leave the plain view name. The info is stored in the fixture because
                // the view keeps being used after this call.
                m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", View::staticMetaObject.className() + 8);
                m_view = std::make_unique<View>(m_info.get(), m_gui.course(1).window());
                m_view->setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            }
            EXPECT_EQ(m_view->open(kServiceRect, properties), 0);
            // Requests made during the opening are dropped, so lastRequest() finds what the test
            // itself caused. The list of closed views is left alone.
            m_gui.requests.clear();
            return *m_view;
        }
        // Lets the model tell the screen of the writes made so far.
        bool settle(const std::function<bool()>& condition)
        {
            // Changes are announced once, then the loop runs until the condition holds or the
            // limit is reached. A condition that returns false uses up the whole limit, which
            // gives an unwanted write or request time to appear before a test checks that there
            // was none.
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            return TestConsoleGUI::spinUntil(condition, 3000);
        }
        // The null check covers plates and buttons that come from a lookup by name or channel and
        // may not exist.
        static void release(UIWidgets::PAButton* button)
        {
            ASSERT_NE(button, nullptr);
            button->pressExternal();
            button->releaseExternal();
        }
        // Searches from the newest request back, since several confirmations share one view name.
        // The pointer leads into the vector and is no longer valid once another request is added
        // or the list is cleared, so tests fetch it again after each action.
        const ChPatchGUI::Request* lastRequest(const char* view) const
        {
            for (auto it = m_gui.requests.rbegin(); it != m_gui.requests.rend(); ++it) {
                if (it->viewName == QLatin1String(view))
                    return &*it;
            }
            return nullptr;
        }

        // The thread and logger come before the GUI that receives their addresses. The view comes
        // last and is therefore destroyed first, before its info and the GUI.
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        ChPatchGUI m_gui;
        std::unique_ptr<UIWidgets::ViewInfo> m_info;
        std::unique_ptr<View> m_view;
    };

    class PatchOutputTest : public ChPatchFixture<View_SettingPatchOutput> {
    protected:
        void SetUp() override
        {
            // Clears 8 OMNI, 18 USB, 16 DANTE and 2 recorder ports. That makes 44, the same number
            // the screen lists as its ports, so no port is left with an earlier source.
            ChPatchFixture::SetUp();
            // Nothing fed by MIX 3 but what a test patches.
            for (int32_t n = 0; n < 8; ++n)
                write(portPatch(ZephraPortInfo::kOmniOutput, n), KVariant(0u));
            for (int32_t n = 0; n < 18; ++n)
                write(portPatch(ZephraPortInfo::kUSBOutput, n), KVariant(0u));
            for (int32_t n = 0; n < 16; ++n)
                write(portPatch(ZephraPortInfo::kDanteOutput, n), KVariant(0u));
            for (int32_t n = 0; n < 2; ++n)
                write(portPatch(ZephraPortInfo::kRecorderInput, n), KVariant(0u));
        }
        // Feeds four ports, OMNI 1, USB 4, DANTE 2 and REC L, which is one more than the side
        // plates show. The tests use this to check which one is left out.
        void patchMix3()
        {
            for (const auto& port : { std::make_pair(ZephraPortInfo::kOmniOutput, 0),
                     std::make_pair(ZephraPortInfo::kUSBOutput, 3), std::make_pair(ZephraPortInfo::kDanteOutput, 1),
                     std::make_pair(ZephraPortInfo::kRecorderInput, 0) })
                write(portPatch(port.first, port.second), KVariant(mix3));
        }
        std::vector<std::string> sideLabels()
        {
            std::vector<std::string> labels;
            for (int32_t i = 0; i < View_SettingPatchOutput::kSidePlates; ++i) {
                Widget_PortPlate* plate = m_view->sidePlate(i);
                // isVisibleTo() asks whether the plate would show if the view did, so the result
                // does not depend on the window being on screen. Plates that were not built or are
                // hidden add no label.
                if (plate != nullptr && plate->isVisibleTo(m_view.get()))
                    labels.push_back(plate->portInfo().getName(ZephraPortInfo::kNameLabel));
            }
            return labels;
        }
        // The last argument counts from zero, so 2 means MIX 3.
        const uint32_t mix3 = PatchValue(0, PatchValue::kMix, 0, 0, 2).toId();
    };

    TEST_F(PatchOutputTest, ThePortListFollowsTheMixerTypeAndTheSidePlatesItsOrder)
    {
        patchMix3();
        View_SettingPatchOutput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kMix, 2) } });
        ASSERT_EQ(view.ports().size(), 44u);
        EXPECT_EQ(view.ports().at(8).getKind(), ZephraPortInfo::kDanteOutput);
        EXPECT_EQ(view.patchValue(), mix3);
        // Four ports are fed but three labels fit. On this mixer type the order is OMNI, DANTE,
        // USB and then the recorder, so REC L drops out and the label for further ports appears.
        EXPECT_EQ(sideLabels(), (std::vector<std::string> { "OMNI 1", "DANTE 2", "USB 4" }));
        EXPECT_TRUE(view.moreLabel()->isVisibleTo(&view));
        EXPECT_TRUE(view.sidePlate(1)->isEnabled());
        ASSERT_NE(view.sidePlate(0)->modelData(0), nullptr);
        EXPECT_EQ(std::string(view.sidePlate(0)->modelData(0)->getPath(nullptr)), portPatch(ZephraPortInfo::kOmniOutput, 0));
        EXPECT_EQ(view.portGrid()->plates().at(0)->tag(), 100);
        EXPECT_TRUE(view.portGrid()->plates().at(0)->isOn());
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("OUTPUT CH PATCH"));

        // open() would reuse the existing view, so it is destroyed before the type changes and a
        // new one is built. The reference named view must not be used after this.
        m_view.reset();
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5), 0);
        View_SettingPatchOutput& standard = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kMix, 2) } });
        EXPECT_EQ(standard.ports().at(8).getKind(), ZephraPortInfo::kUSBOutput);
        EXPECT_EQ(standard.ports().back().getKind(), ZephraPortInfo::kDanteOutput);
        // On type 5 the DANTE ports move to the end of the list, so DANTE 2 is now the one left
        // out and REC L takes the third plate.
        EXPECT_EQ(sideLabels(), (std::vector<std::string> { "OMNI 1", "USB 4", "REC L" }));
        EXPECT_TRUE(standard.moreLabel()->isVisibleTo(&standard));

        // DANTE 2 alone: struck out and disabled on this type.
        write(portPatch(ZephraPortInfo::kOmniOutput, 0), KVariant(0u));
        write(portPatch(ZephraPortInfo::kUSBOutput, 3), KVariant(0u));
        write(portPatch(ZephraPortInfo::kRecorderInput, 0), KVariant(0u));
        // Refreshing directly reads the new sources at once, without waiting for the model to
        // announce them.
        standard.refresh();
        EXPECT_EQ(sideLabels(), (std::vector<std::string> { "DANTE 2" }));
        EXPECT_FALSE(standard.sidePlate(0)->isEnabled());
        EXPECT_TRUE(standard.sidePlate(0)->strikeOut());
        EXPECT_FALSE(standard.moreLabel()->isVisibleTo(&standard));

        write(portPatch(ZephraPortInfo::kDanteOutput, 1), KVariant(0u));
        standard.refresh();
        // With no port fed the first plate stays visible and shows no port, so the side keeps one
        // plate instead of going blank.
        EXPECT_EQ(sideLabels().size(), 1u) << "only the empty first plate";
        EXPECT_EQ(standard.sidePlate(0)->portInfo().getKind(), ZephraPortInfo::kNone);
        EXPECT_FALSE(standard.moreLabel()->isVisibleTo(&standard));
    }

    TEST_F(PatchOutputTest, TheSelectedChannelIsSteppedHandedOverOrIgnored)
    {
        // Opening on an input channel steps on to the first output-side channel.
        View_SettingPatchOutput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kInput, 4) } });
        EXPECT_TRUE(view.channel().isOutputSide());
        // A channel of the wrong side that comes with the opening is replaced, and the replacement
        // is written back as the selected channel.
        EXPECT_EQ(static_cast<uint32_t>(read(kSelected)), view.channel().toId());

        write(kSelected, KVariant(id(ZephraChInfo::kInput, 4)));
        // The same input channel selected while the screen is open is not stepped over. The screen
        // asks for the input patch view and passes the channel on.
        ASSERT_TRUE(settle([&] { return lastRequest("View_SettingPatchInput") != nullptr; }));
        const auto* handOver = lastRequest("View_SettingPatchInput");
        EXPECT_EQ(handOver->properties.value(QStringLiteral("_SelectedChannel")).toUInt(), id(ZephraChInfo::kInput, 4));
        EXPECT_EQ(handOver->properties.value(QStringLiteral("_RightButton")).toString(), QStringLiteral("View_SelChInput"));

        // MATRIX 2 goes on to MIX 1: effect buses and input kinds are stepped over.
        write(kSelected, KVariant(id(ZephraChInfo::kMatrix, 1)));
        ASSERT_TRUE(settle([&] { return view.channel() == ZephraChInfo(ZephraChInfo::kMatrix, 1); }));
        release(view.findChild<UIWidgets::PAButton*>(QStringLiteral("ChInc")));
        EXPECT_TRUE(settle([&] { return static_cast<uint32_t>(read(kSelected)) == id(ZephraChInfo::kMix, 0); }));
        // Waits until the screen shows MIX 1 before pressing ChDec, so that the step back starts
        // there and ends on MATRIX 2.
        EXPECT_TRUE(settle([&] { return view.centerPlate()->chInfo() == ZephraChInfo(ZephraChInfo::kMix, 0); }));
        release(view.findChild<UIWidgets::PAButton*>(QStringLiteral("ChDec")));
        EXPECT_TRUE(settle([&] { return static_cast<uint32_t>(read(kSelected)) == id(ZephraChInfo::kMatrix, 1); }));

        // The remote fader bank: selections are ignored, choosing it closes the screen.
        write(kBank, KVariant(int32_t { 6 }));
        ASSERT_TRUE(settle([&] { return !m_gui.closed.empty(); }));
        EXPECT_EQ(m_gui.closed.back(), QStringLiteral("LayerService/View_SettingPatchOutput"));
        // An earlier request for the input screen is still in the list and would be found again.
        // The view still exists, because closing was merely recorded, and could react to the
        // selection written next.
        m_gui.requests.clear();
        write(kSelected, KVariant(id(ZephraChInfo::kInput, 2)));
        settle([] { return false; });
        EXPECT_EQ(lastRequest("View_SettingPatchInput"), nullptr);
    }

    TEST_F(PatchOutputTest, GridPressesAreConfirmedRefusedOrWritten)
    {
        // Gives OMNI 2 a different source, MIX 1, before the screen opens. OMNI 1 stays empty, so
        // the first two grid plates cover both cases.
        write(portPatch(ZephraPortInfo::kOmniOutput, 1), KVariant(PatchValue(0, PatchValue::kMix, 0, 0, 0).toId()));
        View_SettingPatchOutput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kMix, 2) } });
        const auto& plates = view.portGrid()->plates();

        // A port with no source is patched at once.
        release(plates.at(0));
        EXPECT_TRUE(settle([&] { return static_cast<uint32_t>(read(portPatch(ZephraPortInfo::kOmniOutput, 0))) == mix3; }));
        EXPECT_TRUE(settle([&] { return view.sidePlate(0)->portInfo().getKind() == ZephraPortInfo::kOmniOutput; }));

        // A lit plate never writes its off-value.
        ASSERT_TRUE(settle([&] { return plates.at(0)->isOn(); }));
        // The plate learns from the model that it is lit, so the test waits for that before
        // pressing. An earlier press would merely repeat the first patch.
        release(plates.at(0));
        settle([] { return false; });
        EXPECT_EQ(static_cast<uint32_t>(read(portPatch(ZephraPortInfo::kOmniOutput, 0))), mix3);
        release(view.sidePlate(0));
        settle([] { return false; });
        EXPECT_EQ(static_cast<uint32_t>(read(portPatch(ZephraPortInfo::kOmniOutput, 0))), mix3);

        // A port fed by another source asks first, naming that source, then the port.
        release(plates.at(1));
        const auto* confirm = lastRequest("View_ConfirmChangePatchSelect");
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeAddr"));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Change Output Patch"));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_MMSAddress")).toString(),
            QString::fromStdString(portPatch(ZephraPortInfo::kOmniOutput, 1)));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_SetValue")).toUInt(), mix3);
        // Start and end of the message are compared, leaving the name of the present source
        // between them open.
        EXPECT_TRUE(confirm->properties.value(QStringLiteral("_Message")).toString().startsWith(
            QStringLiteral("Change Output Patch?\n[")));
        EXPECT_TRUE(confirm->properties.value(QStringLiteral("_Message")).toString().endsWith(
            QStringLiteral("Already Patched to [OMNI 2].")));
        settle([] { return false; });
        // While the question is open the port keeps MIX 1. The value in the request is for the
        // confirmation to write.
        EXPECT_EQ(static_cast<uint32_t>(read(portPatch(ZephraPortInfo::kOmniOutput, 1))),
            PatchValue(0, PatchValue::kMix, 0, 0, 0).toId());

        // The preference off: written at once.
        write(kConfirmPatch, KVariant(int8_t { 0 }));
        // Removes the confirmation recorded above, which would otherwise be found again and hide
        // that this press asks nothing.
        m_gui.requests.clear();
        release(plates.at(1));
        EXPECT_TRUE(settle([&] { return static_cast<uint32_t>(read(portPatch(ZephraPortInfo::kOmniOutput, 1))) == mix3; }));
        EXPECT_EQ(lastRequest("View_ConfirmChangePatchSelect"), nullptr);
    }

    TEST_F(PatchOutputTest, TheMenuClearsTheFedPortsAndResetsTheChannel)
    {
        patchMix3();
        View_SettingPatchOutput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kMix, 2) } });
        ASSERT_NE(view.contextMenu().item(2), nullptr);
        EXPECT_EQ(view.contextMenu().item(2)->text, QStringLiteral("Clear"));
        EXPECT_TRUE(view.contextMenu().item(4)->enabled);
        view.menuClearAll();
        const auto* clear = lastRequest("View_ConfirmChangePatchSelect");
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeAddrList"));
        // The list has one address for each of the four ports fed by MIX 3. Ports without that
        // source are not included.
        EXPECT_EQ(clear->properties.value(QStringLiteral("_MMSAddress")).toStringList().size(), 4);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_SetValue")).toUInt(), 0u);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_Message")).toString(), QStringLiteral("Clear MIX 3 Output Patch?"));
        // Both menu entries request the same view, so the newest request is the one to read, and
        // the pointer from the clear request is not used after this call.
        view.menuDefault();
        const auto* reset = lastRequest("View_ConfirmChangePatchSelect");
        EXPECT_EQ(reset->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("DefaultOutputPatch"));
        EXPECT_EQ(reset->properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Reset Output Patch to Default?"));
        EXPECT_EQ(reset->properties.value(QStringLiteral("_Message")).toString(),
            QStringLiteral("Reset MIX 3 Output Patch to Default?"));
        EXPECT_EQ(reset->properties.value(QStringLiteral("_ChInfo")).toUInt(), id(ZephraChInfo::kMix, 2));
    }
    // Channel numbers count from zero, so channel 5 is InputChannel:4 in the address and number 4
    // in the channel id.
    class PatchInputTest : public ChPatchFixture<View_SettingPatchInput> {
    protected:
        const std::string ch5 = "/Mixing/InputChannel:4/Patch:0/Source:0";
        Widget_PatchPlate* gridPlate(int32_t index) const
        {
            // The grid hands out plates of a more general type. The cast yields null for another
            // kind of plate, and the view has to be open before this is called.
            return qobject_cast<Widget_PatchPlate*>(m_view->sourceGrid()->plates().at(index));
        }
        static uint32_t source(int32_t kind, int32_t number) { return PatchValue(0, kind, 0, 0, number).toId(); }
    };

    TEST_F(PatchInputTest, TheChannelsPatchIsShownAndChangedThroughTheGrid)
    {
        write(ch5, KVariant(0u));
        View_SettingPatchInput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kInput, 4) } });
        EXPECT_EQ(view.channelAlias(), QStringLiteral("/Mixing/InputChannel:4"));
        EXPECT_EQ(view.serviceTab(), 3);
        EXPECT_EQ(view.sourceGrid()->plates().at(0)->tag(), 100);
        ASSERT_NE(gridPlate(0)->modelData(0), nullptr);
        // The grid works the opposite way round from the output screen: its plates share the
        // source of the one channel and differ in the value they write, while there each plate has
        // the address of its own port.
        EXPECT_EQ(std::string(gridPlate(0)->modelData(0)->getPath(nullptr)), ch5);
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("INPUT CH PATCH"));

        // Nothing patched yet: written at once, shown on the side plate.
        release(gridPlate(2));
        // Plate 2 writes input number 2 of the built-in kind, and the side plate then shows that
        // patch once the model has announced it.
        ASSERT_TRUE(settle([&] { return static_cast<uint32_t>(read(ch5)) == source(PatchValue::kBuiltInInput, 2); }));
        EXPECT_TRUE(settle([&] { return view.sidePlate()->patchInfo().toId() == source(PatchValue::kBuiltInInput, 2); }));

        // Lit grid and side plates never write -1.
        ASSERT_TRUE(settle([&] { return gridPlate(2)->isOn() && view.sidePlate()->isOn(); }));
        // Both plates must be lit before they are pressed, since the check is that a press on a
        // lit plate leaves the source as it was.
        release(gridPlate(2));
        release(view.sidePlate());
        settle([] { return false; });
        EXPECT_EQ(static_cast<uint32_t>(read(ch5)), source(PatchValue::kBuiltInInput, 2));

        // Replacing a patch asks first.
        release(gridPlate(3));
        const auto* confirm = lastRequest("View_ConfirmChangePatchSelect");
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Change Input Patch"));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_MMSAddress")).toString(), QString::fromStdString(ch5));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_SetValue")).toUInt(), source(PatchValue::kBuiltInInput, 3));
        // Asking leaves source 2 in place; the wanted source 3 travels in the request.
        EXPECT_EQ(static_cast<uint32_t>(read(ch5)), source(PatchValue::kBuiltInInput, 2));

        // A DANTE source on the type without Dante: struck out and disabled.
        m_view.reset();
        // The old view is gone before the type changes, so the next open() builds one for type 5.
        // The source is written before that opening, which lets the screen meet it at the start.
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5), 0);
        write(ch5, KVariant(source(PatchValue::kDanteInput, 0)));
        View_SettingPatchInput& standard = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kInput, 4) } });
        EXPECT_TRUE(standard.sidePlate()->strikeOut());
        EXPECT_FALSE(standard.sidePlate()->isEnabled());
        EXPECT_EQ(standard.contextMenu().item(2)->text, QStringLiteral("All DANTE"));
        // The entry for DANTE is disabled along with the plate, while the entry before it stays
        // usable on this type.
        EXPECT_FALSE(standard.contextMenu().item(2)->enabled);
        EXPECT_TRUE(standard.contextMenu().item(1)->enabled);
        write(ch5, KVariant(0u));
    }

    TEST_F(PatchInputTest, TheSelectedChannelIsSteppedOrHandedOver)
    {
        // Opened with MIX 1: stepped on to the next input-side channel and written.
        View_SettingPatchInput& view = open({ { QStringLiteral("_SelectedChannel"), id(ZephraChInfo::kMix, 0) } });
        EXPECT_TRUE(view.channel().isInputSide());
        EXPECT_EQ(static_cast<uint32_t>(read(kSelected)), view.channel().toId());
        EXPECT_EQ(lastRequest("View_SettingPatchOutput"), nullptr);

        write(kSelected, KVariant(id(ZephraChInfo::kMix, 0)));
        // After the opening an output channel is handed over instead of replaced, the mirror image
        // of what the output screen does with an input channel.
        ASSERT_TRUE(settle([&] { return lastRequest("View_SettingPatchOutput") != nullptr; }));
        const auto* handOver = lastRequest("View_SettingPatchOutput");
        EXPECT_EQ(handOver->properties.value(QStringLiteral("_SelectedChannel")).toUInt(), id(ZephraChInfo::kMix, 0));
        EXPECT_EQ(handOver->properties.value(QStringLiteral("_RightButton")).toString(), QStringLiteral("View_SelChOutput"));

        // The DAW channel steps on to an input-side channel.
        write(kSelected, KVariant(id(ZephraChInfo::kDAW, 0)));
        // This selection is resolved inside the screen by writing another channel. The condition
        // therefore decodes whatever id is now selected and asks for its side, without naming the
        // channel.
        EXPECT_TRUE(settle([&] { return ZephraChInfo(static_cast<uint32_t>(read(kSelected))).isInputSide(); }));

        write(kSelected, KVariant(id(ZephraChInfo::kStereoInput, 0)));
        ASSERT_TRUE(settle([&] { return view.channel() == ZephraChInfo(ZephraChInfo::kStereoInput, 0); }));
        // A stereo input is still on the input side, so the screen stays and changes its menu: the
        // first entry is off while items 3 and 4 stay on.
        EXPECT_FALSE(view.contextMenu().item(0)->enabled);
        EXPECT_TRUE(view.contextMenu().item(3)->enabled);
        EXPECT_TRUE(view.contextMenu().item(4)->enabled);
        view.menuDefault();
        const auto* reset = lastRequest("View_ConfirmChangePatchSelect");
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("DefaultInputPatch"));
        EXPECT_EQ(reset->properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Reset Input Patch to Default?"));
        EXPECT_EQ(reset->properties.value(QStringLiteral("_ChInfo")).toUInt(), id(ZephraChInfo::kStereoInput, 0));
        view.menuClearAll();
        const auto* clear = lastRequest("View_ConfirmChangePatchSelect");
        // The clear request covers 22 addresses and its message names no channel, so it reaches
        // beyond the selected one. The reset above carries the selected channel instead.
        EXPECT_EQ(clear->properties.value(QStringLiteral("_MMSAddress")).toStringList().size(), 16 + 2 + 4);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_Message")).toString(), QStringLiteral("Clear Input Patch?"));
    }
    class OmniOutTest : public ChPatchFixture<View_SettingOmniOut> {
    protected:
        void SetUp() override
        {
            // The base setup comes first because write() needs the GUI to be running. Each output
            // is then emptied, so a lit plate or a question in a test comes from that test.
            ChPatchFixture::SetUp();
            write(kSelectedOmni, KVariant(int32_t { 0 }));
            for (int32_t n = 0; n < View_SettingOmniOut::kOmniOutputs; ++n)
                write(omniPatch(n), KVariant(0u));
        }
        static std::string omniPatch(int32_t n)
        {
            return "/Processing/BuiltIn:0/OutputPort:" + std::to_string(n) + "/Patch:0/Source:0";
        }
        // Returns null when no plate offers the channel, so tests check the result before they
        // read from it.
        ZEPHRA::Widget_ChNamePlate* sourceOf(const ZephraChInfo& channel) const
        {
            for (ZEPHRA::Widget_ChNamePlate* plate : m_view->sourcePlates()) {
                if (plate->chInfo() == channel)
                    return plate;
            }
            return nullptr;
        }
        const char* const kSelectedOmni = "/ConsoleStatus/GUI:0/View_SettingOmniOut:0/SelectedOmniOut:0";
    };

    TEST_F(OmniOutTest, TargetsSelectTheOutputAndSourcesPatchIt)
    {
        // Patches OMNI 5 before the opening, so its target plate has to show MIX 2 from the start.
        write(omniPatch(4), KVariant(id(ZephraChInfo::kMix, 1)));
        View_SettingOmniOut& view = open();
        ASSERT_EQ(view.targetPlates().size(), 16);
        EXPECT_EQ(view.targetPlates().at(4)->tag(), 104);
        EXPECT_EQ(view.targetPlates().at(4)->chInfo(), ZephraChInfo(ZephraChInfo::kMix, 1));
        UIWidgets::PALabel* label = nullptr;
        // The labels share one object name, so the right one is found by its tag. Targets use 100
        // plus their number and labels 116 plus it, which gives 104 and 120 for OMNI 5.
        for (auto* each : view.findChildren<UIWidgets::PALabel*>(QStringLiteral("PLATE_LABEL"))) {
            if (each->tag() == 116 + 4)
                label = each;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("OMNI 5"));
        EXPECT_EQ(view.sourcePlates().at(0)->tag(), 133);
        // Gaps keep their cells: the none plate stays in the last cell.
        ZEPHRA::Widget_ChNamePlate* none = sourceOf(ZephraChInfo(ZephraChInfo::kNone, -1));
        ASSERT_NE(none, nullptr);
        // Column 7 and row 3 give the position 567, 168.
        EXPECT_EQ(none->pos(), QPoint(7 * 81, 3 * 56));
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("OMNI OUT"));

        release(view.targetPlates().at(4));
        // Pressing a target changes which output is selected and leaves its source alone. The
        // source plates then move to that output, which the next wait checks through the address
        // and the lit state of MIX 2.
        ASSERT_TRUE(settle([&] { return read(kSelectedOmni) == 4; }));
        ZEPHRA::Widget_ChNamePlate* mix2 = sourceOf(ZephraChInfo(ZephraChInfo::kMix, 1));
        ASSERT_NE(mix2, nullptr);
        ASSERT_TRUE(settle([&] { return mix2->modelData(0) != nullptr && mix2->isOn(); }));
        EXPECT_EQ(std::string(mix2->modelData(0)->getPath(nullptr)), omniPatch(4));

        // The lit plate never writes -1; the none plate writes 0 at once.
        release(mix2);
        settle([] { return false; });
        EXPECT_EQ(static_cast<uint32_t>(read(omniPatch(4))), id(ZephraChInfo::kMix, 1));
        release(none);
        // Removing a source needs no confirmation, although the output was still fed by MIX 2.
        EXPECT_TRUE(settle([&] { return read(omniPatch(4)) == 0; }));

        // An output without a source is patched at once; replacing a source asks first.
        ZEPHRA::Widget_ChNamePlate* mix1 = sourceOf(ZephraChInfo(ZephraChInfo::kMix, 0));
        release(mix1);
        ASSERT_TRUE(settle([&] { return static_cast<uint32_t>(read(omniPatch(4))) == id(ZephraChInfo::kMix, 0); }));
        // Waits for MIX 1 to light up, so the screen knows the new source before MIX 2 is pressed.
        // The question then names both, from MIX 1 to MIX 2.
        ASSERT_TRUE(settle([&] { return mix1->isOn(); }));
        release(mix2);
        const auto* confirm = lastRequest("View_ConfirmChangePatchSelect");
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeOutputPatch"));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_Message")).toString(), QStringLiteral("MIX 1 -> MIX 2"));
        EXPECT_EQ(confirm->properties.value(QStringLiteral("_SetValue")).toUInt(), id(ZephraChInfo::kMix, 1));
        EXPECT_EQ(static_cast<uint32_t>(read(omniPatch(4))), id(ZephraChInfo::kMix, 0));

        view.menuClearAll();
        const auto* clear = lastRequest("View_ConfirmChangePatchSelect");
        EXPECT_EQ(clear->properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeAddrList"));
        // The list holds the 16 outputs whether or not they have a source; just one of them is
        // patched at this point.
        EXPECT_EQ(clear->properties.value(QStringLiteral("_MMSAddress")).toStringList().size(), 16);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_SetValue")).toUInt(), 0u);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_Message")).toString(), QStringLiteral("Clear OMNI OUT Patch?"));
    }

    TEST_F(OmniOutTest, TheTargetStripScrollsToTheSelectedOutputsPage)
    {
        // Output 11 is on the second page of eight. Its plate sits at 1034 and the strip scrolls
        // by 736, which leaves it 298 pixels from the left edge of the strip's area.
        write(kSelectedOmni, KVariant(int32_t { 11 }));
        View_SettingOmniOut& view = open();
        EXPECT_EQ(view.targetPlates().at(11)->x(), 1034);
        EXPECT_EQ(view.targetArea()->offsetValue(), 736);
    }
    class FaderBankTest : public ChPatchFixture<View_SettingFaderBank> {
    protected:
        // Each tab remembers its own selected fader, so the address takes the tab number itself.
        static std::string selectedFader(int32_t tab)
        {
            return "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Bank:" + std::to_string(tab) + "/SelectedFader:0";
        }
        // Custom banks count from zero while their tabs start at 1, so tab 2 works on bank 1. Tab
        // 0 has no custom strip.
        static std::string strip(int32_t bank, int32_t fader)
        {
            return "/ConsoleSetup/FaderBank:0/CustomBank:" + std::to_string(bank) + "/ChStrip:" + std::to_string(fader)
                + "/Source:0";
        }
        // Master strips use the tab number unchanged: tab 2 has master 2 and tab 0 has master 0.
        static std::string master(int32_t number)
        {
            return "/ConsoleSetup/FaderBank:0/MasterStrip:" + std::to_string(number) + "/Source:0";
        }
        ZEPHRA::Widget_ChNamePlate* plateOf(const ZephraChInfo& channel) const
        {
            for (ZEPHRA::Widget_ChNamePlate* plate : m_view->gridPlates()) {
                if (plate->chInfo() == channel)
                    return plate;
            }
            return nullptr;
        }
        const char* const kTab = "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0";
        const ZephraChInfo ch3 { ZephraChInfo::kInput, 2 };
    };

    TEST_F(FaderBankTest, GridPressesWriteTheSelectedStripOfTheTab)
    {
        // Tab, fader and strip are set together before the opening, so the grid has to point at
        // fader 4 of bank 1 as soon as it is built.
        write(kTab, KVariant(uint32_t { 2 }));
        write(selectedFader(2), KVariant(uint32_t { 4 }));
        write(strip(1, 4), KVariant(0u));
        View_SettingFaderBank& view = open();
        EXPECT_EQ(view.faderCount(), 8);
        // The ninth plate is the MAIN plate. It is kept in the list after the 8 faders, so its
        // number 8 also serves as the value of the selected fader.
        EXPECT_EQ(view.faderPlates().size(), 9);
        EXPECT_EQ(view.faderPlates().at(8)->tag(), 209);
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("CUSTOM FADER BANK"));
        ZEPHRA::Widget_ChNamePlate* plate = plateOf(ch3);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->pos(), QPoint(2 * 82, 0));
        // Grid plates carry their channel id as the tag, unlike the fader plates, whose tags are
        // running numbers such as 209.
        EXPECT_EQ(plate->tag(), static_cast<int32_t>(ch3.toId()));
        ASSERT_NE(plate->modelData(0), nullptr);
        EXPECT_EQ(std::string(plate->modelData(0)->getPath(nullptr)), strip(1, 4));
        release(plate);
        ASSERT_TRUE(settle([&] { return static_cast<uint32_t>(read(strip(1, 4))) == ch3.toId(); }));
        EXPECT_TRUE(settle([&] { return view.faderPlates().at(4)->chInfo() == ch3; }));
        // The lit plate never writes -1.
        ASSERT_TRUE(settle([&] { return plate->isOn(); }));
        release(plate);
        settle([] { return false; });
        EXPECT_EQ(static_cast<uint32_t>(read(strip(1, 4))), ch3.toId());

        // MAIN: the tab's master strip, with the kind-1 plate offered.
        ZEPHRA::Widget_ChNamePlate* unspecified = view.gridPlateOfKind(ZephraChInfo::kUnspecified);
        ASSERT_NE(unspecified, nullptr);
        // This plate is hidden while an ordinary fader is selected and appears once MAIN is
        // chosen, so its value is offered for a master strip and not for the custom strip.
        EXPECT_FALSE(unspecified->isVisibleTo(&view));
        release(view.faderPlates().at(8));
        ASSERT_TRUE(settle([&] { return read(selectedFader(2)) == 8; }));
        EXPECT_TRUE(settle([&] { return unspecified->isVisibleTo(&view); }));
        // The same grid plate is looked up again and must now lead to master 2. The null check
        // comes first because the path is read through the model data.
        ASSERT_TRUE(settle([&] {
            return plateOf(ch3)->modelData(0) != nullptr
                && std::string(plateOf(ch3)->modelData(0)->getPath(nullptr)) == master(2);
        }));

        // MIXER MAIN: master strip 0, the custom strip hidden.
        write(kTab, KVariant(uint32_t { 0 }));
        ASSERT_TRUE(settle([&] { return view.tab() == 0; }));
        EXPECT_FALSE(view.faderArea()->isVisibleTo(&view));
        EXPECT_TRUE(view.masterArea()->isVisibleTo(&view));
        ASSERT_NE(plateOf(ch3)->modelData(0), nullptr);
        EXPECT_EQ(std::string(plateOf(ch3)->modelData(0)->getPath(nullptr)), master(0));

        view.menuClearBank();
        const auto* clear = lastRequest("View_ConfirmCustomFaderBank");
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->properties.value(QStringLiteral("_ConfirmMode")).toUInt(), 2u);
        // The bank number in the request is the tab number, so tab 0 sends 0. Clearing uses mode 2
        // and the reset to default uses mode 3.
        EXPECT_EQ(clear->properties.value(QStringLiteral("_BankNo")).toUInt(), 0u);
        view.menuDefault();
        EXPECT_EQ(lastRequest("View_ConfirmCustomFaderBank")->properties.value(QStringLiteral("_ConfirmMode")).toUInt(), 3u);
        QVariantMap bookmark;
        EXPECT_EQ(view.bookmarkProperties(bookmark), 0);
        EXPECT_EQ(bookmark.value(QStringLiteral("_SelectTab")).toInt(), 0);
        write(strip(1, 4), KVariant(0u));
    }

    TEST_F(FaderBankTest, OpeningTakesTheBookmarksTabAndScrollsToTheFader)
    {
        write(kTab, KVariant(uint32_t { 1 }));
        write(selectedFader(1), KVariant(uint32_t { 8 }));
        // The tab in the properties is ignored because no reason comes with it, so the stored tab
        // 1 stays. Its selected fader 8 is the first of the second page, hence the scroll by 736.
        View_SettingFaderBank& view = open({ { QStringLiteral("_SelectTab"), 3u } });
        EXPECT_EQ(view.tab(), 1) << "only a bookmark sets the tab";
        EXPECT_EQ(view.faderArea()->offsetValue(), 736);
        view.eventClose();
        // The view object is the same one, closed and opened again. With the reason given, tab 3
        // is taken and also written to the model.
        open({ { QStringLiteral("_SelectTab"), 3u }, { QStringLiteral("_Reason"), QStringLiteral("Bookmark") } });
        EXPECT_EQ(view.tab(), 3);
        EXPECT_EQ(read(kTab), 3);
        write(kTab, KVariant(uint32_t { 1 }));
    }

    TEST_F(FaderBankTest, TwoLineTabCaptionsStayInsideTheirTabs)
    {
        View_SettingFaderBank& view = open();
        for (const char* name : { "MixerMaster", "RemoteMaster" }) {
            auto* tab = view.findChild<UIWidgets::PAButton*>(QLatin1String(name));
            ASSERT_NE(tab, nullptr) << name;
            const QImage face = tab->grab().toImage();
            // Rows where the caption differs from the plain face at the tab's left end.
            std::vector<int> inked;
            // Each row is compared with its own pixel at column 5, so shading from top to bottom
            // is not taken for text. Ten columns are left out at either side. The first difference
            // records the row, which keeps the list in order with the top row in front.
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 10; x < face.width() - 10; ++x) {
                    if (face.pixel(x, y) != face.pixel(5, y)) {
                        inked.push_back(y);
                        break;
                    }
                }
            }
            // Reading the first or last element of an empty list is undefined, so a tab without
            // any caption stops the test here.
            ASSERT_FALSE(inked.empty()) << name;
            EXPECT_GT(inked.front(), 1) << name << ": the first line runs over the top edge";
            // The two rows at each edge must stay free: with a height of 40, text may cover rows 2
            // to 37.
            EXPECT_LT(inked.back(), face.height() - 2) << name << ": the second line runs over the bottom edge";
        }
    }

    TEST_F(FaderBankTest, TheOtherFamilysPlainLayoutIsBuiltFromItsTables)
    {
        ZEPHRA::overrideCurrentMixerType(2);
        View_SettingFaderBank& view = open();
        // The override is needed just while the view is built. It ends before the checks, so a
        // failed one cannot leave type 2 behind for other tests.
        ZEPHRA::overrideCurrentMixerType(-1);
        EXPECT_EQ(view.faderCount(), 24);
        EXPECT_EQ(view.masterPlate(), nullptr);
        EXPECT_NE(view.gridPlateOfKind(ZephraChInfo::kInput2), nullptr);
        ZEPHRA::Widget_ChNamePlate* rollOut = view.gridPlateOfKind(ZephraChInfo::kRollOut);
        ASSERT_NE(rollOut, nullptr);
        // 32 inputs, 8 second inputs, 4 returns and 3 empty cells before it.
        EXPECT_EQ(rollOut->pos(), QPoint(7 * 82, 5 * 57));
    }
} // namespace
} // namespace ConsoleGUITest

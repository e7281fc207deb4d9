/*
 * Tests the gate, compressor and input pages against a running model, in both directions: what the
 * user does must reach the right nodes, and what changes in the nodes must show on the page. A
 * test selects a channel and opens a page with one of the open helpers, acts on a widget, a page
 * method or a node, ticks, and compares nodes, widget states, warnings and the properties recorded
 * by popup holders. The model is started once for the suite while the GUI belongs to a single
 * test, so several tests put back the nodes they changed.
 */
#include "ConsoleGUITestSupport.h"
#include "LinkedShippedModel.h"
#include "SliderDrag.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/SelChModule/view_SelChCompLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChGateLayout.h"
#include "ZephraGUI/Common/widget_GateCurve.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"
#include "ZephraGUI/Main/SelCh/view_SelChGate.h"
#include "ZephraGUI/Main/SelCh/view_SelChInput_TROV.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <QApplication>
#include <QTest>
#include <QTouchEvent>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SelChComp;
    using ZEPHRA::View_SelChDynamics;
    using ZEPHRA::View_SelChGate;
    using ZEPHRA::View_SelChInput_TROV;
    using ZEPHRA::ZephraChInfo;

    // Inputs 3 and 4 are a stereo pair.
    constexpr int32_t kPairLeft = 2;
    constexpr int32_t kPairRight = 3;
    // Writing a channel id to this node is what changes the channel that the open page shows;
    // select wraps it together with the tick.
    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

    // Builds the path of a node below an input channel. The number counts from 0, so 5 stands for
    // input 6, and the rest must not begin with a slash.
    std::string inputPath(int32_t input, const char* rest)
    {
        return "/Mixing/InputChannel:" + std::to_string(input) + "/" + rest;
    }

    template <class ViewClass>
    class Holder : public UIWidgets::ViewHolder {
    public:
        Holder(const char* layer, const char* view)
            : UIWidgets::ViewHolder(nullptr, layer, view, true)
        {
        }
        // The holder's view info is handed to the page, so the page is built with the layer and
        // view name it was registered under.
        UIWidgets::View* createView(QWidget* parent) override { return new ViewClass(&viewInfo(), parent); }
        // Gives null until a page has been created, and also for a page of another class; the open
        // helpers pass that null on to the test.
        ViewClass* view() const { return qobject_cast<ViewClass*>(instance()); }
    };

    // The module pages over the shipped model with its link plug-ins and nodes running as the
    // device-control thread builds them; the pages open into the console's main layer.
    class ModuleViewsTest : public testing::Test {
    protected:
        static void SetUpTestSuite()
        {
            // The pairing is written inside the start-up callback rather than by path later, so
            // that the link plug-ins and nodes run on a model that already has the pair.
            startLinkedShippedModel([] {
                writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairLeft) }, 128);
                writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairRight) }, 1);
            });
            (void)ZEPHRA::ZephraCopyBuffer::initialize();
        }

        // Registers the holders before any page is asked for, because openView is given a name and
        // the page has to be found through it. The popups that pages may open are registered too,
        // so that their opening can be recorded.
        void SetUp() override
        {
            ZephraArtwork::registerArtwork();
            for (UIWidgets::ViewHolder* holder : std::initializer_list<UIWidgets::ViewHolder*> {
                     &m_gateHolder, &m_compHolder, &m_inputHolder, &m_patchView, &m_navigation, &m_confirmDefault, &m_confirmOneKnob })
                ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            QApplication::setActiveWindow(QApplication::activeWindow());
        }

        // Looks a node up by path and releases it after the value has been taken. A missing node
        // is reported with its path and read as an empty KVariant.
        KVariant read(const std::string& path)
        {
            ModelFramework::IModelData* found = nullptr;
            m_gui.modelCoreCollection().getModelDataByPath(&found, path.c_str(), uint32_t(path.size()));
            EXPECT_NE(found, nullptr) << path;
            if (found == nullptr)
                return KVariant();
            int32_t error = 0;
            const KVariant result = found->getValue(0, nullptr, &error);
            found->release();
            return result;
        }
        int32_t value(const std::string& path) { return read(path).getInteger(); }
        // Copies the text out into a std::string, with an empty string standing for a value that
        // holds no text.
        std::string text(const std::string& path)
        {
            bool ok = false;
            // The text lives in the value: held while it is copied.
            const KVariant value = read(path);
            const char* stored = value.getString(&ok);
            return ok && stored != nullptr ? stored : "";
        }
        // Writes straight to the model as an outside change would, past the widgets. The views are
        // not brought up to date here; call tick before checking them.
        void setValue(const std::string& path, const KVariant& value)
        {
            ModelFramework::IModelData* found = nullptr;
            m_gui.modelCoreCollection().getModelDataByPath(&found, path.c_str(), uint32_t(path.size()));
            ASSERT_NE(found, nullptr) << path;
            // An expectation lets the helper go on to the release when the node refuses the value.
            EXPECT_GE(found->setValue(value, 0), 0) << path;
            found->release();
        }
        // Changes the channel under the open page, which stays open and has to follow. The tick is
        // included, so the page can be checked straight away.
        void select(int32_t kind, int32_t number)
        {
            setValue(kSelected, KVariant(ZephraChInfo(kind, number).toId()));
            tick();
        }
        // One GUI update followed by time for queued work. Most checks of a widget or of a
        // dependent node need it after an action, because the effect may arrive in the update and
        // not in the call.
        void tick()
        {
            ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
            TestConsoleGUI::spin(40);
        }
        // Selects before opening, so the page never starts on the channel of an earlier step, and
        // ticks again so that its controls are bound when the test receives it.
        View_SelChGate* openGate(int32_t kind, int32_t number)
        {
            select(kind, number);
            EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChGate"), QVariantMap(), false), 0);
            tick();
            return m_gateHolder.view();
        }
        View_SelChComp* openComp(int32_t kind, int32_t number)
        {
            select(kind, number);
            EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChComp"), QVariantMap(), false), 0);
            tick();
            return m_compHolder.view();
        }
        // The properties go to the page as opening arguments; { { "_SelChLR", 1u } }, for example,
        // asks for the right side to have the focus.
        View_SelChInput_TROV* openInput(int32_t kind, int32_t number, const QVariantMap& properties = {})
        {
            select(kind, number);
            EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChInput"), properties, false), 0);
            tick();
            return m_inputHolder.view();
        }
        static void click(QWidget& widget)
        {
            QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
            QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
        }
        // Lists the visible meters in index order as "name:position". A mono page on input 0 gives
        // "MeterKeyInMono:0" first, and a missing or hidden meter leaves no entry.
        std::vector<QString> shownMeters(const View_SelChDynamics& view)
        {
            std::vector<QString> shown;
            for (int32_t index = 0; index < View_SelChDynamics::kMeterCount; ++index) {
                const ZEPHRA::Widget_Meter* meter = view.meter(index);
                if (meter != nullptr && meter->isVisibleTo(&view))
                    shown.push_back(meter->objectName() + ":" + QString::number(meter->accessor().position()));
            }
            return shown;
        }

        WmsgTest::WarningRecorder m_warnings;
        Holder<View_SelChGate> m_gateHolder { "LayerMain", "View_SelChGate" };
        Holder<View_SelChComp> m_compHolder { "LayerMain", "View_SelChComp" };
        Holder<View_SelChInput_TROV> m_inputHolder { "LayerMain", "View_SelChInput" };
        RecordingHolder m_patchView { "LayerService", "View_SettingPatchInput", false };
        RecordingHolder m_navigation { "LayerNavigation", "View_SelChNavigation", false };
        RecordingHolder m_confirmDefault { "LayerIncoming", "View_ConfirmReturnDefaultChSetting", false };
        RecordingHolder m_confirmOneKnob { "LayerIncoming", "View_ConfirmCompOneKnob", false };
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        // Members are destroyed in reverse order, so the GUI goes first and the holders, thread
        // and logger registered with it outlive it. Keep it last.
        TestConsoleGUI m_gui;
    };

    // Chooses each key-in row through the page's own menu handler and checks the stored selection,
    // the stored source and the option button that names the source.
    TEST_F(ModuleViewsTest, GateKeyInChoicesWriteTheSelectionAndSource)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(gate->isTopView());
        const std::string select = inputPath(0, "Gate:0/KeyIn:0/SourceSelect:0");
        const std::string source = inputPath(0, "Gate:0/KeyIn:0/Source:0");
        // A source of 0 means that the stored source is not checked for that row; the two self
        // rows use it.
        struct Case {
            int32_t row;
            const char* stored;
            uint32_t source;
            const char* option;
            bool optionEnabled;
        };
        // The rows with an option come first, so the self rows must really disable a button that
        // was enabled and clear its text.
        const Case cases[] = {
            { 2, "OTHER POST EQ", ZEPHRA::PatchValue(0, 30, 3, 0, 0).toId(), "Ch 1\nPost EQ", true },
            { 3, "MIX OUT", ZEPHRA::PatchValue(0, 33, 0, 0, 0).toId(), "Mix Out 1", true },
            { 1, "SELF POST EQ", 0, "", false },
            { 0, "SELF PRE EQ", 0, "", false },
        };
        auto* option = qobject_cast<UIWidgets::PAButton*>(gate->findByTag(View_SelChGate::kKeyInOptionTag));
        ASSERT_NE(option, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.stored);
            gate->onSelectKeyInSrcSelectPopupMenu(c.row);
            tick();
            EXPECT_EQ(text(select), c.stored);
            if (c.source != 0) {
                EXPECT_EQ(static_cast<uint32_t>(value(source)), c.source);
            }
            // The last PatchValue argument counts from 0 while the caption counts from 1, so
            // number 0 reads "Ch 1" or "Mix Out 1".
            EXPECT_EQ(gate->keyInOptionText(), QString::fromLatin1(c.option));
            EXPECT_EQ(option->isEnabled(), c.optionEnabled);
        }

        // A channel row names its channel; a stored number past the list shows channel 1.
        gate->onSelectKeyInSrcSelectPopupMenu(2);
        tick();
        // Row 4 of the channel list stores number 4 and is shown as "Ch 5".
        gate->onSelectKeyInSourcePopupMenu(4);
        tick();
        EXPECT_EQ(ZEPHRA::PatchValue(static_cast<uint32_t>(value(source))).getNumber(), 4);
        EXPECT_EQ(gate->keyInOptionText(), QStringLiteral("Ch 5\nPost EQ"));
        // Written directly to the model to get a number the page cannot name. The text falls back
        // to channel 1.
        setValue(source, KVariant(ZEPHRA::PatchValue(0, 30, 3, 0, 40).toId()));
        tick();
        EXPECT_EQ(gate->keyInOptionText(), QStringLiteral("Ch 1\nPost EQ"));
    }

    // Switches one gate page between ducking and gate. The same threshold widget must be bound to
    // the parameter set of the type, and copy, compare and default must report what fits it.
    TEST_F(ModuleViewsTest, GateTypeMovesTheControlsToTheTypesSetAndNamesTheMenuResults)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 5);
        ASSERT_NE(gate, nullptr);
        auto* threshold = gate->findByTag(1);
        ASSERT_NE(threshold, nullptr);
        struct Case {
            int32_t row;
            const char* type;
            const char* set;
            uint32_t curveType;
            const char* copyName;
            int32_t defaultKind;
        };
        // Ducking comes first and gate last, so the page is made to change type and the copy
        // buffer ends up holding a gate for the checks after the loop.
        const Case cases[] = {
            { 1, "DUCKING", "Ducking", ZEPHRA::Widget_GateCurve::Ducker, "Ducking", 9 },
            { 0, "GATE", "Gate", ZEPHRA::Widget_GateCurve::Gate, "Gate", 6 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            gate->onSelectTypePopupMenu(c.row);
            tick();
            EXPECT_EQ(text(inputPath(5, "Gate:0/Bank:0/Type:0")), c.type);
            EXPECT_EQ(gate->typeIndex(), c.row);
            EXPECT_EQ(gate->curve()->type(), c.curveType);
            // For the first row this gives
            // "/Mixing/InputChannel:5/Gate:0/Bank:0/Ducking:0/Threshold:0"; for the second, the
            // set in the path is Gate.
            const QString expected = QStringLiteral("/Mixing/InputChannel:5/Gate:0/Bank:0/%1:0/Threshold:0").arg(c.set);
            EXPECT_EQ(threshold->modelData(0) != nullptr
                    ? QString::fromLatin1(threshold->modelData(0)->getPath(nullptr))
                    : QString(),
                expected);

            gate->menuCopy();
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_COPY") > 0; }));
            EXPECT_NE(m_warnings.lastText("WMID_MENU_COPY").find(c.copyName), std::string::npos);
            gate->menuCompare();
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_COMPARE") > 0; }));
            // The compare message is expected to say Gate for both rows, whereas the copy message
            // names the type itself.
            EXPECT_NE(m_warnings.lastText("WMID_MENU_COMPARE").find("Gate"), std::string::npos);

            // The properties of the previous round are emptied, since the wait below would
            // otherwise end on them at once. In the first round there may be no view yet.
            if (m_confirmDefault.view() != nullptr)
                m_confirmDefault.view()->openProperties.clear();
            gate->menuDefault();
            EXPECT_TRUE(TestConsoleGUI::spinUntil(
                [&] { return m_confirmDefault.view() != nullptr && !m_confirmDefault.view()->openProperties.isEmpty(); }));
            if (m_confirmDefault.view() != nullptr) {
                const QVariantMap& asked = m_confirmDefault.view()->openProperties;
                // The confirmation is told what to reset by its properties: the kind, 9 for
                // ducking or 6 for gate, the page that asked and the channel id.
                EXPECT_EQ(asked.value("_CopyType").toInt(), c.defaultKind);
                EXPECT_EQ(asked.value("_ViewName").toString(), QStringLiteral("View_SelChGate"));
                EXPECT_EQ(asked.value("_ChInfoData").toUInt(), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
            }
            // Closed again so that the next round has to open the confirmation anew.
            ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_ConfirmReturnDefaultChSetting"), false), 0);
            tick();
        }
        // A gate copy is no compressor: the gate menu offers paste and compare, by kind.
        EXPECT_EQ(ZEPHRA::ZephraCopyBuffer::getCopiedKind(nullptr), 6);
        EXPECT_EQ(gate->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
    }

    // Follows a key-in cue from input to input. The cue moves with the selection, stays put inside
    // a pair and is switched off when the page closes.
    TEST_F(ModuleViewsTest, GateKeyInCueFollowsTheSelectedChannelAndGoesOffAtClose)
    {
        const auto cue = [&](int32_t input) {
            return value("/Volatile/Cue:0/InputChannel:" + std::to_string(input) + "/Gate:0/KeyIn:0/On:0");
        };
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        // The cue is switched on in the model rather than with the page's button, so the page has
        // to notice it before it can carry it along.
        setValue("/Volatile/Cue:0/InputChannel:0/Gate:0/KeyIn:0/On:0", KVariant(uint8_t(1)));
        tick();
        select(ZephraChInfo::kInput, 1);
        // The old channel must go off as well as the new one on; checking the new one alone would
        // miss a cue left behind.
        EXPECT_EQ(cue(0), 0);
        EXPECT_EQ(cue(1), 1);
        EXPECT_EQ(gate->cueChannel(), ZephraChInfo(ZephraChInfo::kInput, 1));

        // Within a stereo pair the cue stays where it is (the model cues both sides of a pair).
        select(ZephraChInfo::kInput, kPairLeft);
        EXPECT_EQ(cue(1), 0);
        EXPECT_EQ(cue(kPairLeft), 1);
        select(ZephraChInfo::kInput, kPairRight);
        // The right side is now selected, yet the cue and cueChannel still name the left, so no
        // switch-off and switch-on took place between the partners.
        EXPECT_EQ(cue(kPairLeft), 1);
        EXPECT_EQ(gate->cueChannel(), ZephraChInfo(ZephraChInfo::kInput, kPairLeft));

        // Nobody is left to release the cue once the page is gone, so closing must do it, for both
        // sides of the pair.
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerMain"), QStringLiteral("View_SelChGate"), false), 0);
        tick();
        EXPECT_EQ(cue(kPairLeft), 0);
        EXPECT_EQ(cue(kPairRight), 0);
    }

    // Compares the complete list of visible meters, so a mono meter left showing beside the stereo
    // ones fails the test as surely as a missing one.
    TEST_F(ModuleViewsTest, DynamicsMetersFollowThePairingAndTheKeyInSource)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        using Meters = std::vector<QString>;
        EXPECT_EQ(shownMeters(*gate), (Meters { "MeterKeyInMono:0", "MeterInMono:0", "MeterGr:0", "MeterOutMono:0" }));
        // The lower channel of a pair is its left side, whichever is selected.
        for (int32_t selected : { kPairLeft, kPairRight }) {
            select(ZephraChInfo::kInput, selected);
            // With input 4 selected the list is the same as for input 3 except for the gain
            // reduction, which reads 3 instead of 2: that meter follows the selected side, the
            // others the pair.
            EXPECT_EQ(shownMeters(*gate),
                (Meters { "MeterKeyInStL:2", "MeterKeyInStR:3", "MeterInStL:2", "MeterInStR:3",
                    QStringLiteral("MeterGr:%1").arg(selected), "MeterOutStL:2", "MeterOutStR:3" }));
        }
        // A stereo input keyed from a mix hears one key-in signal, at its own position.
        select(ZephraChInfo::kStereoInput, 1);
        gate->onSelectKeyInSrcSelectPopupMenu(View_SelChGate::MixOut);
        tick();
        // Position 1 is the right side of the first stereo input. Its input and output meters show
        // both sides, 0 and 1, while key-in and gain reduction read 1.
        EXPECT_EQ(shownMeters(*gate),
            (Meters { "MeterKeyInMono:1", "MeterInStL:0", "MeterInStR:1", "MeterGr:1", "MeterOutStL:0",
                "MeterOutStR:1" }));
        // Puts the key-in source of the shared model back to the channel itself.
        gate->onSelectKeyInSrcSelectPopupMenu(View_SelChGate::SelfPreEQ);
        tick();
    }

    // Checks the conversion from decibels to pixels by itself first, then that the mark on the
    // page is placed with it.
    TEST_F(ModuleViewsTest, TheThresholdMarkStandsBesideTheKeyInMeterAtTheThreshold)
    {
        // The scale runs from 215 pixels at 0 dB down to 2 at -60 dB. It is limited at both ends:
        // 12 dB gives the same as 0, and -200 dB the same as -126.
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(0), 215);
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(-60), 2);
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(12), 215) << "above 0 dB it stays at the top";
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(-200), View_SelChDynamics::thresholdHeight(-126));

        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        UIWidgets::PAWidget* mark = gate->findByTag(28);
        ASSERT_NE(mark, nullptr);
        const ZEPHRA::Widget_Meter* meter = gate->meter(View_SelChDynamics::KeyInMono);
        const std::string threshold = inputPath(0, "Gate:0/Bank:0/Gate:0/Threshold:0");
        for (int32_t decibels : { 0, -60 }) {
            SCOPED_TRACE(decibels);
            // The node holds hundredths of a decibel, so -60 dB is written as -6000.
            setValue(threshold, KVariant(int32_t(decibels * 100)));
            tick();
            // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge
            // below it.
            const int32_t bottom = meter->geometry().bottom() + 1;
            // Half the mark's height is taken off so that its middle, not its top, stands at the
            // threshold: 215 pixels above the meter's lower edge at 0 dB and 2 pixels at -60 dB.
            EXPECT_EQ(mark->y(), bottom - mark->height() / 2 - View_SelChDynamics::thresholdHeight(decibels));
            // The mark lies to the left of the meter, with a gap of half its own width between
            // them.
            EXPECT_EQ(mark->x(), meter->x() - mark->width() / 2 - mark->width());
        }
    }

    // The compressor page knows two key-in rows. The stored text decides which one it shows, and a
    // choice on the page is stored as text again.
    TEST_F(ModuleViewsTest, CompKeyInShowsTheTwoSelfSourcesAndWritesTheChoice)
    {
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 4);
        ASSERT_NE(comp, nullptr);
        const std::string select = inputPath(4, "Comp:0/KeyIn:0/SourceSelect:0");
        const struct {
            const char* stored;
            int32_t index;
        } cases[] = { { "SELF POST EQ", 1 }, { "OTHER POST EQ", 0 }, { "self post eq", 0 }, { "SELF PRE EQ", 0 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stored);
            setValue(select, KVariant(c.stored, 20));
            tick();
            EXPECT_EQ(comp->keyInIndex(), c.index);
            EXPECT_EQ(comp->keyInButton()->text(), c.index == 1 ? QStringLiteral("Self Post EQ") : QStringLiteral("Self Pre EQ"));
        }
        click(*comp->keyInButton());
        EXPECT_TRUE(comp->keyInPopup()->isVisible());
        comp->selectPopupMenuKeyInSrcSelect(1);
        tick();
        EXPECT_EQ(text(select), "SELF POST EQ");
        // Row 2 lies past the end of the list and must leave the stored choice untouched.
        comp->selectPopupMenuKeyInSrcSelect(2);
        tick();
        EXPECT_EQ(text(select), "SELF POST EQ") << "no third row";
        // The meters read the compressor's points.
        EXPECT_EQ(comp->meter(View_SelChDynamics::KeyInMono)->accessor().meterPoint(), 16);
        EXPECT_EQ(comp->meter(View_SelChDynamics::InMono)->accessor().meterPoint(), 14);
        EXPECT_EQ(comp->meter(View_SelChDynamics::GainReduction)->accessor().meterPoint(), 17);
        EXPECT_EQ(comp->meter(View_SelChDynamics::OutMono)->accessor().meterPoint(), 18);
    }

    // Runs the one-knob switch through a full turn: asked for, refused, switched on from outside
    // and switched off by a click.
    TEST_F(ModuleViewsTest, CompOneKnobIsConfirmedBeforeItGoesOnAndThenLeavesOnlyTheDepth)
    {
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 6);
        ASSERT_NE(comp, nullptr);
        const std::string oneKnob = inputPath(6, "Comp:0/Bank:0/OneKnob:0/On:0");
        // The click below asks for confirmation when it would switch one-knob on, so the test has
        // to start from off.
        setValue(oneKnob, KVariant(uint8_t(0)));
        tick();
        auto* button = qobject_cast<UIWidgets::PAButton*>(comp->findByTag(View_SelChComp::kOneKnobTag));
        ASSERT_NE(button, nullptr);
        click(*button);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_confirmOneKnob.view() != nullptr; }));
        ASSERT_NE(m_confirmOneKnob.view(), nullptr);
        // The button passes on the path of the switch, and this is how the confirmation knows
        // which node to write.
        EXPECT_EQ(m_confirmOneKnob.view()->openProperties.value("_ModelAdrs").toString(),
            QString::fromStdString(oneKnob));
        tick();
        EXPECT_EQ(value(oneKnob), 0) << "the confirmation writes it, not the button";
        // Closing without an answer stands for a refusal. The compressor must be the top view
        // again before the test goes on with it.
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_ConfirmCompOneKnob"), false), 0);
        tick();
        ASSERT_TRUE(comp->isTopView());

        // Switched on (as the confirmation does): the full controls stop, the depth takes over.
        setValue(oneKnob, KVariant(uint8_t(1)));
        tick();
        // These sliders are both disabled and without their knob, so the page shows that they
        // cannot be dragged. The controls in the next list are just disabled.
        for (int32_t tag : { 5, 22, 24, 26, 28 }) {
            SCOPED_TRACE(tag);
            auto* slider = qobject_cast<UIWidgets::PASlider2*>(comp->findByTag(tag));
            ASSERT_NE(slider, nullptr);
            EXPECT_FALSE(slider->isEnabled());
            EXPECT_FALSE(slider->isKnobInside());
        }
        for (int32_t tag : { 4, 6, 23, 29, 36, 38 })
            EXPECT_FALSE(comp->findByTag(tag)->isEnabled()) << tag;
        for (int32_t tag : { View_SelChComp::kDepthSliderTag, View_SelChComp::kDepthLabelTag }) {
            EXPECT_TRUE(comp->findByTag(tag)->isVisibleTo(comp)) << tag;
            EXPECT_TRUE(comp->findByTag(tag)->isEnabled()) << tag;
        }
        // The focus has to leave the full controls, which are now disabled, for the one slider
        // that still works.
        EXPECT_EQ(QApplication::focusWidget(), comp->findByTag(View_SelChComp::kDepthSliderTag));

        // Off needs no confirmation.
        click(*button);
        tick();
        // The node is already 0 after one click and one tick, with no confirmation answered in
        // between.
        EXPECT_EQ(value(oneKnob), 0);
        EXPECT_TRUE(comp->findByTag(5)->isEnabled());
        EXPECT_FALSE(comp->findByTag(View_SelChComp::kDepthSliderTag)->isVisibleTo(comp));
        EXPECT_EQ(QApplication::focusWidget(), comp->findByTag(5)) << "the depth slider is not remembered";
    }

    // The copy buffer remembers the kind of what was copied. The test first fills it with a gate,
    // then with a compressor, and watches which entries the compressor menu enables.
    TEST_F(ModuleViewsTest, CompMenuOffersPasteOnlyForACompressorCopy)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 8);
        ASSERT_NE(gate, nullptr);
        // Copied from the gate page before the compressor page opens, so the buffer is known not
        // to hold a compressor, whatever earlier tests copied.
        gate->menuCopy();
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 9);
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 0);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 0);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->enabled, 1);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->closeOnPress, 1);

        const std::string threshold = inputPath(9, "Comp:0/Bank:0/Compressor:0/Threshold:0");
        setValue(threshold, KVariant(int32_t(-2000)));
        // The menu entries are checked without a tick in between, so the copy has to update them
        // within the call.
        comp->menuCopy();
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 1);
        // Moves the open page to another input. The paste has to go to the channel selected now,
        // not to the one that was copied.
        select(ZephraChInfo::kInput, 10);
        const std::string target = inputPath(10, "Comp:0/Bank:0/Compressor:0/Threshold:0");
        // The target gets a value different from the copied -2000, so finding -2000 there later
        // proves that the paste wrote it.
        setValue(target, KVariant(int32_t(-3000)));
        comp->menuPaste();
        EXPECT_EQ(value(target), -2000);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_PASTE") > 0; }));
        EXPECT_NE(m_warnings.lastText("WMID_MENU_PASTE").find("Comp"), std::string::npos);
    }

    // An unpaired input shows the mono layout. Either side of a pair shows the stereo one with the
    // lower input on the left, and the selection decides just the side and the focus.
    TEST_F(ModuleViewsTest, InputShowsOneColumnOrThePairLowerOnTheLeft)
    {
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kInput, 0);
        ASSERT_NE(input, nullptr);
        // The answer is relative to the page, so a widget counts as shown when neither it nor a
        // parent below the page is hidden.
        const auto shown = [&](const char* name) { return input->findChild<QWidget*>(name)->isVisibleTo(input); };
        EXPECT_EQ(input->side(), View_SelChInput_TROV::Alone);
        EXPECT_TRUE(shown("ContentsBaseMono"));
        EXPECT_FALSE(shown("ContentsBaseStereo"));
        EXPECT_FALSE(input->gainUnlinkButton()->isVisibleTo(input));
        // The right side is taken first, straight from a mono channel, and the left last. The left
        // side is therefore still selected when the right patch button is clicked below.
        for (int32_t selected : { kPairRight, kPairLeft }) {
            SCOPED_TRACE(selected);
            select(ZephraChInfo::kInput, selected);
            EXPECT_EQ(input->entry(1), ZephraChInfo(ZephraChInfo::kInput, kPairLeft));
            EXPECT_EQ(input->entry(2), ZephraChInfo(ZephraChInfo::kInput, kPairRight));
            EXPECT_EQ(input->side(), selected == kPairLeft ? View_SelChInput_TROV::LeftSide : View_SelChInput_TROV::RightSide);
            EXPECT_TRUE(shown("ContentsBaseStereo"));
            EXPECT_FALSE(shown("ContentsBaseMono"));
            EXPECT_TRUE(input->gainUnlinkButton()->isVisibleTo(input));
            // The selected side's gain slider holds the focus.
            EXPECT_EQ(QApplication::focusWidget(),
                input->findChild<QWidget*>(selected == kPairLeft ? "ipt_slider_st_l" : "ipt_slider_st_r"));
        }
        // The right patch button opens the patch page of the right side.
        click(*input->findByTag(60));
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_patchView.view() != nullptr; }));
        ASSERT_NE(m_patchView.view(), nullptr);
        const QVariantMap& asked = m_patchView.view()->openProperties;
        EXPECT_EQ(asked.value("_SelectedChannel").toUInt(), ZephraChInfo(ZephraChInfo::kInput, kPairRight).toId());
        EXPECT_EQ(asked.value("_RightButton").toString(), QStringLiteral("View_SelChInput"));
        EXPECT_EQ(asked.value("_SelectTab").toInt(), 0);
    }

    // Patches input 13 to a Dante port and switches the remote head amp off and on. The gain
    // controls must change over with it, and the Dante indicators must follow status and sync.
    TEST_F(ModuleViewsTest, InputGainFollowsTheHeadAmpAndDanteShowsItsState)
    {
        const int32_t number = 12;
        const int32_t port = 5;
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kInput, number);
        ASSERT_NE(input, nullptr);
        const std::string source = inputPath(number, "Patch:0/Source:0");
        const std::string enable = "/Status/Dante:0/RemoteDevice:" + std::to_string(port) + "/HeadAmp:0/Enable:0";
        const std::string status = "/Status/Dante:0/InputPort:" + std::to_string(port) + "/Patch:0/Status:0";
        const std::string sync = "/Status/Dante:0/DanteInformation:0/Sync:0";
        setValue(source, KVariant(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kDanteInput, 0, 0, port).toId()));
        // Without a remote head amp the page offers the digital gain, so the caption is "D.Gain"
        // and the gain control is bound to the channel's own Input:0/Gain:0.
        setValue(enable, KVariant(uint8_t(0)));
        tick();
        EXPECT_FALSE(input->hasHeadAmp(0));
        auto* caption = qobject_cast<UIWidgets::PALabel*>(input->findByTag(25));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("D.Gain"));
        EXPECT_FALSE(input->findByTag(28)->isVisibleTo(input)) << "no +48V without a head amp";
        EXPECT_FALSE(input->findByTag(43)->isVisibleTo(input));
        ASSERT_NE(input->findByTag(34)->modelData(0), nullptr);
        EXPECT_STREQ(input->findByTag(34)->modelData(0)->getPath(nullptr), inputPath(number, "Input:0/Gain:0").c_str());

        // The patch stays as it is; the enable flag of the remote device alone must bring back the
        // head amp controls and the "A.Gain" caption.
        setValue(enable, KVariant(uint8_t(1)));
        tick();
        EXPECT_TRUE(input->hasHeadAmp(0));
        EXPECT_EQ(caption->text(), QStringLiteral("A.Gain"));
        EXPECT_TRUE(input->findByTag(28)->isVisibleTo(input));
        EXPECT_TRUE(input->findByTag(43)->isVisibleTo(input));

        // Status 3 is an error and status 0 is offline. With status 1 the sync value decides: 7
        // and 11 count as offline, 0 as fine.
        const struct {
            int32_t status;
            int32_t sync;
            int32_t state;
        } cases[] = { { 3, 0, View_SelChInput_TROV::DanteError }, { 1, 7, View_SelChInput_TROV::DanteOffline },
            { 1, 11, View_SelChInput_TROV::DanteOffline }, { 1, 0, View_SelChInput_TROV::DanteFine },
            { 0, 0, View_SelChInput_TROV::DanteOffline } };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.sync));
            setValue(status, KVariant(uint8_t(c.status)));
            setValue(sync, KVariant(uint8_t(c.sync)));
            tick();
            EXPECT_EQ(input->danteState(0), c.state);
            // The two indicators exclude each other, and in the fine state neither is shown.
            EXPECT_EQ(input->findByTag(47)->isVisibleTo(input), c.state == View_SelChInput_TROV::DanteOffline);
            EXPECT_EQ(input->findByTag(50)->isVisibleTo(input), c.state == View_SelChInput_TROV::DanteError);
        }
        // Dante plays only on the model with the network: elsewhere its name is struck out.
        EXPECT_EQ(input->findByTag(58)->strikeOut(),
            ZEPHRA::ZephraProductInfo::getInstance().getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType) != 6);
        // Patch, status and sync are set back to 0 for the tests that follow on the same model.
        setValue(source, KVariant(uint32_t(0)));
        setValue(status, KVariant(uint8_t(0)));
        setValue(sync, KVariant(uint8_t(0)));
        tick();
    }

    // Checks the choice of segment for a level as a plain function first, then that both columns
    // of a stereo page have a tuner reading the right meter.
    TEST_F(ModuleViewsTest, InputTunerLightsOneSegmentPerBand)
    {
        using Tuner = View_SelChInput_TROV::InputTuner;
        // The levels sit on the edges of the bands: nothing at -61, the first segment from -60,
        // the green one still at -16 and the second long orange one from -15. The red one starts
        // no later than -9 and has no upper end in the tested range.
        const struct {
            int32_t level;
            const char* image;
            int32_t x;
        } cases[] = { { -61, nullptr, 0 }, { -60, ":/Input/ipt_meter_orange_short", 0 },
            { -30, ":/Input/ipt_meter_orange_long", 24 }, { -21, ":/Input/ipt_meter_green", 48 },
            { -16, ":/Input/ipt_meter_green", 48 }, { -15, ":/Input/ipt_meter_orange_long", 86 },
            { -9, ":/Input/ipt_meter_red_short", 110 }, { 1, ":/Input/ipt_meter_red_short", 110 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.level);
            const Tuner::Segment segment = Tuner::segmentFor(c.level);
            EXPECT_STREQ(segment.image, c.image);
            EXPECT_EQ(segment.x, c.x);
        }
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        for (int32_t column : { 1, 2 }) {
            ASSERT_NE(input->tuner(column), nullptr);
            EXPECT_EQ(input->tuner(column)->geometry(), QRect(0, 0, 134, 138));
            EXPECT_TRUE(input->tuner(column)->isVisibleTo(input));
            EXPECT_EQ(input->tuner(column)->accessor().meterGroup(), 1);
            // Columns 1 and 2 of stereo input 0 read meter positions 0 and 1, left and right.
            EXPECT_EQ(input->tuner(column)->accessor().position(), column - 1);
        }
        // A picture of the page is saved just when the variable is set and not empty, so an
        // ordinary run writes no image.
        if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
            input->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/input_stereo.png"));
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerMain"), QStringLiteral("View_SelChInput"), false), 0);
        tick();
        // The page object is still there after closing and can be asked; its tuners are not, so
        // callers must check tuner() for null.
        EXPECT_EQ(input->tuner(1), nullptr) << "the tuners live while the page is open";
    }

    // The button works in two ways depending on the application type, and the test accepts both.
    // In either case a page opening over the view must release Gain Unlink.
    TEST_F(ModuleViewsTest, GainUnlinkActsForThePairAndIsReleasedByAPageChange)
    {
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        UIWidgets::PAButton* button = input->gainUnlinkButton();
        ASSERT_NE(button->modelData(0), nullptr);
        const std::string unlink = "/Volatile/StInChannel:0/GainUnlink";
        const bool editor = ZEPHRA::ZephraProductInfo::getInstance().getApplicationType()
            == ZEPHRA::ZephraProductInfo::kEditor;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Read between press and release without a tick, because on the console the node has to
        // change with the press itself.
        EXPECT_EQ(value(unlink), editor ? 0 : 1) << "on the console it acts while held";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        tick();
        EXPECT_EQ(value(unlink), editor ? 1 : 0) << "in the editor it toggles";
        // On the console the release has just switched it off, so it is set by hand. In the editor
        // the click left it on, and both cases continue from 1.
        if (!editor)
            setValue(unlink, KVariant(uint8_t(1)));
        tick();
        // A page change over the view lets go of it.
        input->eventNotify({ { "_NotificationType", "_PageChanged" }, { "_LayerName", "LayerLibrary" },
            { "_OpenClose", "_Opened" } });
        tick();
        EXPECT_EQ(value(unlink), 0);

        // A mix has no Gain Unlink: the alias names nothing.
        QString parameter = QStringLiteral("/Volatile/#SEL_GAINLINK/GainUnlink");
        select(ZephraChInfo::kMix, 0);
        // The address is rewritten in place. With a mix selected the alias becomes an empty text,
        // which leaves the two slashes side by side.
        input->evaluateParameterAddress(*input, parameter);
        EXPECT_EQ(parameter, QStringLiteral("/Volatile//GainUnlink"));
    }

    // Opens the stereo page with the right side requested, then offers the right slider a
    // two-finger touch, first with Gain Unlink on and then with it off.
    TEST_F(ModuleViewsTest, InputFocusesTheRequestedSideAndASecondTouchMovesTheOtherSlider)
    {
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0, { { "_SelChLR", 1u } });
        ASSERT_NE(input, nullptr);
        auto* right = input->findChild<UIWidgets::PAWidget*>("ipt_slider_st_r");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), right) << "the right side was asked for";

        // A second finger on the right slider while Gain Unlink is on reaches it as a press.
        setValue("/Volatile/StInChannel:0/GainUnlink", KVariant(uint8_t(1)));
        tick();
        // Static, so that the touch device is created once for the whole program.
        static QTouchDevice* device = QTest::createTouchDevice();
        // The second finger is placed on the middle of the slider, converted to the coordinates of
        // its window.
        const QPointF inWindow = right->mapTo(right->window(), right->rect().center());
        QTouchEvent::TouchPoint first(0);
        first.setPos(QPointF(1, 1));
        QTouchEvent::TouchPoint second(1);
        second.setPos(inWindow);
        // The second point is the one marked as pressed, so this event means a finger added to one
        // that is already down.
        second.setState(Qt::TouchPointPressed);
        QTouchEvent touch(QEvent::TouchBegin, device, Qt::NoModifier, Qt::TouchPointPressed, { first, second });
        bool consumed = false;
        input->touchGainSlider(*right, touch, consumed);
        EXPECT_TRUE(consumed);
        EXPECT_EQ(QApplication::focusWidget(), right);

        // Without Gain Unlink the touch is left to the slider itself.
        setValue("/Volatile/StInChannel:0/GainUnlink", KVariant(uint8_t(0)));
        tick();
        // Set to true beforehand, so the false expected below must have been written by the call.
        consumed = true;
        input->touchGainSlider(*right, touch, consumed);
        EXPECT_FALSE(consumed);
    }

    // Runs the toggle behaviour of the editor in any build, then checks what happens to Gain
    // Unlink when the selection moves.
    TEST_F(ModuleViewsTest, InTheEditorGainUnlinkTogglesAndFollowsThePartner)
    {
        // The setting is made before the page opens, and the assertion after it makes sure that it
        // took effect; on the console a click would leave the node at 0.
        SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n");
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().getApplicationType(), ZEPHRA::ZephraProductInfo::kEditor);
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        UIWidgets::PAButton* button = input->gainUnlinkButton();
        const auto unlink = [&](int32_t side) {
            return value("/Volatile/StInChannel:" + std::to_string(side) + "/GainUnlink");
        };
        click(*button);
        tick();
        EXPECT_EQ(unlink(0), 1);
        TestConsoleGUI::spin(500); // two taps, not a double tap
        click(*button);
        tick();
        EXPECT_EQ(unlink(0), 0);
        TestConsoleGUI::spin(500);
        // The third click leaves it switched on, which the moves below need as their starting
        // point.
        click(*button);
        tick();
        ASSERT_EQ(unlink(0), 1);
        // Moving to the partner carries it over; moving elsewhere lets go.
        select(ZephraChInfo::kStereoInput, 1);
        EXPECT_EQ(unlink(1), 1);
        select(ZephraChInfo::kFxReturn, 0);
        // An effect return is not the partner, so the old node is released and the new channel
        // does not take the state over.
        EXPECT_EQ(unlink(1), 0);
        EXPECT_EQ(value("/Volatile/FxRtnChannel:0/GainUnlink"), 0);
    }

    // Every slider the page shows follows the hand: a drag up (or right) raises its parameter, a
    // drag down lowers it again.
    TEST_F(ModuleViewsTest, EverySliderOfTheDynamicsAndInputPagesRisesWithADragUp)
    {
        // The open callbacks delay the selection until a row is reached. The slider count belongs
        // to the row, since the input page of a single channel offers one usable slider and the
        // dynamics pages five.
        const struct {
            const char* page;
            std::function<UIWidgets::View*()> open;
            int sliders; // threshold, range or ratio, and the times or the gain
        } pages[] = {
            { "gate", [&] { return openGate(ZephraChInfo::kInput, 5); }, 5 },
            { "ducking",
                [&] {
                    // Input 7 is made a ducker before its page opens, so the sliders found are
                    // bound to the ducking set.
                    setValue(inputPath(6, "Gate:0/Bank:0/Type:0"), KVariant("DUCKING", 7));
                    return openGate(ZephraChInfo::kInput, 6);
                },
                5 },
            { "compressor", [&] { return openComp(ZephraChInfo::kInput, 5); }, 5 },
            { "input", [&] { return openInput(ZephraChInfo::kInput, 5); }, 1 },
        };
        for (const auto& page : pages) {
            SCOPED_TRACE(page.page);
            UIWidgets::View* view = page.open();
            ASSERT_NE(view, nullptr);
            int dragged = 0;
            for (UIWidgets::PASlider2* slider : view->findChildren<UIWidgets::PASlider2*>()) {
                // The slider lends its node, so there is no release; the node also tells the test
                // which parameter to watch without knowing its path.
                ModelFramework::IModelData* data = slider->modelData(0);
                // Sliders of the other layout or the unused depth are hidden or disabled and
                // cannot be dragged. The count after the loop makes sure that enough sliders were
                // left.
                if (!slider->isVisibleTo(view) || !slider->isEnabled() || data == nullptr)
                    continue;
                SCOPED_TRACE(slider->objectName().toStdString());
                int32_t error = 0;
                const auto current = [&] { return data->getValue(0, nullptr, &error).getInteger(); };
                // Down first: a value at its top has room to rise again.
                const int32_t before = current();
                dragKnob(*slider, -30);
                tick();
                const int32_t lowered = current();
                // May be equal, because the parameter may already have been at its bottom.
                EXPECT_LE(lowered, before);
                dragKnob(*slider, 30);
                tick();
                const int32_t raised = current();
                EXPECT_GT(raised, lowered);
                // A last, shorter drag down has to lower the value in any case, since the
                // parameter has just been raised and cannot be at its bottom.
                dragKnob(*slider, -20);
                tick();
                EXPECT_LT(current(), raised);
                ++dragged;
            }
            EXPECT_EQ(dragged, page.sliders);
        }
    }

    // Drags the threshold on the left channel of the pair and compares the node of the right one,
    // which the test itself never writes.
    TEST_F(ModuleViewsTest, AThresholdDragOnOneSideOfAPairLandsOnTheOther)
    {
        const std::string left = inputPath(kPairLeft, "Gate:0/Bank:0/Gate:0/Threshold:0");
        const std::string right = inputPath(kPairRight, "Gate:0/Bank:0/Gate:0/Threshold:0");
        setValue(inputPath(kPairLeft, "Gate:0/Bank:0/Type:0"), KVariant("GATE", 16));
        // -40 dB lies between the ends of the scale, so the slider has room to rise.
        setValue(left, KVariant(int32_t(-4000)));
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, kPairLeft);
        ASSERT_NE(gate, nullptr);
        // Makes sure that the setup write was mirrored, so that a later mismatch points to the
        // drag.
        ASSERT_EQ(value(right), -4000) << "the pair mirrors the gate";
        auto* slider
            = qobject_cast<UIWidgets::PASlider2*>(gate->findByTag(ZEPHRA::SelChGateLayout::kThresholdSliderTag));
        ASSERT_NE(slider, nullptr);
        const QPoint markBefore = gate->findByTag(ZEPHRA::SelChGateLayout::kThresholdMarkTag)->pos();
        dragKnob(*slider, 60);
        tick();
        const int32_t written = value(left);
        EXPECT_GT(written, -4000);
        EXPECT_EQ(value(right), written) << "the pair shares the gate";
        // Y counts from the top, so the mark of a higher threshold has a smaller y.
        EXPECT_LT(gate->findByTag(ZEPHRA::SelChGateLayout::kThresholdMarkTag)->pos().y(), markBefore.y());
    }

    // Drags just the depth and expects the model to rewrite the controls it stands for, and the
    // open page to show the new threshold although its own slider is out of use.
    TEST_F(ModuleViewsTest, TheDepthSliderRewritesTheOneKnobControlsAndTheViewShowsThem)
    {
        constexpr int32_t kInput = 13;
        const auto comp = [](const char* name) { return inputPath(kInput, "Comp:0/Bank:0/Compressor:0/") + name; };
        const std::string depth = inputPath(kInput, "Comp:0/Bank:0/OneKnob:0/Depth:0");
        // Starting at 0 gives the drag its full range. Switching one-knob on before opening makes
        // the depth slider the active one from the start.
        setValue(depth, KVariant(uint8_t(0)));
        setValue(inputPath(kInput, "Comp:0/Bank:0/OneKnob:0/On:0"), KVariant(uint8_t(1)));
        View_SelChComp* view = openComp(ZephraChInfo::kInput, kInput);
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> controlled = { comp("Threshold:0"), comp("Ratio:0"), comp("Gain:0") };
        // Taken with one-knob already on and depth at 0, so a difference found later is the effect
        // of the depth.
        std::vector<int32_t> before;
        for (const std::string& path : controlled)
            before.push_back(value(path));
        auto* threshold
            = qobject_cast<UIWidgets::PASlider2*>(view->findByTag(ZEPHRA::SelChCompLayout::kThresholdSliderTag));
        auto* depthSlider = qobject_cast<UIWidgets::PASlider2*>(view->findByTag(View_SelChComp::kDepthSliderTag));
        ASSERT_NE(threshold, nullptr);
        ASSERT_NE(depthSlider, nullptr);
        const int thresholdShown = threshold->position();
        const QPoint markBefore = view->findByTag(ZEPHRA::SelChCompLayout::kThresholdMarkTag)->pos();

        dragKnob(*depthSlider, 80);
        tick();
        EXPECT_GT(value(depth), 0);
        // The direction is left open for ratio and gain. For the threshold it is checked
        // separately below.
        for (size_t i = 0; i < controlled.size(); ++i)
            EXPECT_NE(value(controlled[i]), before[i]) << controlled[i];
        EXPECT_LT(value(comp("Threshold:0")), before[0]) << "more depth, lower threshold";
        EXPECT_NE(threshold->position(), thresholdShown);
        EXPECT_GT(view->findByTag(ZEPHRA::SelChCompLayout::kThresholdMarkTag)->pos().y(), markBefore.y());
    }

    // Shows that linked head amps keep their difference and that Gain Unlink separates them, by
    // repeating one drag with both settings.
    TEST_F(ModuleViewsTest, AHeadAmpGainDragOnTheLeftMovesTheRightPortUnlessGainUnlinkIsOn)
    {
        constexpr int32_t kLeftPort = 5;
        constexpr int32_t kRightPort = 6;
        const auto portGain = [](int32_t port) {
            return "/Processing/BuiltIn:0/InputPort:" + std::to_string(port) + "/HeadAmp:0/Gain:0";
        };
        const std::string patches[]
            = { "/Mixing/StInChannel:0/Patch:0/Source:0", "/Mixing/StInChannel:1/Patch:0/Source:0" };
        // Kept to be written back at the end, because the suite's model lives on after this test.
        const int32_t shippedPatches[] = { value(patches[0]), value(patches[1]) };
        setValue(
            patches[0], KVariant(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kBuiltInInput, 0, 0, kLeftPort).toId()));
        setValue(
            patches[1], KVariant(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kBuiltInInput, 0, 0, kRightPort).toId()));
        const std::string unlink = "/Volatile/StInChannel:0/GainUnlink";
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(input->hasHeadAmp(0));
        auto* left = qobject_cast<UIWidgets::PASlider2*>(input->findChild<UIWidgets::PAWidget*>("ipt_slider_st_l"));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(left->modelData(0), nullptr);
        // Proves that the left slider edits port 5, the port patched above, before the drag relies
        // on it.
        EXPECT_STREQ(left->modelData(0)->getPath(nullptr), portGain(kLeftPort).c_str());
        for (const int32_t unlinked : { 0, 1 }) {
            SCOPED_TRACE(unlinked);
            setValue(unlink, KVariant(uint8_t(unlinked)));
            // Both gains are set again in each round, with 500 between them, so that a partner
            // copying the value could be told from one moving by the same amount.
            setValue(portGain(kLeftPort), KVariant(int32_t(1000)));
            setValue(portGain(kRightPort), KVariant(int32_t(1500)));
            // The setup writes go through the link engine before the drag, so they cannot be mixed
            // up with what the drag causes.
            runChannelLinkPass();
            tick();
            dragKnob(*left, 40);
            tick();
            const int32_t moved = value(portGain(kLeftPort)) - 1000;
            EXPECT_GT(moved, 0);
            // If the drag takes the left port to 1300, moved is 300: the right port must read 1800
            // while linked and still 1500 with Gain Unlink on.
            EXPECT_EQ(value(portGain(kRightPort)), unlinked != 0 ? 1500 : 1500 + moved);
        }
        setValue(unlink, KVariant(uint8_t(0)));
        // The ids were read as signed numbers; converting them back to unsigned restores the same
        // bits.
        for (int32_t side : { 0, 1 })
            setValue(patches[side], KVariant(uint32_t(shippedPatches[side])));
        runChannelLinkPass();
    }

} // namespace
} // namespace ConsoleGUITest

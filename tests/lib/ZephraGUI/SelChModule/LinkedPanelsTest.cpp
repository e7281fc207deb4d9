/*
 * Runs the gate, compressor, input and graphic EQ panels against the shipped model with its links
 * working, to see that a change made on a panel reaches linked channels and comes back to the
 * widgets. The model is started once and shared by the tests, while view and panels are rebuilt
 * for each. A typical test selects a channel, sets start values, calls tick() so the widgets catch
 * up, acts on a widget and reads the model through value(). Values left in the model are met by
 * later tests, so tests set their own start values or put things back.
 */
#include "ConsoleGUITestSupport.h"
#include "LinkedShippedModel.h"

#include "TMS/ThreadLogger.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleComp.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGate.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleInput_TROV.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_InputBase.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <initializer_list>
#include <string>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::Widget_SelChModuleComp;
    using ZEPHRA::Widget_SelChModuleGate;
    using ZEPHRA::Widget_SelChModuleInput_TROV;
    using ZEPHRA::ZephraChInfo;

    // Inputs 3 and 4 are a stereo pair; inputs 7 and 8 form channel-link group 1, which links
    // the gate.
    constexpr int32_t kPairLeft = 2;
    // The constants count channels from 0 and the description above counts from 1, so input 4 is
    // number 3 here.
    constexpr int32_t kPairRight = 3;
    constexpr uint32_t kGroup = 1;
    constexpr int32_t kGroupFirst = 6;
    constexpr int32_t kGroupSecond = 7;
    // Holds the id of the open module; the input panel's is 0.
    const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
    // Mixes 3 and 4 are a stereo pair with their graphic EQs linked.
    constexpr int32_t kMixLeft = 2;

    std::string threshold(int32_t input)
    {
        return "/Mixing/InputChannel:" + std::to_string(input) + "/Gate:0/Bank:0/Gate:0/Threshold:0";
    }

    // The name is the rest of the path below Comp:0, so it may itself contain several levels.
    std::string compressor(int32_t input, const char* name)
    {
        return "/Mixing/InputChannel:" + std::to_string(input) + "/Comp:0/" + name;
    }

    // The gate, compressor and input panels on the selected-channel screen, the view on top, over the shipped
    // model with its link plug-ins, link nodes, channel-link engine and API running as the
    // device-control thread builds them.
    class LinkedPanelsTest : public testing::Test {
    protected:
        // Once per program, whichever suite comes first.
        static void SetUpTestSuite()
        {
            startLinkedShippedModel([] {
                // In a pair the left side carries Relation 128 and the right side 1. Both are
                // written by hand here, whereas a later test writes just the left one through the
                // running model.
                writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairLeft) }, 128);
                writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairRight) }, 1);
                for (int32_t member : { kGroupFirst, kGroupSecond })
                    writeShippedField("InputChannel/ChannelLink/GroupId", { uint32_t(member) }, kGroup);
                // Membership alone does not link the gate: the gate key is a field of its own,
                // indexed by the group.
                writeShippedField("ChannelLink/Input/Gate", { 0, kGroup }, 1);
                writeShippedField("Mix/Signal/Relation", { uint32_t(kMixLeft) }, 128);
                writeShippedField("Mix/Signal/Relation", { uint32_t(kMixLeft + 1) }, 1);
                for (int32_t mix : { kMixLeft, kMixLeft + 1 })
                    writeShippedField("Mix/GEQ/LRLink", { uint32_t(mix) }, 1);
            });
        }

        void SetUp() override
        {
            // The steps build on each other: the view holder is registered and the system thread
            // attached before the state change, the view is created before the panels that become
            // its children, and it is opened last, when the slider for its default focus exists.
            ZephraArtwork::registerArtwork();
            ASSERT_EQ(m_gui.registerViewHolder(&m_inputView), 0);
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            RecordingHolder& holder = m_gui.holderOf("View_SelChView");
            ASSERT_EQ(holder.createInstance(), 0);
            m_view = holder.view();
            ASSERT_NE(m_view, nullptr);
            m_view->resize(800, 480);
            // The screen's default focus needs a slider to land on.
            auto* anchor = new UIWidgets::PASlider2(m_view, 0);
            anchor->setGeometry(0, 0, 4, 4);
            anchor->setFocusPolicy(Qt::StrongFocus);
            m_gate = new Widget_SelChModuleGate(m_view);
            m_gate->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[2]);
            m_comp = new Widget_SelChModuleComp(m_view);
            m_comp->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[3]);
            m_input = new Widget_SelChModuleInput_TROV(m_view);
            m_input->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[0]);
            // Qt gives widgets the keyboard focus only in the active window, and the focus checks
            // depend on that.
            QApplication::setActiveWindow(m_view->window());
            ASSERT_EQ(m_gui.open("View_SelChView"), 0);
            // open() returns before the view is on top, so the event loop has to run until it is.
            ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_view->isTopView(); }));
        }

        // The gate panel serves only as a way into the model; any full path can be read, whatever
        // channel it shows.
        int32_t value(const std::string& path) { return m_gate->valueOf(QString::fromStdString(path)).getInteger(); }
        void setValue(const std::string& path, int32_t value)
        {
            // Negative results are errors; zero and above count as success.
            EXPECT_GE(m_gate->setValueOf(QString::fromStdString(path), KVariant(value)), 0) << path;
        }
        // Lets the model's changes reach the widgets.
        void tick()
        {
            // Needed between a write and a look at a widget. The model itself is up to date
            // sooner: value() already sees a drag's result and its linked partner without this
            // call.
            ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
            TestConsoleGUI::spin(40);
        }
        // Picks the panel's handle (the gate's unless told) and drags it to the right.
        void dragThresholdUp(int pixels, ZEPHRA::Widget_SelChModuleGateComp* panel = nullptr)
        {
            // The default cannot be written as an argument because m_gate is a member.
            if (panel == nullptr)
                panel = m_gate;
            UIWidgets::PABase* graph = panel->graphBase();
            // Starts from where the handle stands now, so a threshold set beforehand needs a
            // tick() first or the press lands at the old place.
            const QPoint from = panel->handle()->geometry().center();
            const auto mouse = [&](QEvent::Type type, const QPoint& at) {
                QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                bool consumed = true;
                // Handed straight to the panel's graph handler, bypassing Qt's event delivery, so
                // no real pointer position matters.
                panel->mouseGraph(*graph, event, consumed);
            };
            mouse(QEvent::MouseButtonPress, from);
            // The press is settled only after the event loop has run, and the move has to wait for
            // that. If the wait fails, the ASSERT leaves this helper only and the calling test
            // goes on.
            ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !panel->isPressPending(); }));
            // A single move covers the whole distance; there are no steps in between.
            mouse(QEvent::MouseMove, from + QPoint(pixels, 0));
            mouse(QEvent::MouseButtonRelease, from + QPoint(pixels, 0));
        }

        // This holder, the thread and the logger are handed to m_gui by pointer. They are declared
        // before it so that m_gui, destroyed first, never outlives them.
        RecordingHolder m_inputView { "LayerMain", "View_SelChInput", false };
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        TestConsoleGUI m_gui;
        // Belongs to its holder in m_gui. The panels below are children of this view, so the
        // fixture deletes none of them.
        RecordingView* m_view = nullptr;
        Widget_SelChModuleGate* m_gate = nullptr;
        Widget_SelChModuleComp* m_comp = nullptr;
        Widget_SelChModuleInput_TROV* m_input = nullptr;
    };

    TEST_F(LinkedPanelsTest, AHandleDragMovesTheStereoPartnersThreshold)
    {
        ASSERT_EQ(m_gate->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kPairLeft)), 0);
        setValue(threshold(kPairLeft), -4000);
        tick();
        ASSERT_EQ(value(threshold(kPairRight)), -4000) << "the pair mirrors the gate";
        dragThresholdUp(32);
        const int32_t written = value(threshold(kPairLeft));
        // 32 px to the right raise the threshold from -4000 by 2000, which is 62.5 per pixel.
        EXPECT_EQ(written, -2000);
        // Read without a tick(): the link works in the model during the write and does not wait
        // for the widgets.
        EXPECT_EQ(value(threshold(kPairRight)), written);
        // The written value comes back and moves the handle; the partner's panel shows the same.
        const QPoint before = m_gate->handle()->pos();
        tick();
        EXPECT_GT(m_gate->handle()->pos().x(), before.x());
        ASSERT_EQ(m_gate->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kPairRight)), 0);
        // The handle stands exactly the dragged 32 px further right, now on the partner's panel.
        EXPECT_EQ(m_gate->handle()->pos().x(), before.x() + 32);
    }

    TEST_F(LinkedPanelsTest, AChannelLinkGroupWithTheGateKeyFollowsTheDrag)
    {
        ASSERT_EQ(m_gate->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kGroupFirst)), 0);
        setValue(threshold(kGroupFirst), -5000);
        tick();
        // Read after the tick, so a change that the start value itself caused in the partner is
        // already included.
        const int32_t before = value(threshold(kGroupSecond));
        dragThresholdUp(16);
        const int32_t written = value(threshold(kGroupFirst));
        EXPECT_GT(written, -5000);
        // Only the differences are compared: had the drag ended at -4000, the partner would have
        // to be 1000 above its own start.
        EXPECT_EQ(value(threshold(kGroupSecond)) - before, written - (-5000)) << "absolute or relative, it follows";
        // A channel outside the group stays.
        EXPECT_EQ(value(threshold(kGroupSecond + 1)), -7200);
    }

    TEST_F(LinkedPanelsTest, TheCompressorHandleStaysWithinTheThresholdOrSetsTheDepth)
    {
        // Input 12 is in neither the stereo pair nor the link group, so no partner takes part.
        constexpr int32_t kInput = 12;
        ASSERT_EQ(m_comp->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kInput)), 0);
        const std::string threshold = compressor(kInput, "Bank:0/Compressor:0/Threshold:0");
        const std::string depth = compressor(kInput, "Bank:0/OneKnob:0/Depth:0");
        // Past either end of the graph: the threshold's limits, or with one-knob the whole depth,
        // from which the model's one-knob engine then derives the threshold.
        const struct {
            int32_t oneKnob;
            // 300 px run past the graph on either side, so the result is a limit and not a
            // position. To the left with one-knob on, the depth rises to 100 and the threshold
            // derived from it is -5400; to the right the depth stays 0 and the threshold comes out
            // as 0.
            int pixels;
            int32_t threshold;
            int32_t depth;
        } cases[] = { { 0, 300, 0, 0 }, { 0, -300, -5400, 0 }, { 1, -300, -5400, 100 }, { 1, 300, 0, 0 } };
        for (const auto& row : cases) {
            SCOPED_TRACE(row.oneKnob * 1000 + row.pixels);
            // One-knob goes off first and takes the row's setting last. While it is on, the engine
            // derives the threshold from the depth, and the start value of -2000 could be
            // overwritten.
            setValue(compressor(kInput, "Bank:0/OneKnob:0/On:0"), 0);
            setValue(threshold, -2000);
            setValue(depth, 0);
            setValue(compressor(kInput, "Bank:0/OneKnob:0/On:0"), row.oneKnob);
            tick();
            ASSERT_EQ(m_comp->isOneKnobOn(), row.oneKnob != 0);
            dragThresholdUp(row.pixels, m_comp);
            // With one-knob off only the threshold may move, and the depth has to stay at the 0
            // set above.
            EXPECT_EQ(value(threshold), row.threshold);
            EXPECT_EQ(value(depth), row.depth);
        }
    }

    TEST_F(LinkedPanelsTest, APairIsShownLowerOnTheLeftWhicheverSideIsSelected)
    {
        // The right side comes first, so the second pass changes the selection within a pair
        // already shown; the entries must stay in place while the gain focus changes sides.
        for (int32_t selected : { kPairRight, kPairLeft }) {
            SCOPED_TRACE(selected);
            ASSERT_EQ(m_input->setChInfo(ZephraChInfo(ZephraChInfo::kInput, selected)), 0);
            EXPECT_EQ(m_input->entry(0), ZephraChInfo(ZephraChInfo::kInput, kPairLeft));
            EXPECT_EQ(m_input->entry(1), ZephraChInfo(ZephraChInfo::kInput, kPairRight));
            EXPECT_TRUE(m_input->child(1)->isVisibleTo(m_input));
            // The selected side holds the gain focus.
            EXPECT_EQ(m_input->child(0)->isGainFocused(), selected == kPairLeft);
            EXPECT_EQ(m_input->child(1)->isGainFocused(), selected == kPairRight);
        }
        // Saves a picture of the linked panels only when the variable names a folder; an ordinary
        // run skips this.
        if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
            m_gate->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kPairLeft));
            m_comp->setChInfo(ZephraChInfo(ZephraChInfo::kInput, kPairLeft));
            m_view->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/panels_linked.png"));
        }
        // Pairing another input through the model reaches the shown channel.
        const int32_t lone = 10;
        // The right side, 11, is selected while the write below goes to the left side, 10, so the
        // panel learns of the pairing only if the link carries it across.
        ASSERT_EQ(m_input->setChInfo(ZephraChInfo(ZephraChInfo::kInput, lone + 1)), 0);
        EXPECT_FALSE(m_input->entry(1).isValid());
        EXPECT_FALSE(m_input->child(1)->isVisibleTo(m_input));
        setValue("/Mixing/InputChannel:" + std::to_string(lone) + "/Signal:0/Relation:0", 128);
        tick();
        EXPECT_EQ(m_input->entry(0), ZephraChInfo(ZephraChInfo::kInput, lone));
        EXPECT_EQ(m_input->entry(1), ZephraChInfo(ZephraChInfo::kInput, lone + 1));
        // Undoes the pairing, which checks the way back and also leaves the shared model unpaired
        // for later tests.
        setValue("/Mixing/InputChannel:" + std::to_string(lone) + "/Signal:0/Relation:0", 0);
        tick();
        EXPECT_FALSE(m_input->entry(1).isValid());
    }

    TEST_F(LinkedPanelsTest, TheFirstPressOnThePatchAreaSelectsTheModuleTheSecondOpensItsView)
    {
        ASSERT_EQ(m_input->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
        // Starts from another module so that the change to 0 by the first press can be seen.
        setValue(kOpenModule, 3);
        tick();
        ZEPHRA::Widget_FocusableLabel* area = m_input->patchFocusLabel();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        EXPECT_EQ(value(kOpenModule), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return area->hasFocus(); }));
        EXPECT_FALSE(m_input->child(0)->isGainFocused());
        // The first click must only select; the second, identical click below finds the area
        // focused and opens the view.
        EXPECT_NE(m_gui.shown("LayerMain"), QStringLiteral("View_SelChInput"));

        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        EXPECT_TRUE(
            TestConsoleGUI::spinUntil([&] { return m_gui.shown("LayerMain") == QStringLiteral("View_SelChInput"); }));

        // A release on a head-amp gain sends the next focus back to the gain.
        ASSERT_TRUE(m_input->isPatchFocused());
        ZEPHRA::Widget_ModuleThumbHAGain_TROV* gain = m_input->child(1)->gainThumb();
        // The signal is emitted by hand, so no mouse event moves the focus and only the panel's
        // reaction to the release is tested.
        emit gain->released(gain);
        EXPECT_FALSE(m_input->isPatchFocused());
    }

    std::string geqGain(int32_t mix, int32_t band)
    {
        // Bands count from 0, as in the model.
        return "/Mixing/Mix:" + std::to_string(mix) + "/GEQ:0/Band:" + std::to_string(band) + "/Gain:0";
    }

    // The GEQ panel of the screen for one mix, shown.
    class GEQPanelTest : public LinkedPanelsTest {
    protected:
        void SetUp() override
        {
            // The base fixture has to run first, since makePanel() needs its view.
            LinkedPanelsTest::SetUp();
            m_geq = makePanel(kMixLeft);
        }
        // The gains live in the shared model, and a band left away from 0 dB would use up one of
        // the fifteen that the next test may adjust. Both mixes are reset explicitly, without
        // relying on their link.
        void TearDown() override
        {
            for (int32_t mix : { kMixLeft, kMixLeft + 1 }) {
                for (int32_t band = 0; band < ZEPHRA::Widget_SelChModuleGEQ::kBandCount; ++band)
                    setValue(geqGain(mix, band), 0);
            }
            tick();
        }
        ZEPHRA::Widget_SelChModuleGEQ* makePanel(int32_t mix)
        {
            auto* panel = new ZEPHRA::Widget_SelChModuleGEQ(m_view);
            panel->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[4]);
            // EXPECT and not ASSERT, because ASSERT can be used only in functions that return
            // void.
            EXPECT_EQ(panel->setChInfo(ZephraChInfo(ZephraChInfo::kMix, mix)), 0);
            // The view is already on screen, and Qt keeps a child added to a visible parent hidden
            // until it is shown. Raising it is needed because the gate panel has the same
            // rectangle.
            panel->show();
            panel->raise();
            return panel;
        }
        QColor markColour(const char* name) const
        {
            auto* mark = m_geq->findChild<UIWidgets::PALabel*>(QString::fromLatin1(name));
            // A missing label gives an invalid colour, which equals none of the expected ones, so
            // the test fails instead of following a null pointer.
            return mark != nullptr ? mark->textColor() : QColor();
        }
        void overviewMouse(QEvent::Type type, int x)
        {
            QMouseEvent event(type, QPoint(x, 5), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            bool consumed = true;
            m_geq->mouseGraphOverview(*m_geq->graphOverview(), event, consumed);
        }
        void shift(bool press)
        {
            const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
            UIWidgets::HUIButtonEvent event(UIWidgets::PanelId(7 << 16), press ? types.buttonPress : types.buttonRelease);
            (void)(press ? m_geq->panelButtonPressEvent(&event) : m_geq->panelButtonReleaseEvent(&event));
        }

        ZEPHRA::Widget_SelChModuleGEQ* m_geq = nullptr;
    };

    TEST_F(GEQPanelTest, TheStripOffsetMarksTheShownBandsAndTheOverviewWindowFollowsADragBeyondTenPixels)
    {
        UIWidgets::PAScrollArea* strip = m_geq->faderScroll();
        ASSERT_NE(strip, nullptr);
        // Band 8 is one pixel off the regular step, which would give -6 + 43 * 8 = 338; band 3 is
        // on it.
        EXPECT_EQ(m_geq->bandSlider(8)->x(), 339);
        EXPECT_EQ(m_geq->bandSlider(3)->x(), -6 + 43 * 3);
        const struct {
            int offset;
            int32_t first;
            int32_t last;
            const char* white;
            const char* grey;
        } rows[] = { { 0, 0, 5, "20", "80" }, { 516, 12, 17, "315", "80" } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.offset);
            strip->setOffsetValue(row.offset);
            // Starts at -1, which is no band, so a call that fills in nothing cannot pass.
            int32_t first = -1;
            int32_t last = -1;
            m_geq->visibleBands(first, last, false);
            EXPECT_EQ(first, row.first);
            EXPECT_EQ(last, row.last);
            EXPECT_EQ(markColour(row.white), QColor(Qt::white));
            EXPECT_EQ(markColour(row.grey), QColor(Qt::darkGray));
        }
        strip->setOffsetValue(0);
        ASSERT_EQ(m_geq->overviewWindow(), QRect(0, 0, 42, 25));
        // Position 20 is inside the window, which covers 0 to 41, so this press starts a drag
        // instead of centring the window.
        overviewMouse(QEvent::MouseButtonPress, 20);
        overviewMouse(QEvent::MouseMove, 30);
        EXPECT_EQ(m_geq->overviewWindow().x(), 0) << "10 px is no drag yet";
        // At 11 px the drag begins, and the window moves by the full 11 px from the press, not
        // just by the one beyond the limit.
        overviewMouse(QEvent::MouseMove, 31);
        EXPECT_EQ(m_geq->overviewWindow().x(), 11);
        EXPECT_GT(strip->offsetValue(), 0);
        overviewMouse(QEvent::MouseButtonRelease, 31);
        // A press beside the window centres it there.
        overviewMouse(QEvent::MouseButtonPress, 150);
        // The strip follows and the window follows the strip: a pixel of rounding.
        EXPECT_NEAR(m_geq->overviewWindow().x(), 150 - 21, 1);
        overviewMouse(QEvent::MouseButtonRelease, 150);
    }

    TEST_F(GEQPanelTest, WithFifteenBandsAdjustedOnlyTheyMoveAndTheLinkedPartnerFollows)
    {
        auto* count = m_geq->findChild<UIWidgets::PALabel*>(QStringLiteral("AvailableBands"));
        ASSERT_NE(count, nullptr);
        // Counts the bands that may still leave 0 dB; with all gains at 0 that is the full
        // fifteen.
        EXPECT_EQ(count->text(), QStringLiteral("15"));
        // Through the band's slider, as a drag writes: the linked right side follows.
        ModelFramework::IModelData* gain = m_geq->bandSlider(0)->modelData(0);
        ASSERT_NE(gain, nullptr);
        EXPECT_GE(gain->setValue(KVariant(int32_t(300)), 0), 0);
        EXPECT_EQ(value(geqGain(kMixLeft + 1, 0)), 300);
        // Bands 1 to 14 join band 0 from above and make exactly fifteen, so the count falls to 0.
        for (int32_t band = 1; band < 15; ++band)
            setValue(geqGain(kMixLeft, band), 300);
        tick();
        EXPECT_EQ(count->text(), QStringLiteral("0"));
        EXPECT_TRUE(m_geq->bandSlider(14)->isEnabled());
        // With none left, bands still at 0 dB are locked, while band 14, already adjusted, stays
        // usable.
        EXPECT_FALSE(m_geq->bandSlider(20)->isEnabled());
        EXPECT_FALSE(m_geq->gainLabel(20)->isEnabled());
        // A sixteenth band away from 0 dB is set back.
        setValue(geqGain(kMixLeft, 20), 300);
        // The write above goes to the model directly, past the disabled slider. The panel notices
        // it only during this tick and then sets the gain back to 0.
        tick();
        EXPECT_EQ(value(geqGain(kMixLeft, 20)), 0);
        EXPECT_EQ(m_geq->bandSlider(20)->parameterValue(0).getInteger(), 0);
    }

    TEST_F(GEQPanelTest, AFaderPageChangeFocusesItsBandAndShiftTogglesTheKnobOrHeldResetsTheBand)
    {
        QApplication::setActiveWindow(m_view->window());
        // Band 3 has the focus. Origin 'c' is fader 3 of a page: its band takes the focus; 'i'
        // is past the page's 8 faders.
        m_geq->bandSlider(3)->setFocus(Qt::OtherFocusReason);
        // Focus changes arrive through the event loop, and the check after the 'i' write means
        // nothing unless band 3 really has the focus.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_geq->focusedSlider() == m_geq->bandSlider(3); }));
        // Origins run on from the letter of the first fader: 'c' is the third, 'h' the eighth and
        // 'i' the ninth, so this write changes the gain of band 5 but leaves the focus alone.
        EXPECT_GE(m_geq->bandSlider(5)->modelData(0)->setValue(KVariant(int32_t(100)), 'i'), 0);
        tick();
        EXPECT_EQ(m_geq->focusedSlider(), m_geq->bandSlider(3));
        // 200 differs from the 100 written before, so this is again a real change and not a
        // repeat.
        EXPECT_GE(m_geq->bandSlider(5)->modelData(0)->setValue(KVariant(int32_t(200)), 'c'), 0);
        tick();
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_geq->focusedSlider() == m_geq->bandSlider(5); }));

        const std::string knob = "/ConsoleStatus/GUI:0/GEQ:0/KnobAssign:0";
        setValue(knob, 0);
        tick();
        // Press and release follow each other without the event loop running in between, which
        // makes this a tap.
        shift(true);
        shift(false);
        tick();
        EXPECT_EQ(value(knob), 1) << "a tap switches the knob's role";
        shift(true);
        // The button stays down while the loop runs, so the press becomes a hold. Band 5 has the
        // focus from the steps above, and its gain goes from 200 to 0.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return value(geqGain(kMixLeft, 5)) == 0; }));
        shift(false);
        tick();
        EXPECT_EQ(value(knob), 1) << "held, it resets and does not toggle";
    }

    TEST_F(GEQPanelTest, InTheEditorTheFaderAssignmentIsHiddenAndNeverWritten)
    {
        // Has to come before makePanel(). The panel from SetUp was built without this setting,
        // hence the second one below.
        SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n");
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().getApplicationType(), ZEPHRA::ZephraProductInfo::kEditor);
        const std::string on = "/ConsoleSetup/Common:0/GEQOnFader:0/On:0";
        const std::string target = "/ConsoleStatus/Common:0/GEQOnFader:0/TargetGEQ:0";
        const std::string start = "/ConsoleSetup/Common:0/GEQOnFader:0/Mix:0/StartBand:0";
        setValue(on, 1);
        // 7 and 4 are simply distinct from the 0 restored at the end, so a write by the panel
        // would show.
        setValue(target, 7);
        setValue(start, 4);
        tick();
        ZEPHRA::Widget_SelChModuleGEQ* panel = makePanel(kMixLeft + 1);
        EXPECT_FALSE(panel->faderAssign()->isVisibleTo(panel));
        // Scrolling, hiding and deleting the panel must all leave the three values as they were,
        // so they are read only after the last of these.
        panel->faderScroll()->setOffsetValue(900);
        panel->hide();
        // Deleting a child also removes it from m_view, so the view does not delete it a second
        // time.
        delete panel;
        EXPECT_EQ(value(on), 1);
        EXPECT_EQ(value(target), 7);
        EXPECT_EQ(value(start), 4);
        // TearDown resets only the band gains, so these shared parameters are put back here.
        setValue(on, 0);
        setValue(target, 0);
        setValue(start, 0);
    }

} // namespace
} // namespace ConsoleGUITest

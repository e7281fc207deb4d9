/*
 * Runs the EQ panel against the real model and GUI system instead of fakes. SetUp() brings the
 * system up in a fixed order: artwork, system thread, state change, view instance, panel, opened
 * view, open module and finally the channel. The tests then read and write parameters by path
 * through the panel itself, and call tick() when a model change has to reach the widgets. A small
 * second panel, ControlPanel, is put on the same view to check how focus is restored there.
 */
#include "ConsoleGUITestSupport.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"

#include <QApplication>
#include <QMouseEvent>

#include <array>
#include <cstring>
#include <string>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::Widget_SelChModuleEQ;
    using ZEPHRA::ZephraChInfo;
    using Handle = Widget_SelChModuleEQ::Handle;

    const char* const kBandSelect = "/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:";
    const char* const kShiftLED = "/ConsoleStatus/PanelLEDState:0/Shift:0";
    const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kLMGain = "/Mixing/InputChannel:0/PEQ:0/Bank:0/Band:0/Gain:0";

    // The EQ panel on the selected-channel screen, which is the view on top, over the shipped
    // model of mixer type "TZ8".
    class ShippedEQPanelTest : public ConsoleGUIFixture {
    protected:
        // A failed ASSERT here ends SetUp() and keeps the test body from running, so each step can
        // rely on the ones before it.
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ZephraArtwork::registerArtwork();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            RecordingHolder& holder = m_gui.holderOf("View_SelChView");
            ASSERT_EQ(holder.createInstance(), 0);
            RecordingView* view = holder.view();
            ASSERT_NE(view, nullptr);
            // The screen's default focus needs a slider to land on.
            auto* anchor = new UIWidgets::PASlider2(view, 0);
            anchor->setGeometry(0, 0, 4, 4);
            anchor->setFocusPolicy(Qt::StrongFocus);
            m_panel = new Widget_SelChModuleEQ(view);
            m_panel->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[1]);
            // The window is made active before the view opens, since focus on a handle needs an
            // active window.
            QApplication::setActiveWindow(view->window());
            ASSERT_EQ(m_gui.open("View_SelChView"), 0);
            // The view becomes the top one some time after open() returns. Focus is restored only
            // for a view on top, so the tests must not start earlier.
            ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return view->isTopView(); }));
            setValue(kOpenModule, Widget_SelChModuleEQ::kModuleId);
            ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
        }
        // Puts back the gain and the remembered band of each channel kind. The writes go through
        // m_panel, so they must happen while the panel still exists.
        void TearDown() override
        {
            setValue(kLMGain, 0);
            for (int32_t kind = 0; kind < ZephraChInfo::kKindCount; ++kind)
                setValue(kBandSelect + std::to_string(kind), 0);
        }

        int32_t value(const std::string& path) { return m_panel->valueOf(QString::fromStdString(path)).getInteger(); }
        void setValue(const std::string& path, int32_t value)
        {
            // Zero and positive results both count as success; the path is printed so that a
            // failing write can be told from the others.
            EXPECT_GE(m_panel->setValueOf(QString::fromStdString(path), KVariant(value)), 0) << path;
        }
        // Lets the model's changes reach the widgets.
        void tick()
        {
            // ASSERT leaves tick() only, not the test that called it; the failure is still
            // recorded.
            ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
            TestConsoleGUI::spin(40);
        }
        void focus(Handle index)
        {
            m_panel->handle(index)->setFocus(Qt::OtherFocusReason);
            // Waits until the panel itself names the handle as focused, so that what the panel
            // does on a focus change is under way before the test goes on.
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_panel->focusedHandle() == m_panel->handle(index); }));
        }
        // The channel kind is the index of the EQBandSelect parameter, so one loop over the kinds
        // takes a snapshot that can be compared as a whole.
        std::array<int32_t, ZephraChInfo::kKindCount> bandSelects()
        {
            std::array<int32_t, ZephraChInfo::kKindCount> values {};
            for (int32_t kind = 0; kind < ZephraChInfo::kKindCount; ++kind)
                values[size_t(kind)] = value(kBandSelect + std::to_string(kind));
            return values;
        }

        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        TestConsoleGUI m_gui;
        Widget_SelChModuleEQ* m_panel = nullptr;
    };

    TEST_F(ShippedEQPanelTest, TheRememberedBandBelongsToTheChannelKind)
    {
        focus(Handle::HandleLM);
        // The remembered band is stored as a number: 3 stands for LM here, and further down 0 for
        // HP and 2 for L.
        EXPECT_EQ(value(kBandSelect + std::to_string(ZephraChInfo::kInput)), 3);

        // Another input channel starts on LM as well.
        m_panel->clearChildFocus();
        // The channel changes from input 0 to input 1 but its kind does not, so the 3 written
        // above still applies.
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 1)), 0);
        EXPECT_EQ(m_panel->restoreFocus(), 0);
        EXPECT_TRUE(
            TestConsoleGUI::spinUntil([&] { return m_panel->focusedHandle() == m_panel->handle(Handle::HandleLM); }));

        // A stereo input remembers HP, which it does not show: L instead.
        setValue(kBandSelect + std::to_string(ZephraChInfo::kStereoInput), 0);
        m_panel->clearChildFocus();
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kStereoInput, 0)), 0);
        EXPECT_EQ(m_panel->restoreFocus(), 0);
        EXPECT_TRUE(
            TestConsoleGUI::spinUntil([&] { return m_panel->focusedHandle() == m_panel->handle(Handle::HandleL); }));
        // Falling back to L also replaces the remembered 0 by 2, while the value of the input kind
        // stays at 3.
        EXPECT_EQ(value(kBandSelect + std::to_string(ZephraChInfo::kStereoInput)), 2);
        EXPECT_EQ(value(kBandSelect + std::to_string(ZephraChInfo::kInput)), 3);
    }

    TEST_F(ShippedEQPanelTest, AnInvalidChannelWritesNoBandSelect)
    {
        focus(Handle::HandleHM);
        // Taken after the focus on HM, so the write that focus causes on a valid channel is
        // already part of the snapshot.
        const auto before = bandSelects();
        ASSERT_EQ(m_panel->setChInfo(ZephraChInfo()), 0);
        EXPECT_EQ(m_panel->modelData(30), nullptr);
        // Without a valid channel the "#CATEGORY" part has nothing to be replaced by. The name
        // keeps it and no model data is bound, so there is no parameter to write to.
        EXPECT_EQ(m_panel->parameterName(30), QStringLiteral("/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:#CATEGORY"));
        (void)m_panel->restoreFocus();
        // On a valid channel this focus change would store a band; here it must leave all the
        // kinds as they were.
        m_panel->handle(Handle::HandleL)->setFocus(Qt::OtherFocusReason);
        m_panel->clearChildFocus();
        tick();
        EXPECT_EQ(bandSelects(), before);
    }

    TEST_F(ShippedEQPanelTest, TheShiftLEDTellsThatAHoldWouldResetTheGain)
    {
        const std::string gain = kLMGain;
        // Any gain other than 0 would do: the LED tells whether there is something to reset.
        setValue(gain, 60);
        tick();
        focus(Handle::HandleLM);
        tick();
        EXPECT_EQ(value(kShiftLED), 1);
        setValue(gain, 0);
        tick();
        EXPECT_EQ(value(kShiftLED), 0);
        setValue(gain, 60);
        tick();
        EXPECT_EQ(value(kShiftLED), 1);
        // Another module open: the LED is left alone; no focused band: off.
        setValue(kOpenModule, 7);
        tick();
        m_panel->clearChildFocus();
        // There is no tick() between clearing the focus and this check, so the LED has to go off
        // within clearChildFocus() itself.
        EXPECT_EQ(value(kShiftLED), 0);
    }

    TEST_F(ShippedEQPanelTest, AGainWriteMovesTheHandleAndADragWritesTheFrequency)
    {
        // All bands start at 1 kHz and 0 dB, one over the other.
        const QPoint before = m_panel->handle(Handle::HandleLM)->pos();
        int32_t error = 0;
        // Asks the model for the top gain instead of fixing a number. With 0 dB at step 107, half
        // of 214, the handle climbs 213 - 107 = 106 pixels, and up means a smaller y.
        setValue(kLMGain, m_panel->modelData(18)->getMaximum(&error).getInteger());
        tick();
        // The top gain is step 213 of 214: one pixel below +20 dB.
        EXPECT_EQ(m_panel->handle(Handle::HandleLM)->pos(), before - QPoint(0, 106));

        const std::string frequency = "/Mixing/InputChannel:0/PEQ:0/Bank:0/Band:0/Frequency:0";
        const int32_t start = value(frequency);
        focus(Handle::HandleLM);
        const QPoint from = m_panel->handle(Handle::HandleLM)->pos() + QPoint(41, 44);
        // Hands the events straight to mouseGraph(), so the drag does not depend on which widget
        // lies under the pointer.
        const auto mouse = [&](QEvent::Type type, const QPoint& at) {
            QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            bool consumed = true;
            m_panel->mouseGraph(*m_panel->graph(), event, consumed);
        };
        mouse(QEvent::MouseButtonPress, from);
        // The press is held pending for a while. Moving before that has ended would not test the
        // drag.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !m_panel->isPressPending(); }));
        mouse(QEvent::MouseMove, from + QPoint(40, 0));
        mouse(QEvent::MouseButtonRelease, from + QPoint(40, 0));
        EXPECT_GT(value(frequency), start);
        // Saves a picture of the panel only when the variable names a folder; an ordinary run
        // skips this block.
        if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
            tick();
            m_panel->redrawCurve();
            m_panel->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/eq_panel_shipped.png"));
        }
        // TearDown() does not reset the frequency, so the test puts it back itself.
        setValue(frequency, start);
    }

    // A panel of the gate's module with one control, on the same screen.
    class ControlPanel : public ZEPHRA::Widget_SelChModuleAbstract {
    public:
        explicit ControlPanel(QWidget* parent)
            : Widget_SelChModuleAbstract(parent)
        {
            setModuleId(6);
            control = new UIWidgets::PAButton(this, 0, QStringLiteral("ON"), 0);
            control->setObjectName(QStringLiteral("Control"));
            control->setFocusPolicy(Qt::ClickFocus);
            // Comes after the control has been created and named, as the panel remembers a focused
            // child by its object name.
            connectChildFocus();
        }
        UIWidgets::PAButton* control = nullptr;
    };

    TEST_F(ShippedEQPanelTest, OnTopTheRememberedControlGetsTheFocusBack)
    {
        auto* panel = new ControlPanel(m_panel->parentWidget());
        panel->setGeometry(ZEPHRA::SelChViewConstants::kPanelRects[2]);
        // A child added to a parent that is already visible stays hidden until it is shown, and a
        // hidden control cannot take the focus.
        panel->show();
        EXPECT_EQ(panel->restoreFocus(), kFailed) << "nothing remembered";
        panel->control->setFocus(Qt::OtherFocusReason);
        // Once the module reads 6, the panel has handled the focus change, and so there is a
        // control to restore.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return value(kOpenModule) == 6; }));
        panel->clearChildFocus();
        panel->control->hide();
        EXPECT_EQ(panel->restoreFocus(), kFailed) << "hidden";
        panel->control->show();
        panel->control->setEnabled(false);
        EXPECT_EQ(panel->restoreFocus(), kFailed) << "disabled";
        panel->control->setEnabled(true);
        // The name outlived both refusals: as soon as the control is visible and enabled again,
        // the same call succeeds.
        EXPECT_EQ(panel->restoreFocus(), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return panel->control->hasFocus(); }));
    }

} // namespace
} // namespace ConsoleGUITest

// The gate and compressor pages: key-in choices, gate types, the dynamics meters, the one-knob
// mode and the copy and paste of their menus.
#include "ModuleViewsFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraGUI/Common/widget_GateCurve.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "wmsg/WarningManager.h"

namespace ConsoleGUITest {
namespace {

    // Each choice is made by calling the popup handler with a row, and is then checked in the
    // model text, the option button's text and its enabled state.
    TEST_F(ModuleViewsTest, GateKeyInChoicesWriteTheSelectionAndSource)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(gate->isTopView());
        const std::string select = inputPath(0, "Gate:0/KeyIn:0/SourceSelect:0");
        const std::string source = inputPath(0, "Gate:0/KeyIn:0/Source:0");
        // A source of 0 marks the self rows, for which the stored Source field is not compared.
        struct Case {
            int32_t row;
            const char* stored;
            uint32_t source;
            const char* option;
            bool optionEnabled;
        };
        // The rows with a source come first, so the self rows must clear and disable an option
        // button that was filled and enabled just before.
        const Case cases[] = {
            { 2, "OTHER POST EQ", ZEPHRA::PatchValue(0, 30, 3, 0, 0).toId(), "Ch 1\nPost EQ", true },
            { 3, "MIX OUT", ZEPHRA::PatchValue(0, 33, 0, 0, 0).toId(), "Mix Out 1", true },
            { 1, "SELF POST EQ", 0, "", false },
            { 0, "SELF PRE EQ", 0, "", false },
        };
        // The cast gives null for a widget of another class as well as for a missing tag, and the
        // ASSERT stops the test in both cases.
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
            EXPECT_EQ(gate->keyInOptionText(), QString::fromLatin1(c.option));
            EXPECT_EQ(option->isEnabled(), c.optionEnabled);
        }

        // A channel row names its channel; a stored number past the list shows channel 1.
        gate->onSelectKeyInSrcSelectPopupMenu(2);
        tick();
        // Rows count from 0 and channel names from 1, so row 4 stores number 4 and shows "Ch 5".
        // The loop ended on a self row, which is why row 2 had to be chosen again first.
        gate->onSelectKeyInSourcePopupMenu(4);
        tick();
        EXPECT_EQ(ZEPHRA::PatchValue(static_cast<uint32_t>(value(source))).getNumber(), 4);
        EXPECT_EQ(gate->keyInOptionText(), QStringLiteral("Ch 5\nPost EQ"));
        // Number 40 is written straight to the model, since it stands for a value the popup does
        // not offer.
        setValue(source, KVariant(ZEPHRA::PatchValue(0, 30, 3, 0, 40).toId()));
        tick();
        EXPECT_EQ(gate->keyInOptionText(), QStringLiteral("Ch 1\nPost EQ"));
    }

    TEST_F(ModuleViewsTest, GateTypeMovesTheControlsToTheTypesSetAndNamesTheMenuResults)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 5);
        ASSERT_NE(gate, nullptr);
        auto* threshold = gate->findByTag(1);
        ASSERT_NE(threshold, nullptr);
        // The type is the text stored in the model, while the set is the path segment holding that
        // type's parameters: "DUCKING" goes with Ducking:0. The default kind is the _CopyType
        // expected in the confirmation.
        struct Case {
            int32_t row;
            const char* type;
            const char* set;
            uint32_t curveType;
            const char* copyName;
            int32_t defaultKind;
        };
        // GATE comes last on purpose for the checks after the loop, which expect the copied kind
        // to be 6.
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
            const QString expected = QStringLiteral("/Mixing/InputChannel:5/Gate:0/Bank:0/%1:0/Threshold:0").arg(c.set);
            // A missing model gives an empty string, so the comparison fails with a readable
            // message instead of following a null pointer. The threshold is the same widget in
            // both passes; only the path it is bound to changes.
            EXPECT_EQ(threshold->modelData(0) != nullptr
                    ? QString::fromLatin1(threshold->modelData(0)->getPath(nullptr))
                    : QString(),
                expected);

            gate->menuCopy();
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_COPY") > 0; }));
            // The copy message names the type, so it has to say "Ducking" in the first pass. The
            // compare message below has to contain "Gate" for both types.
            EXPECT_NE(m_warnings.lastText("WMID_MENU_COPY").find(c.copyName), std::string::npos);
            gate->menuCompare();
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_COMPARE") > 0; }));
            EXPECT_NE(m_warnings.lastText("WMID_MENU_COMPARE").find("Gate"), std::string::npos);

            // Properties left from the pass before would satisfy the wait below at once, since it
            // looks for a view whose properties are not empty.
            if (m_confirmDefault.view() != nullptr)
                m_confirmDefault.view()->openProperties.clear();
            gate->menuDefault();
            EXPECT_TRUE(TestConsoleGUI::spinUntil(
                [&] { return m_confirmDefault.view() != nullptr && !m_confirmDefault.view()->openProperties.isEmpty(); }));
            // EXPECT does not stop the test when the wait runs out, so the view is checked again
            // before it is used.
            if (m_confirmDefault.view() != nullptr) {
                const QVariantMap& asked = m_confirmDefault.view()->openProperties;
                EXPECT_EQ(asked.value("_CopyType").toInt(), c.defaultKind);
                EXPECT_EQ(asked.value("_ViewName").toString(), QStringLiteral("View_SelChGate"));
                EXPECT_EQ(asked.value("_ChInfoData").toUInt(), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
            }
            // The confirmation is closed in each pass, so the next menuDefault() does not start
            // with it still on the layer.
            ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_ConfirmReturnDefaultChSetting"), false), 0);
            tick();
        }
        // A gate copy is no compressor: the gate menu offers paste and compare, by kind.
        EXPECT_EQ(ZEPHRA::ZephraCopyBuffer::getCopiedKind(nullptr), 6);
        // Paste is offered because the buffer holds kind 6, which equals the default kind of the
        // GATE row copied last.
        EXPECT_EQ(gate->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
    }

    TEST_F(ModuleViewsTest, GateKeyInCueFollowsTheSelectedChannelAndGoesOffAtClose)
    {
        // Reads the key-in cue flag of one input, where 1 is on and 0 is off.
        const auto cue = [&](int32_t input) {
            return value("/Volatile/Cue:0/InputChannel:" + std::to_string(input) + "/Gate:0/KeyIn:0/On:0");
        };
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        // The cue is switched on in the model and not by a button, so the page has to notice it
        // before the selection moves.
        setValue("/Volatile/Cue:0/InputChannel:0/Gate:0/KeyIn:0/On:0", KVariant(uint8_t(1)));
        tick();
        // Selecting an unpaired channel moves the cue: input 0 is cleared and input 1 is set.
        select(ZephraChInfo::kInput, 1);
        EXPECT_EQ(cue(0), 0);
        EXPECT_EQ(cue(1), 1);
        EXPECT_EQ(gate->cueChannel(), ZephraChInfo(ZephraChInfo::kInput, 1));

        // Within a stereo pair the cue stays where it is (the model cues both sides of a pair).
        select(ZephraChInfo::kInput, kPairLeft);
        EXPECT_EQ(cue(1), 0);
        EXPECT_EQ(cue(kPairLeft), 1);
        // Moving from the left to the right side changes the selection but not the cue, so the cue
        // channel stays the left one.
        select(ZephraChInfo::kInput, kPairRight);
        EXPECT_EQ(cue(kPairLeft), 1);
        EXPECT_EQ(gate->cueChannel(), ZephraChInfo(ZephraChInfo::kInput, kPairLeft));

        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerMain"), QStringLiteral("View_SelChGate"), false), 0);
        tick();
        // Both sides are read after the close, because a cue left on either one would outlive the
        // page that set it.
        EXPECT_EQ(cue(kPairLeft), 0);
        EXPECT_EQ(cue(kPairRight), 0);
    }

    TEST_F(ModuleViewsTest, DynamicsMetersFollowThePairingAndTheKeyInSource)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        using Meters = std::vector<QString>;
        // Each entry is a meter's name and the channel number it reads. An unpaired input shows
        // the four mono meters, all on its own channel.
        EXPECT_EQ(shownMeters(*gate), (Meters { "MeterKeyInMono:0", "MeterInMono:0", "MeterGr:0", "MeterOutMono:0" }));
        // The lower channel of a pair is its left side, whichever is selected.
        for (int32_t selected : { kPairLeft, kPairRight }) {
            select(ZephraChInfo::kInput, selected);
            // Key-in, input and output each split into a left and a right meter, reading 2 and 3.
            // Gain reduction stays a single meter and follows the selected side.
            EXPECT_EQ(shownMeters(*gate),
                (Meters { "MeterKeyInStL:2", "MeterKeyInStR:3", "MeterInStL:2", "MeterInStR:3",
                    QStringLiteral("MeterGr:%1").arg(selected), "MeterOutStL:2", "MeterOutStR:3" }));
        }
        // A stereo input keyed from a mix hears one key-in signal, at its own position.
        select(ZephraChInfo::kStereoInput, 1);
        gate->onSelectKeyInSrcSelectPopupMenu(View_SelChGate::MixOut);
        tick();
        // Only the key-in meter becomes mono, reading the selected number 1. Input and output
        // still show both sides, 0 and 1.
        EXPECT_EQ(shownMeters(*gate),
            (Meters { "MeterKeyInMono:1", "MeterInStL:0", "MeterInStR:1", "MeterGr:1", "MeterOutStL:0",
                "MeterOutStR:1" }));
        // Replaces the mix choice written to the model above with a self source.
        gate->onSelectKeyInSrcSelectPopupMenu(View_SelChGate::SelfPreEQ);
        tick();
    }

    TEST_F(ModuleViewsTest, TheThresholdMarkStandsBesideTheKeyInMeterAtTheThreshold)
    {
        // The height is counted up from the meter's bottom edge: 0 dB gives 215 and -60 dB gives
        // 2.
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(0), 215);
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(-60), 2);
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(12), 215) << "above 0 dB it stays at the top";
        // Low values are held as well: -200 gives the same height as -126.
        EXPECT_EQ(View_SelChDynamics::thresholdHeight(-200), View_SelChDynamics::thresholdHeight(-126));

        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 0);
        ASSERT_NE(gate, nullptr);
        UIWidgets::PAWidget* mark = gate->findByTag(28);
        ASSERT_NE(mark, nullptr);
        const ZEPHRA::Widget_Meter* meter = gate->meter(View_SelChDynamics::KeyInMono);
        const std::string threshold = inputPath(0, "Gate:0/Bank:0/Gate:0/Threshold:0");
        for (int32_t decibels : { 0, -60 }) {
            SCOPED_TRACE(decibels);
            // The model holds hundredths of a decibel, so -60 dB is written as -6000.
            setValue(threshold, KVariant(int32_t(decibels * 100)));
            tick();
            // QRect::bottom() is the last row inside the rectangle, so one is added to get the
            // edge just below it.
            const int32_t bottom = meter->geometry().bottom() + 1;
            // Half the mark's height is taken off so that its middle, not its top, lies at the
            // threshold. For a mark 10 high above a bottom edge at 300, 0 dB gives 300 - 5 - 215 =
            // 80.
            EXPECT_EQ(mark->y(), bottom - mark->height() / 2 - View_SelChDynamics::thresholdHeight(decibels));
            // The mark starts one and a half of its widths left of the meter, which leaves a gap
            // of half a width: a mark 10 wide starts 15 to the left and ends 5 short.
            EXPECT_EQ(mark->x(), meter->x() - mark->width() / 2 - mark->width());
        }
    }

    TEST_F(ModuleViewsTest, CompKeyInShowsTheTwoSelfSourcesAndWritesTheChoice)
    {
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 4);
        ASSERT_NE(comp, nullptr);
        const std::string select = inputPath(4, "Comp:0/KeyIn:0/SourceSelect:0");
        // Only the exact text "SELF POST EQ" gives index 1. Other sources and the same words in
        // lower case fall back to index 0, shown as "Self Pre EQ".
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
        // A row outside the two choices must leave the stored text alone, so the value from row 1
        // is expected again.
        comp->selectPopupMenuKeyInSrcSelect(2);
        tick();
        EXPECT_EQ(text(select), "SELF POST EQ") << "no third row";
        // The meters read the compressor's points.
        EXPECT_EQ(comp->meter(View_SelChDynamics::KeyInMono)->accessor().meterPoint(), 16);
        EXPECT_EQ(comp->meter(View_SelChDynamics::InMono)->accessor().meterPoint(), 14);
        EXPECT_EQ(comp->meter(View_SelChDynamics::GainReduction)->accessor().meterPoint(), 17);
        EXPECT_EQ(comp->meter(View_SelChDynamics::OutMono)->accessor().meterPoint(), 18);
    }

    TEST_F(ModuleViewsTest, CompOneKnobIsConfirmedBeforeItGoesOnAndThenLeavesOnlyTheDepth)
    {
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 6);
        ASSERT_NE(comp, nullptr);
        const std::string oneKnob = inputPath(6, "Comp:0/Bank:0/OneKnob:0/On:0");
        // One-knob is set to off first, so the click below is a request to switch it on.
        setValue(oneKnob, KVariant(uint8_t(0)));
        tick();
        auto* button = qobject_cast<UIWidgets::PAButton*>(comp->findByTag(View_SelChComp::kOneKnobTag));
        ASSERT_NE(button, nullptr);
        click(*button);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_confirmOneKnob.view() != nullptr; }));
        ASSERT_NE(m_confirmOneKnob.view(), nullptr);
        // The confirmation receives the address of the field, which lets it write the value
        // without knowing the page.
        EXPECT_EQ(m_confirmOneKnob.view()->openProperties.value("_ModelAdrs").toString(),
            QString::fromStdString(oneKnob));
        // Pending updates are let through before the value is read, so a late write by the button
        // would show up here.
        tick();
        EXPECT_EQ(value(oneKnob), 0) << "the confirmation writes it, not the button";
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_ConfirmCompOneKnob"), false), 0);
        tick();
        ASSERT_TRUE(comp->isTopView());

        // Switched on (as the confirmation does): the full controls stop, the depth takes over.
        setValue(oneKnob, KVariant(uint8_t(1)));
        tick();
        // These sliders must also lose the knob inside them, whereas the controls in the next loop
        // are checked only for being disabled.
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
        // Focus has to move, because the control that could hold it before is now disabled.
        EXPECT_EQ(QApplication::focusWidget(), comp->findByTag(View_SelChComp::kDepthSliderTag));

        // Off needs no confirmation.
        click(*button);
        tick();
        EXPECT_EQ(value(oneKnob), 0);
        EXPECT_TRUE(comp->findByTag(5)->isEnabled());
        EXPECT_FALSE(comp->findByTag(View_SelChComp::kDepthSliderTag)->isVisibleTo(comp));
        // Hiding the depth slider takes away the focused widget, so focus goes back to the slider
        // with tag 5, which is enabled again.
        EXPECT_EQ(QApplication::focusWidget(), comp->findByTag(5)) << "the depth slider is not remembered";
    }

    TEST_F(ModuleViewsTest, CompMenuOffersPasteOnlyForACompressorCopy)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 8);
        ASSERT_NE(gate, nullptr);
        // Leaves a gate copy in the copy buffer, which the compressor page then finds when it
        // opens.
        gate->menuCopy();
        View_SelChComp* comp = openComp(ZephraChInfo::kInput, 9);
        ASSERT_NE(comp, nullptr);
        // Paste and compare both depend on the kind of the copy, so a gate copy disables both.
        // Copy stays enabled, as it needs nothing from the buffer.
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 0);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 0);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->enabled, 1);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->closeOnPress, 1);

        const std::string threshold = inputPath(9, "Comp:0/Bank:0/Compressor:0/Threshold:0");
        setValue(threshold, KVariant(int32_t(-2000)));
        comp->menuCopy();
        // The menu of the open page is updated by the copy itself, with no tick or reopening in
        // between.
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
        EXPECT_EQ(comp->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 1);
        select(ZephraChInfo::kInput, 10);
        const std::string target = inputPath(10, "Comp:0/Bank:0/Compressor:0/Threshold:0");
        // The target gets a value other than the copied -2000, so the check after the paste can
        // pass only if the paste wrote it.
        setValue(target, KVariant(int32_t(-3000)));
        comp->menuPaste();
        EXPECT_EQ(value(target), -2000);
        // The pasted value is read at once, but the warning is waited for while the event loop
        // runs.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.count("WMID_MENU_PASTE") > 0; }));
        EXPECT_NE(m_warnings.lastText("WMID_MENU_PASTE").find("Comp"), std::string::npos);
    }

    // "Gate Parameters Pasted" belongs to the gate page: the next page does not show it.
    TEST_F(ModuleViewsTest, APastedToastLeavesWithItsPage)
    {
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, 8);
        ASSERT_NE(gate, nullptr);
        gate->menuCopy();
        select(ZephraChInfo::kInput, 10);
        gate->menuPaste();
        WMSG::WarningManager& manager = *WMSG::WarningManager::getInstance();
        // Gives the name of the low warning now showing. A result other than 0 from the manager
        // becomes an empty string, so an empty string stands for no warning.
        const auto currentLow = [&manager] {
            char name[40] = {};
            return manager.getCurrentLowName(name, sizeof name) == 0 ? std::string(name) : std::string();
        };
        // The toast must be seen showing before the page changes. Without this wait the empty name
        // expected below could simply mean that it had not appeared yet.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return currentLow() == "WMID_MENU_PASTE"; }));
        ASSERT_NE(openComp(ZephraChInfo::kInput, 10), nullptr);
        // This is read right after the compressor page opens, with no spinning, so the toast has
        // to go with the page change and not by running out its time.
        EXPECT_EQ(currentLow(), "");
    }

} // namespace
} // namespace ConsoleGUITest

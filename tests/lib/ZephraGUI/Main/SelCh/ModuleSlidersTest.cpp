// The sliders of the dynamics and input pages follow a drag, on one side of a pair or both, and
// the depth slider rewrites the one-knob controls.
#include "ModuleViewsFixture.h"

#include "SliderDrag.h"

#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraGUI/Common/SelChModule/view_SelChCompLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChGateLayout.h"

#include <functional>

namespace ConsoleGUITest {
namespace {

    // Every slider the page shows follows the hand: a drag up (or right) raises its parameter, a
    // drag down lowers it again.
    TEST_F(ModuleViewsTest, EverySliderOfTheDynamicsAndInputPagesRisesWithADragUp)
    {
        // Each row carries a callback instead of an opened view, so its channel is selected and
        // its page opened when the loop reaches the row. The count is the number of sliders that
        // must really have been dragged.
        const struct {
            const char* page;
            std::function<UIWidgets::View*()> open;
            int sliders; // threshold, range or ratio, and the times or the gain
        } pages[] = {
            { "gate", [&] { return openGate(ZephraChInfo::kInput, 5); }, 5 },
            { "ducking",
                [&] {
                    // The type is stored before the page opens, so the page comes up with the
                    // ducking controls and the five sliders counted are theirs.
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
                // This pointer is borrowed from the slider, so it is not released here, unlike a
                // node obtained by a path lookup.
                ModelFramework::IModelData* data = slider->modelData(0);
                // Hidden, disabled and unbound sliders are passed over. The count after the loop
                // keeps this filter from hiding a page on which nothing could be dragged.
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
                // A parameter already at its lowest value cannot fall, so equality is allowed
                // here. The rise that follows must be strict, because the drag down has left room
                // for it.
                EXPECT_LE(lowered, before);
                dragKnob(*slider, 30);
                tick();
                const int32_t raised = current();
                EXPECT_GT(raised, lowered);
                dragKnob(*slider, -20);
                tick();
                EXPECT_LT(current(), raised);
                ++dragged;
            }
            EXPECT_EQ(dragged, page.sliders);
        }
    }

    // Starts both sides at the same threshold, drags the slider of the left channel and expects
    // the right channel to hold exactly the value that the drag wrote.
    TEST_F(ModuleViewsTest, AThresholdDragOnOneSideOfAPairLandsOnTheOther)
    {
        const std::string left = inputPath(kPairLeft, "Gate:0/Bank:0/Gate:0/Threshold:0");
        const std::string right = inputPath(kPairRight, "Gate:0/Bank:0/Gate:0/Threshold:0");
        setValue(inputPath(kPairLeft, "Gate:0/Bank:0/Type:0"), KVariant("GATE", 16));
        setValue(left, KVariant(int32_t(-4000)));
        View_SelChGate* gate = openGate(ZephraChInfo::kInput, kPairLeft);
        ASSERT_NE(gate, nullptr);
        // Checked before the drag, so that a pair that does not mirror is told apart from a slider
        // that does not write.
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
        // Widget y grows downwards, so a raised threshold moves the mark to a smaller y.
        EXPECT_LT(gate->findByTag(ZEPHRA::SelChGateLayout::kThresholdMarkTag)->pos().y(), markBefore.y());
    }

    // The depth is the one control dragged; threshold, ratio and gain must change as a
    // consequence, and the page must show the new threshold on both its slider and its mark.
    TEST_F(ModuleViewsTest, TheDepthSliderRewritesTheOneKnobControlsAndTheViewShowsThem)
    {
        constexpr int32_t kInput = 13;
        const auto comp = [](const char* name) { return inputPath(kInput, "Comp:0/Bank:0/Compressor:0/") + name; };
        const std::string depth = inputPath(kInput, "Comp:0/Bank:0/OneKnob:0/Depth:0");
        // Depth 0 leaves the whole range above it for the drag. Both one-knob nodes are written
        // before the page opens, so the depth slider is already in use when it appears.
        setValue(depth, KVariant(uint8_t(0)));
        setValue(inputPath(kInput, "Comp:0/Bank:0/OneKnob:0/On:0"), KVariant(uint8_t(1)));
        View_SelChComp* view = openComp(ZephraChInfo::kInput, kInput);
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> controlled = { comp("Threshold:0"), comp("Ratio:0"), comp("Gain:0") };
        // The values are taken after the page has opened with one-knob on, so changes caused by
        // switching it on are not counted as the work of the drag.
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
        for (size_t i = 0; i < controlled.size(); ++i)
            EXPECT_NE(value(controlled[i]), before[i]) << controlled[i];
        EXPECT_LT(value(comp("Threshold:0")), before[0]) << "more depth, lower threshold";
        EXPECT_NE(threshold->position(), thresholdShown);
        // The threshold fell, so the mark must stand lower on the page, which is a larger y.
        EXPECT_GT(view->findByTag(ZEPHRA::SelChCompLayout::kThresholdMarkTag)->pos().y(), markBefore.y());
    }

    // Patches the two sides of stereo input 0 to built-in ports 5 and 6, then drags the left gain
    // once with the ports linked and once with Gain Unlink on.
    TEST_F(ModuleViewsTest, AHeadAmpGainDragOnTheLeftMovesTheRightPortUnlessGainUnlinkIsOn)
    {
        constexpr int32_t kLeftPort = 5;
        constexpr int32_t kRightPort = 6;
        const auto portGain = [](int32_t port) {
            return "/Processing/BuiltIn:0/InputPort:" + std::to_string(port) + "/HeadAmp:0/Gain:0";
        };
        const std::string patches[]
            = { "/Mixing/StInChannel:0/Patch:0/Source:0", "/Mixing/StInChannel:1/Patch:0/Source:0" };
        // The model is shared by the tests of the suite, so the shipped patches are kept here and
        // written back at the end.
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
        // With a head amp behind the patch, the slider edits the gain of the port and not a node
        // of the channel.
        EXPECT_STREQ(left->modelData(0)->getPath(nullptr), portGain(kLeftPort).c_str());
        for (const int32_t unlinked : { 0, 1 }) {
            SCOPED_TRACE(unlinked);
            setValue(unlink, KVariant(uint8_t(unlinked)));
            setValue(portGain(kLeftPort), KVariant(int32_t(1000)));
            setValue(portGain(kRightPort), KVariant(int32_t(1500)));
            // Both gains were just reset to unequal values. Running the link pass before the drag
            // gets these writes processed first, so the difference measured later comes from the
            // drag.
            runChannelLinkPass();
            tick();
            dragKnob(*left, 40);
            tick();
            const int32_t moved = value(portGain(kLeftPort)) - 1000;
            EXPECT_GT(moved, 0);
            // Linked ports move by the same amount and keep their offset: if the left goes from
            // 1000 to 1400, the right goes from 1500 to 1900. Unlinked, the right stays at 1500.
            EXPECT_EQ(value(portGain(kRightPort)), unlinked != 0 ? 1500 : 1500 + moved);
        }
        setValue(unlink, KVariant(uint8_t(0)));
        for (int32_t side : { 0, 1 })
            setValue(patches[side], KVariant(uint32_t(shippedPatches[side])));
        // Lets the link engine take in the restored patches before another test uses the shared
        // model.
        runChannelLinkPass();
    }

} // namespace
} // namespace ConsoleGUITest

/*
 * Exercises the selected-channel input panel over a fake model and reads back which channels,
 * model data and looks it shows. The fixture fills the model and builds the panel anew for each
 * test. Tests that concern a channel hand it over with setChInfo, then compare the two sides,
 * child 0 and child 1, with the entries and the patch sources bound at data slots 2 and 3. The
 * look of a source name is checked twice, first as a plain function of source and mixer type and
 * then in the painted pixels.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleInput_TROV.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_InputBase.h"

#include <QTest>

#include <algorithm>
#include <string>

using ZEPHRA::PatchInfo;
using ZEPHRA::PatchValue;
using ZEPHRA::Widget_SelChModuleInput_TROV;
using ZEPHRA::ZephraChInfo;

namespace {

// The fixture stores the sources under this key and the tests look them up by it, so a change of
// the path has to be made here for both.
std::string sourceOf(const ZephraChInfo& channel)
{
    return channel.getName(ZephraChInfo::kNameAddress) + "/Patch:0/Source:0";
}

// Packs a source kind and number into the integer that the model holds; the remaining PatchInfo
// fields stay 0.
uint32_t patch(int32_t kind, int32_t number)
{
    return PatchInfo(0, kind, 0, 0, number).toId();
}

// The input panel over a fake model with the patch sources of the first inputs, stereo inputs and
// effect returns. Without the model broker no input channel reads as paired.
class InputPanelTest : public CommonFixture {
protected:
    InputPanelTest()
    {
        ensureArtwork();
        // Numbers 0 to 3 of each kind cover every selected channel that has a source, along with
        // its partner: stereo input 3, for example, needs entries 2 and 3.
        for (int32_t kind : { ZephraChInfo::kInput, ZephraChInfo::kStereoInput, ZephraChInfo::kFxReturn }) {
            for (int32_t number = 0; number < 4; ++number)
                m_model.addParameter(sourceOf(ZephraChInfo(kind, number))).value
                    = KVariant(patch(PatchValue::kBuiltInInput, number));
        }
        m_model.addParameter("/ConsoleStatus/GUI:0/Module:0");
        m_window.resize(300, 120);
        // The collection goes to the window, not to the panel, so the panel has to be created as
        // the window's child to find its parameters.
        m_window.setModelCollection(&m_model, nullptr);
        m_panel = new Widget_SelChModuleInput_TROV(&m_window);
        m_panel->setGeometry(0, 0, 229, 89);
        m_window.show();
    }

    // Declared before the window so that it is destroyed after it, since members go in reverse
    // order and the widgets hold pointers into the model.
    FakeCollection m_model;
    UIWidgets::PAWidget m_window;
    // Owned by m_window as its Qt child, so the fixture does not delete it.
    Widget_SelChModuleInput_TROV* m_panel = nullptr;
};

TEST_F(InputPanelTest, IsTheInputModuleWithTwoSidesAndThePatchArea)
{
    EXPECT_EQ(m_panel->objectName(), QStringLiteral("Widget_SelChModuleInput_TROV"));
    EXPECT_EQ(m_panel->moduleId(), 0);
    EXPECT_EQ(m_panel->moduleViewName(), QStringLiteral("View_SelChInput"));
    EXPECT_FALSE(m_panel->isOpaquePaintEvent());
    // The sides are 92 high in a panel of 89, so their bottom 3 rows are clipped. Together they
    // end at x = 160, and the patch area starts 4 px further on.
    EXPECT_EQ(m_panel->child(0)->geometry(), QRect(0, 0, 80, 92));
    EXPECT_EQ(m_panel->child(1)->geometry(), QRect(80, 0, 80, 92));
    ZEPHRA::Widget_FocusableLabel* area = m_panel->patchFocusLabel();
    EXPECT_EQ(area->geometry(), QRect(164, 0, 63, 89));
    EXPECT_FALSE(area->isOpaquePaintEvent());
    EXPECT_EQ(area->stateStyle(0).background, QStringLiteral("transparent"));
    EXPECT_EQ(area->stateStyle(0).frame, QStringLiteral(":/SelChView/Input/patch_selected"));
    EXPECT_EQ(area->modelData(0), nullptr) << "the area shows no value";
    // Slot 4 follows the selected channel's Relation, and the name keeps its #SEL_CH token instead
    // of a channel number.
    EXPECT_EQ(m_panel->parameterName(4), QStringLiteral("#SEL_CH/Signal:0/Relation:0"));
}

TEST_F(InputPanelTest, TheChannelIsShownWithItsFixedPartnerLowerOnTheLeft)
{
    // A right value of -1 means no partner. Stereo inputs and effect returns pair an even number
    // with the next odd one, so 3 gives 2 and 3, and 2 gives 2 and 3 as well.
    const struct {
        ZephraChInfo channel;
        int32_t left;
        int32_t right;
    } cases[] = {
        { ZephraChInfo(ZephraChInfo::kInput, 2), 2, -1 },
        { ZephraChInfo(ZephraChInfo::kStereoInput, 3), 2, 3 },
        { ZephraChInfo(ZephraChInfo::kStereoInput, 0), 0, 1 },
        { ZephraChInfo(ZephraChInfo::kFxReturn, 1), 0, 1 },
        { ZephraChInfo(ZephraChInfo::kFxReturn, 2), 2, 3 },
    };
    for (const auto& row : cases) {
        const int32_t kind = row.channel.getKind();
        SCOPED_TRACE(kind * 100 + row.channel.getNumber());
        ASSERT_EQ(m_panel->setChInfo(row.channel), 0);
        EXPECT_EQ(m_panel->entry(0), ZephraChInfo(kind, row.left));
        EXPECT_EQ(m_panel->child(0)->chInfo(), ZephraChInfo(kind, row.left));
        EXPECT_TRUE(m_panel->child(0)->isVisibleTo(m_panel));
        // Compares pointers: the slot must be bound to the model's own entry for that channel, and
        // an equal value elsewhere would not do.
        EXPECT_EQ(m_panel->modelData(2), m_model.parameter(sourceOf(ZephraChInfo(kind, row.left))));
        if (row.right < 0) {
            EXPECT_FALSE(m_panel->entry(1).isValid());
            EXPECT_FALSE(m_panel->child(1)->isVisibleTo(m_panel));
            EXPECT_EQ(m_panel->modelData(3), nullptr);
        } else {
            EXPECT_EQ(m_panel->entry(1), ZephraChInfo(kind, row.right));
            EXPECT_TRUE(m_panel->child(1)->isVisibleTo(m_panel));
            EXPECT_EQ(m_panel->modelData(3), m_model.parameter(sourceOf(ZephraChInfo(kind, row.right))));
        }
    }
}

TEST_F(InputPanelTest, AChannelWithoutTheInputModuleLeavesTheSidesAsTheyWere)
{
    // Selecting stereo input 1 fills both sides with 0 and 1, the state that each channel below
    // has to leave alone.
    ASSERT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kStereoInput, 1)), 0);
    for (const ZephraChInfo& other : { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kMatrix, 1),
             ZephraChInfo(ZephraChInfo::kFxBus, 0), ZephraChInfo() }) {
        SCOPED_TRACE(other.getKind());
        ASSERT_EQ(m_panel->setChInfo(other), 0);
        // setChInfo still answers 0 for these channels; the refusal shows only here, as the lowest
        // int32 value. The cast is needed because the literal is unsigned.
        EXPECT_EQ(m_panel->updatePair(), static_cast<int32_t>(0x80000000u));
        EXPECT_EQ(m_panel->child(0)->chInfo(), ZephraChInfo(ZephraChInfo::kStereoInput, 0));
        EXPECT_EQ(m_panel->child(1)->chInfo(), ZephraChInfo(ZephraChInfo::kStereoInput, 1));
        EXPECT_TRUE(m_panel->child(1)->isVisibleTo(m_panel));
    }
}

TEST_F(InputPanelTest, DanteSourcesAreStruckOutWhereTheMixerTypeHasNoDante)
{
    const struct {
        int32_t mixerType;
        int32_t sourceKind;
        QColor colour;
        bool struckOut;
    } cases[] = {
        { 0, PatchValue::kDanteInput, QColor(Qt::gray), true },
        { 5, PatchValue::kDanteInput, QColor(Qt::gray), true },
        { 6, PatchValue::kDanteInput, QColor(Qt::white), false },
        { 5, PatchValue::kBuiltInInput, QColor(Qt::white), false },
        { 5, PatchValue::kUSBInput, QColor(Qt::white), false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mixerType * 100 + row.sourceKind);
        // nameLook is static, so the rule can be checked without a model or a painted panel.
        const Widget_SelChModuleInput_TROV::NameLook look
            = Widget_SelChModuleInput_TROV::nameLook(PatchInfo(patch(row.sourceKind, 0)), row.mixerType);
        EXPECT_EQ(look.colour, row.colour);
        EXPECT_EQ(look.struckOut, row.struckOut);
    }

    // Painted over the window's light ground: grey ink on type 5, white (nothing darker than the
    // ground) on type 6.
    const ZephraChInfo input(ZephraChInfo::kInput, 0);
    // Turns input 0 from the fixture's built-in source into a Dante one before the channel is
    // selected below.
    m_model.parameter(sourceOf(input))->value = KVariant(patch(PatchValue::kDanteInput, 0));
    for (int32_t mixerType : { 5, 6 }) {
        SCOPED_TRACE(mixerType);
        // Declared ahead of setChInfo and the painting so that both run under this mixer type.
        MixerTypeScope type(mixerType);
        ASSERT_EQ(m_panel->setChInfo(input), 0);
        const QImage image = paintedImage(*m_panel);
        // The sample lies inside the patch area but above the rows scanned below, which start at y
        // = 30. The red part alone serves as brightness: Qt::gray has 160 there and white 255, so
        // the limit of 200 leaves room for softened text edges.
        const int ground = image.pixelColor(200, 5).red();
        int darkest = 255;
        for (int y = 30; y < 60; ++y) {
            for (int x = 164; x < 227; ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).red());
        }
        if (mixerType == 5)
            EXPECT_LT(darkest, 200);
        else
            EXPECT_GE(darkest, ground);
    }
}

} // namespace

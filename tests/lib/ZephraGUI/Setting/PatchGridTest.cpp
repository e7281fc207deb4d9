#include "ServiceViewFixture.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPortPlate.h"

#include <memory>
#include <vector>

using ZEPHRA::PatchValue;
using ZEPHRA::SettingPatchPlateItem;
using ZEPHRA::SettingPatchPlateList;
using ZEPHRA::Widget_AbstractPlate;
using ZEPHRA::Widget_SettingPatchScrollAreaPatchPlate;
using ZEPHRA::Widget_SettingPatchScrollAreaPortPlate;

namespace {

constexpr int32_t kEmpty = 255;
const char* const kFixedSource = "#SEL_SELCT/Patch:0/Source:0";

SettingPatchPlateItem inputs(int32_t first, int32_t count)
{
    return { 0, PatchValue::kBuiltInInput, 0, 0, first, count, 1 };
}

SettingPatchPlateItem empties(int32_t count)
{
    return { 0, kEmpty, 0, 0, 0, count, 1 };
}

// The plates hide QWidget::geometry with their style's.
QRect placeOf(const QWidget* widget)
{
    return widget->geometry();
}

uint32_t inputCode(int32_t number)
{
    return PatchValue(0, PatchValue::kBuiltInInput, 0, 0, number).toId();
}

class PatchGridTest : public ServiceTest::ServiceViewFixture {
protected:
    std::unique_ptr<Widget_SettingPatchScrollAreaPatchPlate> grid(
        const std::vector<SettingPatchPlateItem>& items, int32_t height = 176, const char* name = kFixedSource)
    {
        m_items = items;
        const SettingPatchPlateList list { 1, name, height, 100, PatchValue::kNone, m_items.data(),
            static_cast<int32_t>(m_items.size()) };
        auto made = std::make_unique<Widget_SettingPatchScrollAreaPatchPlate>(
            &m_screen.screen(), list, QStringLiteral("Title"), QStringLiteral("Message"));
        made->show();
        return made;
    }
    static void release(Widget_AbstractPlate* plate)
    {
        ASSERT_NE(plate, nullptr);
        plate->pressExternal();
        plate->releaseExternal();
    }

    std::vector<SettingPatchPlateItem> m_items;
};

TEST_F(PatchGridTest, TheGridKeepsEightCellsToARowAndScrollsOnlyWhatDoesNotFit)
{
    const struct {
        std::vector<SettingPatchPlateItem> items;
        int32_t content;
        int32_t area;
        int32_t hold;
    } rows[] = {
        { { inputs(0, 64) }, 448, 176, 300 },
        { { inputs(0, 16) }, 112, 112, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.content);
        auto made = grid(row.items);
        EXPECT_EQ(made->size(), QSize(672, 176));
        EXPECT_EQ(made->content()->height(), row.content);
        EXPECT_EQ(made->scrollArea()->geometry(), QRect(0, 0, 645, row.area));
        EXPECT_EQ(made->scrollBar()->geometry(), QRect(649, 0, 23, row.area));
        EXPECT_EQ(made->scrollArea()->snapUnit(), 56);
        EXPECT_EQ(made->plates().front()->holdTime(), row.hold);
        EXPECT_EQ(placeOf(made->plates()[9]), QRect(81, 56, 78, 53));
        EXPECT_EQ(made->plates()[9]->tag(), 109);
    }
}

TEST_F(PatchGridTest, EmptyCellsKeepTheirPlaceAndTheCornersFrameTheGrid)
{
    auto made = grid({ inputs(0, 34), empties(6), inputs(34, 1) });
    ASSERT_EQ(made->plates().size(), 35);
    EXPECT_EQ(made->cellCount(), 41);
    EXPECT_EQ(placeOf(made->plates()[34]).topLeft(), QPoint(0, 5 * 56));
    EXPECT_EQ(made->plates()[0]->selectionCorners(), 1);
    EXPECT_EQ(made->plates()[7]->selectionCorners(), 2);
    EXPECT_EQ(made->plates()[34]->selectionCorners(), 4);
    EXPECT_EQ(made->plates()[32]->selectionCorners(), 0);

    // A full last row closes the frame; a single row's first plate takes the bottom corner.
    auto full = grid({ inputs(0, 16) });
    EXPECT_EQ(full->plates()[8]->selectionCorners(), 4);
    EXPECT_EQ(full->plates()[15]->selectionCorners(), 8);
    auto single = grid({ inputs(0, 5) });
    EXPECT_EQ(single->plates()[0]->selectionCorners(), 4);
    EXPECT_EQ(single->plates()[4]->selectionCorners(), 0);

    // A list without items builds an empty grid.
    const SettingPatchPlateList none { 1, kFixedSource, 176, 100, 0, nullptr, 3 };
    Widget_SettingPatchScrollAreaPatchPlate empty(&m_screen.screen(), none, QString(), QString());
    EXPECT_TRUE(empty.plates().isEmpty());
    EXPECT_EQ(empty.content()->height(), 0);
}

TEST_F(PatchGridTest, TheSelectedChannelsPatchIsLitAndScrolledIntoView)
{
    FakeModelData& source = m_model.addParameter("/Mixing/InputChannel:3/Patch:0/Source:0");
    source.value = KVariant(inputCode(40));
    auto made = grid({ inputs(0, 64) });
    // Without a channel the alias stays: nothing is bound.
    EXPECT_EQ(made->plates()[0]->modelData(0), nullptr);
    EXPECT_EQ(made->currentPlate(), nullptr);

    made->selectChannel(QStringLiteral("/Mixing/InputChannel:3"));
    ASSERT_NE(made->plates()[40]->modelData(0), nullptr);
    EXPECT_EQ(made->currentPlate(), made->plates()[40]);
    EXPECT_TRUE(made->plates()[40]->isOn());
    EXPECT_FALSE(made->plates()[41]->isOn());
    EXPECT_EQ(made->scrollArea()->offsetValue(), 5 * 56 - 53);
}

TEST_F(PatchGridTest, AnotherSourceIsAskedForAndTheLitOneNeverWritesItsOffValue)
{
    FakeModelData& source = m_model.addParameter("/Mixing/InputChannel:0/Patch:0/Source:0");
    source.value = KVariant(inputCode(2));
    auto made = grid({ inputs(0, 8), { 0, PatchValue::kNone, 0, 0, 0, 1, 1 } });
    made->selectChannel(QStringLiteral("/Mixing/InputChannel:0"));
    ASSERT_TRUE(made->plates()[2]->isOn());

    release(made->plates()[2]);
    release(made->plates()[2]);
    EXPECT_TRUE(source.writes.empty());
    EXPECT_EQ(source.value.getInteger(), static_cast<int32_t>(inputCode(2)));

    release(made->plates()[5]);
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(source.writes[0].first.getInteger()), inputCode(5));

    // The none plate's on-value is 0.
    release(made->plates()[8]);
    ASSERT_EQ(source.writes.size(), 2u);
    EXPECT_EQ(source.writes[1].first.getInteger(), 0);
}

TEST_F(PatchGridTest, PortPlatesLightWherePortsCarryTheSelectedValue)
{
    const uint32_t mix = PatchValue(0, PatchValue::kMix, 0, 0, 1).toId();
    std::vector<FakeModelData*> ports;
    for (int port = 0; port < 8; ++port) {
        ports.push_back(
            &m_model.addParameter("/Processing/Omni:0/OutputPort:" + std::to_string(port) + "/Patch:0/Source:0"));
        ports.back()->value = KVariant(port == 3 || port == 6 ? mix : 0u);
    }
    m_items = { { 0, ZEPHRA::ZephraPortInfo::kOmniOutput, 0, 0, 0, 8, 1 }, { 0, 11, 0, 0, 0, 2, 1 },
        { 0, ZEPHRA::ZephraPortInfo::kUSBOutput, 0, 0, 0, 2, 0 } };
    const SettingPatchPlateList list { 0, nullptr, 176, 400, 11, m_items.data(), 3 };
    Widget_SettingPatchScrollAreaPortPlate made(&m_screen.screen(), list, QString(), QString());
    made.show();
    ASSERT_EQ(made.plates().size(), 10);
    EXPECT_EQ(made.objectName(), QStringLiteral("widget_SettingPatchScrollAreaPortPlate"));
    EXPECT_EQ(placeOf(made.plates()[8]).topLeft(), QPoint(2 * 81, 56));
    EXPECT_FALSE(made.plates()[8]->isEnabled());

    made.selectValue(static_cast<int32_t>(mix));
    EXPECT_EQ(made.currentPlate(), made.plates()[3]);
    for (int port = 0; port < 8; ++port)
        EXPECT_EQ(made.plates()[port]->isOn(), port == 3 || port == 6) << port;
    // A lit port never asks for -1 either.
    release(made.plates()[3]);
    EXPECT_TRUE(ports[3]->writes.empty());
    release(made.plates()[0]);
    ASSERT_EQ(ports[0]->writes.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(ports[0]->writes[0].first.getInteger()), mix);
}

} // namespace

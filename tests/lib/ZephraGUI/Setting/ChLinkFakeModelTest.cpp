/*
 * Checks the link indicator and the bus setup view in cases where the test must control the model
 * itself: a group number out of the usual range, refused writes and hand-made change reports. Fake
 * parameters hold a value, record the writes made to them and return a result the test chooses.
 * The tests set a value or result, act on the widget, then compare the lit buttons or painted
 * pixels with the recorded writes.
 */
#include "ServiceViewFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_SettingBus.h"
#include "ZephraGUI/Setting/widget_ChLinkIndicator.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QImage>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using ZEPHRA::View_SettingBus;
using ZEPHRA::Widget_ChLinkIndicator;
using ZEPHRA::ZephraChInfo;

namespace {

const QRect kServiceRect(0, 46, 800, 434);
const char* const kGroupId = "/Mixing/InputChannel:0/ChannelLink:0/GroupId:0";
const char* const kBusType = "/Mixing/Mix:0/BusType:0";
const char* const kSendPoint = "/Mixing/Mix:0/SendPoint:0/Pre:0";
// The literal is too large for int32_t, hence the cast; the result is negative.
constexpr int32_t kRefusedByUserLevel = static_cast<int32_t>(0x8000000E);

// A changed element of a bus, as the model reports it: the bus number first.
class BusElement : public FakeModelData {
public:
    // The path names no bus number; the view learns the bus from getIndexes() alone.
    BusElement(uint32_t bus, int32_t changedTo)
        : FakeModelData("/Mixing/Mix/Signal/Relation", {})
        , m_bus(bus)
    {
        value = KVariant(changedTo);
    }
    int32_t getIndexes(std::vector<uint32_t>& indexes) override
    {
        indexes = { m_bus, 0, 0 };
        return 0;
    }

private:
    uint32_t m_bus;
};

// The channel-link and bus widgets over parameters the test sets and refuses.
class ChLinkFakeModelTest : public ServiceTest::ServiceViewFixture {
protected:
    std::unique_ptr<View_SettingBus> openBus()
    {
        // The info is held by the fixture because the view keeps being used after this function
        // returns; the test's local view is gone before the fixture's members are.
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingBus");
        auto view = std::make_unique<View_SettingBus>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        return view;
    }
    static UIWidgets::PAButton* button(View_SettingBus& view, int32_t tag)
    {
        return qobject_cast<UIWidgets::PAButton*>(view.findChildByTag(tag, -1));
    }
    static std::string text(const KVariant& value) { return ZEPHRA::ZephraGUIUtil::textOfValue(value).toStdString(); }
    // True when exactly the given choice of the first pair is lit. For tag 32, button 32 must be
    // lit and both 26 and 38 dark.
    static bool onlyLit(View_SettingBus& view, int32_t tag)
    {
        for (int32_t choice : { 26, 32, 38 }) {
            if ((button(view, choice)->state() == 1) != (choice == tag))
                return false;
        }
        return true;
    }

    std::unique_ptr<UIWidgets::ViewInfo> m_info;
};

TEST_F(ChLinkFakeModelTest, AnIndicatorOfAGroupAboveNineDrawsNeitherIconNorLetter)
{
    FakeModelData& group = m_model.addParameter(kGroupId);
    Widget_ChLinkIndicator indicator(&m_screen.screen(), ZephraChInfo(ZephraChInfo::kInput, 0));
    const QColor background(QStringLiteral("#141414"));
    // Leaves out a border two pixels wide, where the selection frame is drawn, so that only an
    // icon or a letter can make the result false.
    const auto innerIsPlain = [&] {
        const QImage shown = indicator.grab().toImage();
        for (int y = 2; y < Widget_ChLinkIndicator::kHeight - 2; ++y) {
            for (int x = 2; x < Widget_ChLinkIndicator::kWidth - 2; ++x) {
                if (shown.pixelColor(x, y) != background)
                    return false;
            }
        }
        return true;
    };
    group.value = KVariant(int32_t { 1 });
    EXPECT_EQ(indicator.linkGroup(), 1);
    EXPECT_FALSE(innerIsPlain());
    // Set without any change report, so the indicator has to read the group again when grab()
    // paints it.
    group.value = KVariant(int32_t { 11 });
    EXPECT_TRUE(innerIsPlain());
    EXPECT_EQ(indicator.setSelectedChannel(ZephraChInfo(ZephraChInfo::kInput, 0).toId()), 0);
    EXPECT_TRUE(indicator.isSelected());
    // Column 0 lies in the border that innerIsPlain skips, so the frame can show while the inside
    // stays plain.
    EXPECT_EQ(indicator.grab().toImage().pixelColor(0, 30), QColor(QStringLiteral("#ccddff")));
    EXPECT_TRUE(innerIsPlain());
}

TEST_F(ChLinkFakeModelTest, PreEQWritesVariThenFiftyAndARefusedWriteLeavesTheModelsChoiceLit)
{
    FakeModelData& busType = m_model.addParameter(kBusType);
    busType.value = KVariant("VARI", 16);
    FakeModelData& sendPoint = m_model.addParameter(kSendPoint);
    sendPoint.value = KVariant(int32_t { 100 });
    auto bus = openBus();
    // VARI with a send point of 100 is Pre Fader, tag 32.
    EXPECT_TRUE(onlyLit(*bus, 32));

    QTest::mouseClick(button(*bus, 26), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(busType.writes.size(), 1u);
    // The bus type is written even though it already reads VARI.
    EXPECT_EQ(text(busType.writes[0].first), "VARI");
    ASSERT_EQ(sendPoint.writes.size(), 1u);
    EXPECT_EQ(sendPoint.writes[0].first.getInteger(), 50);

    // Refused by the user level: the pressed Fixed does not stay lit beside Pre EQ.
    busType.writeResult = kRefusedByUserLevel;
    QTest::mouseClick(button(*bus, 38), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The refused write is still recorded, which makes two, but the value stays VARI.
    EXPECT_EQ(busType.writes.size(), 2u);
    EXPECT_EQ(text(busType.value), "VARI");
    EXPECT_TRUE(onlyLit(*bus, 26));
    // Pre Fader is not written either when its bus type is refused.
    QTest::mouseClick(button(*bus, 32), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The count is still the 1 from the Pre EQ click, so the model keeps 50 and button 26 stays
    // lit.
    EXPECT_EQ(sendPoint.writes.size(), 1u);
    EXPECT_TRUE(onlyLit(*bus, 26));
}

TEST_F(ChLinkFakeModelTest, ChangesOfTheOddBusOfAPairAreIgnored)
{
    // No bus parameters are registered; the changes are handed straight to modelValueChanged().
    auto bus = openBus();
    ASSERT_EQ(button(*bus, 2)->state(), 0);
    BusElement oddRelation(1, 1);
    // Both kinds of element here carry the same Relation path, so the first argument tells them
    // apart: 3 for the relation, 0 for the pan link.
    EXPECT_EQ(bus->modelValueChanged(3, &oddRelation), 0);
    EXPECT_EQ(button(*bus, 2)->state(), 0);
    EXPECT_EQ(button(*bus, 6)->state(), 1);
    BusElement evenRelation(0, 128);
    // Bus 0 is the even bus of its pair, so its 128 turns the row from Mono x2 to Stereo and
    // enables LINK.
    EXPECT_EQ(bus->modelValueChanged(3, &evenRelation), 0);
    EXPECT_EQ(button(*bus, 2)->state(), 1);
    EXPECT_EQ(button(*bus, 6)->state(), 0);
    EXPECT_TRUE(button(*bus, 14)->isEnabled());

    BusElement oddPanLink(1, 1);
    EXPECT_EQ(bus->modelValueChanged(0, &oddPanLink), 0);
    EXPECT_EQ(button(*bus, 14)->state(), 0);
    BusElement evenPanLink(2, 1);
    EXPECT_EQ(bus->modelValueChanged(0, &evenPanLink), 0);
    // Bus 2 is the even bus of the second pair, whose LINK is 14 + 2 / 2 = 15.
    EXPECT_EQ(button(*bus, 15)->state(), 1);
}

} // namespace

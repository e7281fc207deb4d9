/*
 * Checks the numbers of the GUI event types, the event objects that carry them, and the panel id
 * packed into 32 bits. The type numbers come from one shared instance, and the events are compared
 * against it. The panel id is tested with a table of accepted and refused field values, then for
 * its empty state and its ordering.
 */
#include "GuiTestSupport.h"

#include "UI/GUISystem/gui_GUICloseViewEvent.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_GUIRefreshViewEvent.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"

#include <set>

using namespace UIWidgets;

TEST(GUIEventTypes, ThirteenDistinctUserTypes)
{
    const GUIEventTypes& types = GUIEventTypes::instance();
    const QEvent::Type all[] = { types.close, types.notify, types.open, types.refresh, types.buttonA, types.buttonPress,
        types.buttonRelease, types.buttonB, types.encoder, types.potentiometer, types.discarded, types.touchSensePress,
        types.touchSenseRelease };
    // The set drops duplicates, so its size shows whether the numbers are distinct.
    std::set<int> distinct;
    for (QEvent::Type type : all) {
        EXPECT_GT(type, QEvent::User) << "a predefined type";
        EXPECT_LE(type, QEvent::MaxUser);
        distinct.insert(type);
    }
    EXPECT_EQ(distinct.size(), 13u);
    // Registered once: a second look gives the same numbers.
    EXPECT_EQ(&GUIEventTypes::instance(), &types);
    // Qt hands back the requested number if it is free. Getting another one proves that this
    // number was registered and not just computed.
    EXPECT_NE(QEvent::registerEventType(types.open), types.open) << "the number must already be taken";
}

TEST(GUIEventTypes, Classification)
{
    const GUIEventTypes& types = GUIEventTypes::instance();
    EXPECT_TRUE(types.isRoutedPanel(types.encoder));
    EXPECT_TRUE(types.isRoutedPanel(types.buttonB));
    EXPECT_FALSE(types.isRoutedPanel(types.discarded));
    EXPECT_FALSE(types.isRoutedPanel(types.open));
    EXPECT_TRUE(types.isRequest(types.notify));
    EXPECT_FALSE(types.isRequest(types.buttonPress));
}

TEST(GUIEvents, DiagnosticNamesAndFields)
{
    const GUIEventTypes& types = GUIEventTypes::instance();
    PanelId id;
    ASSERT_EQ(id.set(2, 0, 8, 0, 0), 0);

    const GUIRefreshViewEvent refresh { QString() };
    EXPECT_STREQ(refresh.name(), "???");
    EXPECT_EQ(refresh.type(), types.refresh);
    EXPECT_TRUE(refresh.viewName().isNull());
    const GUICloseViewEvent close(QStringLiteral("LayerMain"), QString());
    EXPECT_EQ(close.type(), types.close);

    const HUIEvent plain(types.potentiometer, id);
    EXPECT_STREQ(plain.name(), "???");
    const HUIButtonEvent button(id, types.buttonPress);
    EXPECT_STREQ(button.name(), "HUIButtonEvent");
    EXPECT_EQ(button.type(), types.buttonPress);
    EXPECT_EQ(button.panelId(), id);

    const HUIEncoderEvent encoder(id, -3, 7, 1);
    EXPECT_STREQ(encoder.name(), "HUIEncoderEvent");
    EXPECT_EQ(encoder.type(), types.encoder);
    EXPECT_EQ(encoder.delta(), -3);
    EXPECT_EQ(encoder.acceleration(), 7);
    EXPECT_EQ(encoder.stepMode(), 1u);
    // A step mode of 0 comes out as 2, while the 1 above is kept.
    EXPECT_EQ(HUIEncoderEvent(id, 1, 1, 0).stepMode(), 2u);
}

// On refusal the expected result is 0x80000000 and the packed value has all bits set, which is -1
// when signed.
struct PanelIdRow {
    int32_t kind, group, index1, index2, index3;
    int32_t result;
    uint32_t packed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelIdRow.
void PrintTo(const PanelIdRow& row, std::ostream* out)
{
    *out << "set(" << row.kind << "," << row.group << "," << row.index1 << "," << row.index2 << "," << row.index3
         << ")";
}

class PanelIdSet : public testing::TestWithParam<PanelIdRow> { };

TEST_P(PanelIdSet, PacksOrRefuses)
{
    const PanelIdRow& row = GetParam();
    // Starts from a filled id, so a refused set() is seen to reset the old value and not just to
    // leave it.
    PanelId id(0x12345678);
    EXPECT_EQ(id.set(row.kind, row.group, row.index1, row.index2, row.index3), row.result);
    EXPECT_EQ(static_cast<uint32_t>(id.value()), row.packed);
    if (row.result == 0) {
        EXPECT_TRUE(id.isValid());
        EXPECT_EQ(id.kind(), row.kind);
        EXPECT_EQ(id.group(), row.group);
        EXPECT_EQ(id.index1(), row.index1);
        EXPECT_EQ(id.index2(), row.index2);
        EXPECT_EQ(id.index3(), row.index3);
    } else {
        EXPECT_FALSE(id.isValid());
        EXPECT_EQ(id.kind(), -1);
    }
}

// The kind sits in the top four bits, the group in the next four, then one byte for each index:
// 1,3,1,2,3 packs to 0x13010203. Accepted rows reach group 15 and index 255; each refused row
// breaks a single field, such as group 16 or index 256.
INSTANTIATE_TEST_SUITE_P(Rows, PanelIdSet,
    testing::Values(PanelIdRow { 2, 0, 8, 0, 0, 0, 0x20080000u }, PanelIdRow { 1, 15, 255, 255, 255, 0, 0x1FFFFFFFu },
        PanelIdRow { 0, 0, 0, 0, 0, 0, 0u }, PanelIdRow { 1, 3, 1, 2, 3, 0, 0x13010203u },
        PanelIdRow { 1, 16, 0, 0, 0, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu },
        PanelIdRow { 3, 0, 0, 0, 0, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu },
        PanelIdRow { -1, 0, 0, 0, 0, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu },
        PanelIdRow { 1, 0, 256, 0, 0, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu },
        PanelIdRow { 1, 0, 0, -1, 0, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu },
        PanelIdRow { 1, 0, 0, 0, 300, static_cast<int32_t>(0x80000000), 0xFFFFFFFFu }));

TEST(PanelId, DefaultClearAndOrdering)
{
    PanelId none;
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.kind(), -1);
    PanelId low;
    PanelId high;
    // The lower id has the larger index on purpose: 0x10010000 is still below 0x20000000, because
    // the kind outweighs the rest.
    ASSERT_EQ(low.set(1, 0, 1, 0, 0), 0);
    ASSERT_EQ(high.set(2, 0, 0, 0, 0), 0);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(high > low);
    EXPECT_TRUE(none < low) << "signed comparison: -1 is below every id";
    EXPECT_FALSE(low == high);
    EXPECT_EQ(high.clear(), 0);
    EXPECT_EQ(high, none);
}

/*
 * Checks that a factory turns arrays of plain records into a tree of widgets. Each record carries
 * a type code, common values, an optional property block and an optional array of children. Tests
 * fill in records, build them under the fixture's root widget and look the results up by object
 * name. The rest covers bad input: unknown types, null pointers, counts larger than their arrays,
 * extreme numbers and nesting that is too deep. Most bad input is reported or bounded and the
 * build goes on, while null arguments and excessive nesting make it fail.
 */
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAContainer.h"
#include "UI/GUIWidget/gui_PADial.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "UI/GUIWidget/gui_PAList.h"
#include "UI/GUIWidget/gui_PAListCore.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <climits>
#include <vector>

using namespace UIWidgets;

namespace {

const int32_t kFailed = static_cast<int32_t>(0x80000000);
// Searched for as a substring of the console text, so a change to the report's wording or to the
// number in brackets breaks the test that uses it.
const char* const kFailedRecordReport = "K_DBGBRK gui_PAWidgetFactory:[89]";

// Fills in position (10, 20), size 200 x 100 and otherwise neutral values, which tests overwrite
// where needed. The property block is an untyped pointer, so it has to be of the kind that belongs
// to the type code, and it must live until the build is done.
PAWidgetRecord record(
    uint32_t type, const char* name, const void* properties = nullptr, const PAWidgetRecord* children = nullptr)
{
    return PAWidgetRecord { type, name, 10, 20, 200, 100, { nullptr, nullptr, nullptr }, true, nullptr, 0, nullptr, 0,
        properties, children };
}

// Type 0 ends an array. The factory gets a pointer without a count, so every array, nested ones
// included, needs this record last.
const PAWidgetRecord kEnd = record(0, nullptr);

PAButtonStateProperty face(int32_t value, const char* colour)
{
    return PAButtonStateProperty { KVariant(value), 0, "#FFFFFF", nullptr, nullptr, BackgroundColour, colour, nullptr };
}

class FactoryTest : public GuiFixture {
protected:
    FactoryTest() { m_root.setDebuggable(false); }

    // The records are copied into a member so that the terminated array outlives the call. The
    // copy is shallow: property blocks and child arrays still belong to the test.
    int32_t build(const std::vector<PAWidgetRecord>& records)
    {
        m_records = records;
        m_records.push_back(kEnd);
        return m_factory.build(&m_root, m_records.data());
    }

    // The search goes through all levels below the root, so nested widgets are found too. The
    // result is null if the name is absent or belongs to a widget of another class.
    template <typename Widget> Widget* built(const char* name) const
    {
        return m_root.findChild<Widget*>(QString::fromLatin1(name));
    }

    PAWidgetFactory m_factory;
    PAWidget m_root;
    std::vector<PAWidgetRecord> m_records;
};

TEST_F(FactoryTest, EveryTypeCodeMakesItsWidgetWithTheRecordsProperties)
{
    struct Row {
        uint32_t type;
        const char* name;
        const char* className;
    };
    const std::vector<Row> rows { { 1, "base", "UIWidgets::PABase" }, { 2, "label", "UIWidgets::PALabel" },
        { 3, "button", "UIWidgets::PAButton" }, { 4, "container", "UIWidgets::PAContainer" },
        { 5, "edit", "UIWidgets::PALineEdit" }, { 6, "dial", "UIWidgets::PADial" },
        { 7, "slider", "UIWidgets::PASlider2" }, { 8, "meter", "UIWidgets::PAMeter" },
        { 9, "list", "UIWidgets::PAList" }, { 10, "menu", "UIWidgets::PAMenu" },
        { 11, "scroll", "UIWidgets::PAScrollArea" } };
    std::vector<PAWidgetRecord> records;
    for (const Row& row : rows) {
        PAWidgetRecord next = record(row.type, row.name);
        // Only the second name is set. The checks below expect the first to stay empty, so a name
        // has to keep its index and not move up.
        next.parameterNames[1] = "/Mixing/Ch:1/On:0";
        next.toolTip = "tip";
        next.helpId = "help";
        next.tag = 7;
        next.clickable = false;
        records.push_back(next);
    }
    EXPECT_EQ(build(records), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* widget = built<PAWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        // The meta-object names the widget's actual class, which the lookup through the common
        // base does not check.
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->parentWidget(), &m_root);
        EXPECT_EQ(widget->geometry(), QRect(10, 20, 200, 100));
        EXPECT_EQ(widget->parameterName(0), QString());
        EXPECT_EQ(widget->parameterName(1), QStringLiteral("/Mixing/Ch:1/On:0"));
        EXPECT_EQ(widget->toolTip(), QStringLiteral("tip"));
        EXPECT_EQ(widget->helpId(), QStringLiteral("help"));
        EXPECT_EQ(widget->tag(), 7);
        EXPECT_FALSE(widget->isClickable());
        EXPECT_FALSE(widget->isDebuggable());
    }
}

TEST_F(FactoryTest, FailedRecordIsReportedAndTheBuildGoesOn)
{
    // 12 is one past the last known type, and 0xFFFFFFFF would turn negative in a signed index.
    // Both are skipped with a report, the record between them is still built, and the result
    // remains 0.
    EXPECT_EQ(build({ record(12, "unknown"), record(1, "after"), record(0xFFFFFFFF, "huge") }), 0);
    EXPECT_NE(m_console.text().find(kFailedRecordReport), std::string::npos);
    EXPECT_NE(built<PABase>("after"), nullptr);
    EXPECT_EQ(m_factory.create(&m_root, 0, nullptr), nullptr);
}

TEST_F(FactoryTest, EmptyArrayBuildsNothingAndNullArgumentsFail)
{
    // With no records the array holds just the end marker, which is valid input; a null array is
    // not.
    EXPECT_EQ(build({}), 0);
    EXPECT_TRUE(m_root.children().isEmpty());
    const std::array<PAWidgetRecord, 1> end { kEnd };
    EXPECT_EQ(m_factory.build(nullptr, end.data()), kFailed);
    EXPECT_EQ(m_factory.build(&m_root, nullptr), kFailed);
}

TEST_F(FactoryTest, ButtonBlockGivesItsFacesAndHoldTime)
{
    const PAButtonProperty twoFaces { 1, false, "Mute", 0x81, 2, { face(0, "#000000"), face(1, "#FF0000") }, 500 };
    const PAButtonProperty noFaces { 0, true, nullptr, 0x84, 0, { face(0, "#000000"), face(1, "#FF0000") }, 0 };
    // The block holds two records; a larger count must not read past them.
    const PAButtonProperty tooMany { 9, true, nullptr, 0x84, 7, { face(0, "#000000"), face(1, "#FF0000") }, -20 };
    EXPECT_EQ(build({ record(3, "two", &twoFaces), record(3, "none", &noFaces), record(3, "many", &tooMany) }), 0);

    auto* two = built<PAButton>("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->stateCount(), 2);
    EXPECT_EQ(two->holdTime(), 500);
    EXPECT_EQ(two->buttonMode(), 1);
    EXPECT_EQ(two->text(), QStringLiteral("Mute"));
    EXPECT_EQ(two->alignment(), 0x81);
    // The button is bound to no parameter, yet it reports 0 and not -1, so it is using its own
    // state.
    EXPECT_EQ(two->state(), 0);
    QSignalSpy pressed(two, &PAButton::pressed);
    QTest::mousePress(two, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The hold time of 500 from the block delays the signal until the release; mode 1 then turns
    // the button on.
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseRelease(two, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(two->state(), 1);

    EXPECT_EQ(built<PAButton>("none")->stateCount(), 0);
    auto* many = built<PAButton>("many");
    // The count 7 is cut to the two faces the block holds, the unknown mode 9 becomes 0 and the
    // negative hold time becomes 0.
    EXPECT_EQ(many->stateCount(), 2);
    EXPECT_EQ(many->buttonMode(), 0);
    EXPECT_EQ(many->holdTime(), 0);
}

TEST_F(FactoryTest, BaseLabelContainerEditAndDialBlocks)
{
    const PABaseProperty base { KVariant(static_cast<int32_t>(5)), BackgroundColour, "#102030" };
    const PALabelProperty label { true, 3, "red", 0x82, "Gain", KVariant(static_cast<int32_t>(0)), BackgroundImage,
        ":/bg" };
    const PAContainerProperty container { 5 };
    const PALineEditProperty edit { true, 0x81 };
    const PADialProperty modeThree { 3 };
    const PADialProperty modeSeven { 7 };
    EXPECT_EQ(build({ record(1, "plain"), record(1, "base", &base), record(2, "label", &label),
                  record(4, "container", &container), record(5, "edit", &edit), record(6, "three", &modeThree),
                  record(6, "seven", &modeSeven) }),
        0);

    // A record without a property block is valid and leaves the widget at its defaults.
    EXPECT_EQ(built<PABase>("plain")->background().type(), BackgroundNone);
    EXPECT_EQ(built<PABase>("base")->background().type(), BackgroundColour);
    EXPECT_STREQ(built<PABase>("base")->background().source(), "#102030");
    auto* madeLabel = built<PALabel>("label");
    EXPECT_TRUE(madeLabel->showsParameterValue());
    EXPECT_EQ(madeLabel->fontKey(), 3);
    EXPECT_EQ(madeLabel->textColor(), QColor(Qt::red));
    EXPECT_EQ(madeLabel->alignment(), 0x82);
    EXPECT_EQ(madeLabel->text(), QStringLiteral("Gain"));
    EXPECT_EQ(madeLabel->background().type(), BackgroundImage);
    EXPECT_EQ(built<PAContainer>("container")->lineWidth(), 5);
    EXPECT_TRUE(built<PALineEdit>("edit")->bindText());
    EXPECT_EQ(built<PALineEdit>("edit")->alignment(), 0x81);
    EXPECT_EQ(built<PADial>("three")->operationMode(), 3);
    // The dial ignores mode 7 and stays in mode 0, while the valid mode 3 is taken over.
    EXPECT_EQ(built<PADial>("seven")->operationMode(), 0);
}

TEST_F(FactoryTest, SliderAndMeterBlocks)
{
    // The empty braces zero the fields that are not assigned below.
    PASlider2Property slider {};
    slider.orientation = PASlider2::kVertical;
    slider.knobWidth = 40;
    slider.knobHeight = 20;
    slider.holdTime = 300;
    slider.stepScale = 1.0F;
    slider.knobInside = true;
    slider.barMode = 3;
    static const uint16_t positions[] = { 10, 20, 30 };
    const PAMeterProperty meter { 2, false, 60, 8, BackgroundColour, "#00FF00", BackgroundColour, "#000000", positions,
        3 };
    // The count says 10 but there is no table, so the count must not lead to a read.
    const PAMeterProperty tableless { 2, false, 60, 0, BackgroundColour, "#00FF00", BackgroundColour, "#000000",
        nullptr, 10 };
    PAWidgetRecord sliderRecord = record(7, "slider", &slider);
    // record() makes widgets wider than tall, so the vertical slider gets its own size.
    sliderRecord.width = 40;
    sliderRecord.height = 200;
    EXPECT_EQ(build({ sliderRecord, record(8, "meter", &meter), record(8, "tableless", &tableless) }), 0);

    m_root.show();
    auto* madeSlider = built<PASlider2>("slider");
    EXPECT_EQ(madeSlider->orientation(), PASlider2::kVertical);
    // The knob stays inside the slider, so its height comes off the travel: 200 - 20 = 180.
    EXPECT_EQ(madeSlider->travelLength(), 180);
    EXPECT_EQ(madeSlider->barMode(), 3);
    EXPECT_TRUE(madeSlider->isOpaquePaintEvent());
    auto* madeMeter = built<PAMeter>("meter");
    EXPECT_TRUE(madeMeter->isOpaquePaintEvent());
    EXPECT_EQ(madeMeter->levelToPosition(100, 200), 30);
    // Without a table, level 63 of 126 gives position 63.
    EXPECT_EQ(built<PAMeter>("tableless")->levelToPosition(63, 126), 63);
    EXPECT_TRUE(madeMeter->isTimerRunning());
}

TEST_F(FactoryTest, ListAndMenuBlocksMakeOneLabelledRowPerItem)
{
    // The third item has no text but still has to produce a row, hence the count of 3 below.
    const PAListItemProperty items[] = { { "One", { 0, 0 } }, { "Two", { 0, 0 } }, { nullptr, { 0, 0 } } };
    const PAListProperty list { 3, 0, 0, 0x81, { 0, 0 }, items };
    // Five items are announced without an array; the list is still made, with no rows.
    const PAListProperty missingItems { 5, 0, 0, 0x81, { 0, 0 }, nullptr };
    EXPECT_EQ(build({ record(9, "list", &list), record(10, "menu", &list), record(9, "empty", &missingItems) }), 0);
    for (const char* name : { "list", "menu" }) {
        SCOPED_TRACE(name);
        // The lookup as PAList also finds the menu, because PAMenu derives from it.
        PAListCore* core = built<PAList>(name)->listCore();
        ASSERT_EQ(core->count(), 3);
        auto* row = core->itemWidget(core->item(1));
        ASSERT_NE(row, nullptr);
        auto* label = row->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Two"));
        EXPECT_EQ(static_cast<int>(label->alignment()), 0x81);
    }
    EXPECT_EQ(built<PAList>("empty")->listCore()->count(), 0);
}

TEST_F(FactoryTest, ScrollAreaTakesItsLastChildAsContent)
{
    const PAScrollAreaProperty vertical { 2, 40, 120 };
    const std::array<PAWidgetRecord, 4> children { record(1, "first"), record(1, "second"), record(1, "third"), kEnd };
    EXPECT_EQ(build({ record(11, "scroll", &vertical, children.data()) }), 0);
    auto* area = built<PAScrollArea>("scroll");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->orientation(), 2);
    EXPECT_EQ(area->snapUnit(), 40);
    EXPECT_EQ(area->animationDuration(), 120);
    ASSERT_NE(area->content(), nullptr);
    // Each child is offered as content in turn and the last one remains. The earlier ones are not
    // deleted; they stay children of the area.
    EXPECT_EQ(area->content()->objectName(), QStringLiteral("third"));
    EXPECT_EQ(built<PABase>("first")->parentWidget(), area);
}

TEST_F(FactoryTest, OutOfRangeValuesAreBounded)
{
    const PAScrollAreaProperty negative { 1, -40, -5 };
    PAWidgetRecord huge = record(11, "huge", &negative);
    // Unbounded, the right edge x + width - 1 would overflow an int.
    huge.x = INT_MAX;
    huge.y = INT_MIN;
    huge.width = INT_MAX;
    huge.height = -30;
    EXPECT_EQ(build({ huge }), 0);
    auto* area = built<PAScrollArea>("huge");
    // Negative values are replaced one by one: the snap unit -40 becomes 0, the duration -5
    // becomes 50 and the height -30 becomes 0.
    EXPECT_EQ(area->snapUnit(), 0);
    EXPECT_EQ(area->animationDuration(), 50);
    EXPECT_EQ(area->height(), 0);
    EXPECT_LE(area->x(), QWIDGETSIZE_MAX);
    EXPECT_GE(area->y(), -QWIDGETSIZE_MAX);
}

TEST_F(FactoryTest, NestingBeyondTheLimitFailsWithoutRunningAway)
{
    const int levels = PAWidgetFactory::kMaxDepth + 5;
    // Sized once and never grown, so the data() pointers that link one level to the next stay
    // valid.
    std::vector<std::array<PAWidgetRecord, 2>> arrays(static_cast<size_t>(levels));
    // Runs from the innermost level outwards, so the array a record points to is already filled
    // in.
    for (int level = levels - 1; level >= 0; --level) {
        const PAWidgetRecord* inner = level + 1 < levels ? arrays[static_cast<size_t>(level) + 1].data() : nullptr;
        arrays[static_cast<size_t>(level)] = { record(1, "nested", nullptr, inner), kEnd };
    }
    // Unlike an unknown type, nesting that is too deep makes the whole build fail.
    EXPECT_EQ(m_factory.build(&m_root, arrays[0].data()), kFailed);
    EXPECT_TRUE(reported("gui_PAWidgetFactory.cpp"));
    // Levels 0 to kMaxDepth are built before the limit stops the descent, which makes kMaxDepth +
    // 1 widgets.
    EXPECT_EQ(m_root.findChildren<PABase*>().size(), PAWidgetFactory::kMaxDepth + 1);
}

TEST_F(FactoryTest, ScrollContentAttachesOnlyToAScrollArea)
{
    PABase child;
    PABase notAnArea;
    PAScrollArea area;
    // The type code says scroll area but the widget is none, which has its own error code,
    // different from kFailed.
    EXPECT_EQ(PAWidgetFactory::attachScrollContent(&notAnArea, 11, &child), static_cast<int32_t>(0x80000001));
    // For any other type code, and for a null child further down, the call does nothing and
    // reports success.
    EXPECT_EQ(PAWidgetFactory::attachScrollContent(&area, 1, &child), 0);
    EXPECT_EQ(area.content(), nullptr);
    EXPECT_EQ(PAWidgetFactory::attachScrollContent(&area, 11, nullptr), 0);
    EXPECT_EQ(PAWidgetFactory::attachScrollContent(&area, 11, &child), 0);
    EXPECT_EQ(area.content(), &child);
    // `area` is destroyed before `child`, and a Qt parent deletes its children. `child` lives on
    // the stack, so it has to be detached first.
    child.setParent(static_cast<QWidget*>(nullptr));
}

} // namespace

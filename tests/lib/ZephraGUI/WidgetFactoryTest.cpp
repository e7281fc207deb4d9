/*
 * Builds widget trees from record tables through the widget factory and compares them with the
 * record fields and property blocks that went in. The fixture closes a table with an empty record,
 * keeps it, runs the factory on a root widget, and the tests then look the results up by object
 * name. A factory subclass logs the arguments of the name plate call, so the clamping done before
 * that call becomes visible. A record that cannot be made does not change the build result of 0;
 * the tests find such failures in the console text, while bad arguments to the build itself return
 * the failure code.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <optional>
#include <vector>

using namespace ZEPHRA;
using UIWidgets::PAWidget;

namespace {

// The literal is unsigned, so the cast turns it into the lowest int32_t, the negative code that
// the calls return for null or unsuitable arguments.
const int32_t kFailed = static_cast<int32_t>(0x80000000);
// Searched for as a substring of the console text, so the wording and the bracketed number must
// match what the factory prints.
const char* const kFailedRecordReport = "K_DBGBRK lib/ZephraGUI/ZephraWidgetFactory:[248]";
const char* const kParameter = "/Mixing/Ch:1/On:0";

// The properties pointer is untyped, so a caller must pass the block type that belongs to the
// record type. Strings and blocks are passed on as pointers, which is why the blocks below are
// namespace constants.
ZephraWidgetRecord record(uint32_t type, const char* name, const void* properties = nullptr,
    const ZephraWidgetRecord* children = nullptr)
{
    // Filled by position, so the values depend on the member order of the record. 7 is the tag, 10
    // and 20 the position, 40 and 100 the size. Of the flags only focusable is 1, which gives a
    // widget that takes click focus, is not clickable and does not paint opaquely.
    return ZephraWidgetRecord { type, name, 7, 10, 20, 40, 100, kParameter, nullptr, nullptr, 0, 1, 0, "tip", "help",
        properties, children };
}

// The factory gets a bare pointer and no count, so a table has to end with this zeroed record.
const ZephraWidgetRecord kEnd {};

// The name plate joins the program later; this factory makes a button in its place and keeps
// the arguments it was given.
class RecordingFactory : public ZephraWidgetFactory {
public:
    // One entry per plate request, in the order of the records. Kind and number are copied out of
    // the channel object, so an entry does not depend on the reference that was passed in.
    struct NamePlateCall {
        int32_t kind;
        int32_t number;
        int32_t style;
        int32_t plateWord;
        int32_t popup;
        bool plateFlag;
        QString imageBase;
        int32_t buttonWord;
    };
    // Grows over the life of the factory and is not cleared between builds, so indexes count from
    // the first build of a test.
    std::vector<NamePlateCall> calls;

protected:
    PAWidget* createChNamePlate(QWidget* parent, const ZephraChInfo& channel, int32_t style, int32_t plateWord,
        int32_t popup, bool plateFlag, const QString& imageBase, int32_t buttonWord) override
    {
        calls.push_back({ channel.getKind(), channel.getNumber(), style, plateWord, popup, plateFlag, imageBase,
            buttonWord });
        auto* plate = new UIWidgets::PAButton(parent, 0, QString(), 0);
        // Differs on purpose from the record's 40 by 100, so a factory that resized the plate to
        // its record would show up in the geometry check.
        plate->resize(88, 76);
        return plate;
    }
};

// Owns the root, the factory and the record tables of one test. Console output is read through the
// base fixture.
class WidgetFactoryTest : public CommonFixture {
protected:
    // The first test expects the widgets built below the root to be not debuggable as well.
    WidgetFactoryTest() { m_root.setDebuggable(false); }

    // Takes the records by value, so a test can go on using its own vector, and changes made to
    // that vector after the call have no effect on the table.
    int32_t build(std::vector<ZephraWidgetRecord> records)
    {
        m_tables.push_back(std::move(records));
        // Appending may move the buffer, so the data pointer is taken only after the end record is
        // in.
        m_tables.back().push_back(kEnd);
        return m_factory.build(&m_root, m_tables.back().data());
    }
    // Keeps a child table alive for the build.
    const ZephraWidgetRecord* table(std::vector<ZephraWidgetRecord> records)
    {
        // A later push may reallocate the outer vector, but the inner vectors are moved and keep
        // their buffers. Pointers returned earlier therefore stay valid, which lets one table
        // refer to another as its children.
        m_tables.push_back(std::move(records));
        m_tables.back().push_back(kEnd);
        return m_tables.back().data();
    }
    // Searches all levels below the root and returns the first child with this name and type, or
    // null if the name is missing or belongs to another class. Names that occur twice in a test,
    // such as "third", need another way to reach the right widget.
    template <typename Widget> Widget* built(const char* name) const
    {
        return m_root.findChild<Widget*>(QString::fromLatin1(name));
    }

    RecordingFactory m_factory;
    // Parent of what the tests build. Its destructor deletes the widgets below it, so the tests
    // hold plain pointers and delete nothing.
    PAWidget m_root;
    std::vector<std::vector<ZephraWidgetRecord>> m_tables;
};

// Static blocks as view tables hold them.
const Widget_SliderProperty kSliderBlock { { 2, KVariant(int32_t(0)), 0, nullptr, KVariant(int32_t(0)), 0, nullptr,
                                               30, 20, 150, false, 4.0F, KVariant(int32_t(0)), 0, "white", nullptr,
                                               nullptr, 0, nullptr, nullptr, true, "knob", 0x84, true, 1 },
    5, 1 };
// The run 1, 2, 3 in the middle comes back as meter group, meter point and position.
const Widget_MeterProperty kMeterBlock { 2, 0, 60, 8, 1, 2, 3, 2, ":/Common/Meter/meter_selch_standard_fg", 2,
    ":/Common/Meter/meter_selch_standard_bg", 0 };
// Style 7 and popup 2 are out of range and arrive as 0; the channel, the words 5 and 9, the flag
// and the image base arrive unchanged.
const Widget_ChNamePlateProperty kNamePlateBlock { ZephraChInfo::kInput, 3, 7, 5, 2, 1, ":/Common/ChNamePlate/cnp_normal",
    9 };
// Counterpart with values in range: style 4 and popup 1 must pass through as they are.
const Widget_ChNamePlateProperty kNamePlatePopupBlock { ZephraChInfo::kInput, 4, 4, 0, 1, 0, nullptr, 0 };
// Orientation 2 is upright, so the record's width is the bar's thickness. The last value, 3, comes
// back as the bar mode.
const Widget_ScrollBarProperty kScrollBarBlock { nullptr, 2, KVariant(int32_t(0)), 0, nullptr, KVariant(int32_t(0)),
    0, nullptr, -1, 200, 1, 2.0F, KVariant(int32_t(0)), 0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, 3 };
// Serves both label types, 2 and 14, which take the same block.
const UIWidgets::PALabelProperty kLabelBlock { true, 4, "red", 0x81, "Input", KVariant(int32_t(0)), 0, nullptr };
const Widget_PatchPlateProperty kPatchPlateBlock { { 0, PatchValue::kMix, 0, 0, 2 }, 7, 0, 2, 1, ":/Test/plate", 0 };
const Widget_PortPlateProperty kPortPlateBlock { 2, 0, 1, 2, 0, 1, 0, ":/Test/plate", 0 };

// Puts one record of each type from 1 to 16 into a single table, builds it once and then checks
// the fields that the widgets have in common.
TEST_F(WidgetFactoryTest, EveryTypeMakesItsWidgetWithTheRecordsFields)
{
    // Links a record type to the exact class expected for it; a null block means the record is
    // built without properties.
    struct Row {
        uint32_t type;
        const char* name;
        const char* className;
        const void* block;
        // Types 9 and 13 are only moved and take no parameter names.
        bool placedOnly;
    };
    const std::vector<Row> rows { { 1, "base", "UIWidgets::PABase", nullptr, false },
        { 2, "label", "UIWidgets::PALabel", &kLabelBlock, false }, { 3, "button", "UIWidgets::PAButton", nullptr, false },
        { 4, "container", "UIWidgets::PAContainer", nullptr, false },
        { 5, "edit", "UIWidgets::PALineEdit", nullptr, false }, { 6, "dial", "UIWidgets::PADial", nullptr, false },
        { 7, "slider", "ZEPHRA::Widget_Slider", &kSliderBlock, false },
        { 8, "meter", "ZEPHRA::Widget_Meter", &kMeterBlock, false },
        { 9, "nameplate", "UIWidgets::PAButton", &kNamePlateBlock, true },
        { 10, "list", "UIWidgets::PAList", nullptr, false }, { 11, "menu", "UIWidgets::PAMenu", nullptr, false },
        { 12, "scroll", "UIWidgets::PAScrollArea", nullptr, false },
        { 13, "scrollbar", "ZEPHRA::Widget_ScrollBar", &kScrollBarBlock, true },
        { 14, "consolelabel", "ZEPHRA::Widget_Label", &kLabelBlock, false },
        { 15, "patch", "ZEPHRA::Widget_PatchPlate", &kPatchPlateBlock, false },
        { 16, "port", "ZEPHRA::Widget_PortPlate", &kPortPlateBlock, false } };
    std::vector<ZephraWidgetRecord> records;
    for (const Row& row : rows)
        records.push_back(record(row.type, row.name, row.block));
    // Index 3 is the container, type 4. It alone gets the opposite flags and no tool tip, so both
    // values of each flag are covered in one build. The changes have to be made before the build,
    // which copies the records.
    records[3].focusable = 0;
    records[3].opaquePaint = 1;
    records[3].clickable = 1;
    records[3].toolTip = nullptr;
    EXPECT_EQ(build(records), 0);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Looked up by the base class, so a widget of the wrong kind is still found and the class
        // name check below can say what it is.
        auto* widget = built<PAWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        // Compares the exact class, not a base. Type 9 is a button here because the recording
        // factory makes one.
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->parentWidget(), &m_root);
        EXPECT_EQ(widget->tag(), 7);
        EXPECT_EQ(widget->helpId(), QStringLiteral("help"));
        EXPECT_FALSE(widget->isDebuggable());
        // A meter takes its size from elsewhere than the record, so only its position is compared,
        // as with the types that are merely placed.
        if (row.placedOnly || row.type == 8)
            EXPECT_EQ(widget->pos(), QPoint(10, 20));
        else
            EXPECT_EQ(widget->geometry(), QRect(10, 20, 40, 100));
        // The record fills only the first parameter name; the second must stay empty for all
        // types.
        EXPECT_EQ(widget->parameterName(0), row.placedOnly ? QString() : QString::fromLatin1(kParameter));
        EXPECT_EQ(widget->parameterName(1), QString());
        const bool changed = row.type == 4;
        EXPECT_EQ(widget->focusPolicy(), changed ? Qt::NoFocus : Qt::ClickFocus);
        // The record's flag wins over what a block set.
        EXPECT_EQ(widget->testAttribute(Qt::WA_OpaquePaintEvent), changed);
        EXPECT_EQ(widget->isClickable(), changed);
        EXPECT_EQ(widget->toolTip(), changed ? QString() : QStringLiteral("tip"));
    }
}

// Reads the values of the property blocks back through the widgets' getters, and builds some types
// without a block to pin down their defaults.
TEST_F(WidgetFactoryTest, BlocksSetUpTheConsoleWidgets)
{
    EXPECT_EQ(build({ record(7, "slider", &kSliderBlock), record(7, "plainslider"), record(8, "meter", &kMeterBlock),
                  record(13, "scrollbar", &kScrollBarBlock), record(14, "label", &kLabelBlock),
                  record(15, "patch", &kPatchPlateBlock), record(16, "port", &kPortPlateBlock),
                  record(15, "plainpatch"), record(16, "plainport") }),
        0);

    auto* slider = built<Widget_Slider>("slider");
    ASSERT_NE(slider, nullptr);
    // Kind 5 and the mark are the two values after the nested part of the slider block. Without a
    // block the slider has kind 1 and no mark.
    EXPECT_EQ(slider->kind(), 5);
    EXPECT_TRUE(slider->nominalMark());
    EXPECT_EQ(slider->orientation(), 2);
    EXPECT_EQ(slider->knobSize(), QSize(30, 20));
    EXPECT_EQ(slider->barMode(), 1);
    EXPECT_EQ(slider->knobText(), QStringLiteral("knob"));
    auto* plainSlider = built<Widget_Slider>("plainslider");
    ASSERT_NE(plainSlider, nullptr);
    EXPECT_EQ(plainSlider->kind(), 1);
    EXPECT_FALSE(plainSlider->nominalMark());

    auto* meter = built<Widget_Meter>("meter");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->accessor().meterGroup(), 1);
    EXPECT_EQ(meter->accessor().meterPoint(), 2);
    // The expected index comes from the pool's own function for group 1 and point 2, so a new pool
    // layout does not break the test.
    EXPECT_EQ(meter->accessor().blockIndex(), ZephraMeterPool::getMeterIndex(1, 2));
    EXPECT_EQ(meter->accessor().position(), 3);
    EXPECT_EQ(meter->meterType(), 0);
    EXPECT_STREQ(meter->levelLayer().background, ":/Common/Meter/meter_selch_standard_fg");
    EXPECT_FALSE(meter->isTimerRunning()) << "out of sight a meter reads nothing";
    // Has to come after the check above: showing the root makes the meter below it visible too,
    // and that starts its timer.
    m_root.show();
    EXPECT_TRUE(meter->isTimerRunning());

    auto* bar = built<Widget_ScrollBar>("scrollbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), 2);
    EXPECT_EQ(bar->barMode(), 3);
    // The bar does end up with the record's width and height, although the first test compares
    // only its position.
    EXPECT_EQ(bar->size(), QSize(40, 100));

    auto* label = built<Widget_Label>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Input"));
    EXPECT_TRUE(label->showsParameterValue());
    EXPECT_EQ(label->fontKey(), 4);
    EXPECT_EQ(label->alignment(), 0x81);
    EXPECT_EQ(label->textColor(), QColor(Qt::red));

    // Style 7 counts as 1; without a block style 1 and an empty point.
    auto* patch = built<Widget_PatchPlate>("patch");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->plateStyle(), 1);
    EXPECT_EQ(patch->patchInfo().getValue().getKind(), PatchValue::kMix);
    auto* port = built<Widget_PortPlate>("port");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->plateStyle(), 2);
    EXPECT_EQ(port->portInfo().getKind(), 2);
    EXPECT_EQ(port->portInfo().getNumber(), 1);
    auto* plainPatch = built<Widget_PatchPlate>("plainpatch");
    auto* plainPort = built<Widget_PortPlate>("plainport");
    ASSERT_NE(plainPatch, nullptr);
    ASSERT_NE(plainPort, nullptr);
    EXPECT_EQ(plainPatch->plateStyle(), 1);
    EXPECT_EQ(plainPort->plateStyle(), 1);
    // The kind that an empty port point reports, in contrast to kind 2 from the block.
    EXPECT_EQ(plainPort->portInfo().getKind(), 11);
}

TEST_F(WidgetFactoryTest, MeterWithoutBlockKeepsItsOwnGeometryButTakesTheRecord)
{
    // A separate parent keeps the reference meter out of the search below the root. It is declared
    // before the meter, so the meter is destroyed first and removes itself; the other order would
    // have the parent delete an object on the stack.
    PAWidget holder;
    const Widget_Meter plain(&holder, 24, 20, 0);
    EXPECT_EQ(build({ record(8, "meter") }), 0);
    auto* meter = built<Widget_Meter>("meter");
    ASSERT_NE(meter, nullptr);
    // Compared with a meter constructed directly, not with fixed numbers. The record's 10, 20, 40,
    // 100 must not show, while its name, tag and focus must.
    EXPECT_EQ(meter->geometry(), plain.geometry());
    // 24 and 20 are the group and point used when a record brings no block, the same as in the
    // reference meter.
    EXPECT_EQ(meter->accessor().meterGroup(), 24);
    EXPECT_EQ(meter->accessor().meterPoint(), 20);
    EXPECT_EQ(meter->parameterName(0), QString::fromLatin1(kParameter));
    EXPECT_EQ(meter->tag(), 7);
    EXPECT_EQ(meter->focusPolicy(), Qt::ClickFocus);
}

// With a block the knob is as wide as the bar is thick, but not below 30: 22 gives 30, 40 gives
// 40. Without a block it stays at 30, even though the record is 40 wide.
TEST_F(WidgetFactoryTest, ScrollBarKnobDefaultsToTheBarsThickness)
{
    Widget_ScrollBarProperty horizontal = kScrollBarBlock;
    // Turns the bar on its side, so the height of 44 becomes the thickness and the width of 300
    // must not matter.
    horizontal.orientation = 1;
    ZephraWidgetRecord narrow = record(13, "narrow", &kScrollBarBlock);
    narrow.width = 22;
    ZephraWidgetRecord wide = record(13, "wide", &kScrollBarBlock);
    wide.width = 40;
    ZephraWidgetRecord flat = record(13, "flat", &horizontal);
    flat.width = 300;
    flat.height = 44;
    EXPECT_EQ(build({ narrow, wide, flat, record(13, "plain") }), 0);
    struct Row {
        const char* name;
        // Across the bar; the length along it follows the buddy's content.
        int knobLength;
    };
    for (const Row& row : { Row { "narrow", 30 }, Row { "wide", 40 }, Row { "flat", 44 }, Row { "plain", 30 } }) {
        SCOPED_TRACE(row.name);
        auto* bar = built<Widget_ScrollBar>(row.name);
        ASSERT_NE(bar, nullptr);
        // The width of the knob size is the measure across the bar in both orientations.
        EXPECT_EQ(bar->knobSize().width(), row.knobLength);
    }
}

TEST_F(WidgetFactoryTest, NamePlateArgumentsAreClampedAndNoPlateIsSkipped)
{
    EXPECT_EQ(build({ record(9, "clamped", &kNamePlateBlock), record(9, "popup", &kNamePlatePopupBlock),
                  record(9, "plain") }),
        0);
    // Asserted because the lines below index the list.
    ASSERT_EQ(m_factory.calls.size(), 3U);
    const RecordingFactory::NamePlateCall& clamped = m_factory.calls[0];
    EXPECT_EQ(clamped.kind, ZephraChInfo::kInput);
    EXPECT_EQ(clamped.number, 3);
    EXPECT_EQ(clamped.style, 0);
    EXPECT_EQ(clamped.plateWord, 5);
    EXPECT_EQ(clamped.popup, 0);
    EXPECT_TRUE(clamped.plateFlag);
    EXPECT_EQ(clamped.imageBase, QStringLiteral(":/Common/ChNamePlate/cnp_normal"));
    EXPECT_EQ(clamped.buttonWord, 9);
    EXPECT_EQ(m_factory.calls[1].style, 4);
    EXPECT_EQ(m_factory.calls[1].popup, 1);
    // A record without a block still asks for a plate, with -1 for kind and number, and style 1.
    EXPECT_EQ(m_factory.calls[2].kind, -1);
    EXPECT_EQ(m_factory.calls[2].number, -1);
    EXPECT_EQ(m_factory.calls[2].style, 1);
    // The plate sizes itself; the record only moves it.
    auto* plate = built<PAWidget>("clamped");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->geometry(), QRect(10, 20, 88, 76));

    // The program's own factory has no plate yet: reported and skipped like an unknown type.
    ZephraWidgetFactory plain;
    const ZephraWidgetRecord* plates = table({ record(9, "missing", &kNamePlateBlock), record(1, "after") });
    // The result stays 0 although one of the two records made nothing.
    EXPECT_EQ(plain.build(&m_root, plates), 0);
    EXPECT_EQ(built<PAWidget>("missing"), nullptr);
    EXPECT_NE(built<PAWidget>("after"), nullptr);
    EXPECT_NE(m_console.text().find(kFailedRecordReport), std::string::npos);
}

// Covers child tables at two depths and which child a scroll area takes as its content.
TEST_F(WidgetFactoryTest, NestedTablesAndTheScrollAreasContent)
{
    // Type 40 cannot be made, so the last widget that comes out of this table is "third", not the
    // last record.
    const ZephraWidgetRecord* three
        = table({ record(1, "first"), record(1, "second"), record(1, "third"), record(40, "unmade") });
    // Its only record fails, which leaves the scroll area without content.
    const ZephraWidgetRecord* none = table({ record(17, "unknown") });
    const ZephraWidgetRecord* inner = table({ record(12, "innerscroll", nullptr, three) });
    EXPECT_EQ(build({ record(12, "scroll", nullptr, three), record(12, "empty", nullptr, none),
                  record(4, "holder", nullptr, inner) }),
        0);
    auto* scroll = built<UIWidgets::PAScrollArea>("scroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->content(), nullptr);
    // Of several children the last one made becomes the content. It is read through the area,
    // since the inner scroll area has a child with the same name.
    EXPECT_EQ(scroll->content()->objectName(), QStringLiteral("third"));
    auto* empty = built<UIWidgets::PAScrollArea>("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->content(), nullptr);
    auto* innerScroll = built<UIWidgets::PAScrollArea>("innerscroll");
    ASSERT_NE(innerScroll, nullptr);
    EXPECT_EQ(innerScroll->parentWidget()->objectName(), QStringLiteral("holder"));
    ASSERT_NE(innerScroll->content(), nullptr);
    EXPECT_EQ(innerScroll->content()->objectName(), QStringLiteral("third"));
    // The content gets its record's fields before it becomes content.
    EXPECT_EQ(innerScroll->content()->tag(), 7);
}

// A name its view resolves later (an alias) is not a fault to report; a plain name that binds nowhere is.
TEST_F(WidgetFactoryTest, OnlyAPlainNameThatCannotBindIsReported)
{
    ZephraWidgetRecord alias = record(1, "alias");
    alias.parameterName0 = "#SENDTO_CH/#SENDTO_SELCH/On:0";
    ZephraWidgetRecord plain = record(1, "plain");
    plain.parameterName0 = "/No/Such:0/On:0";
    EXPECT_EQ(build({ alias, plain }), 0);
    // Only the start of the alias is searched for, so a report fails the test whatever follows
    // that part of the name.
    EXPECT_EQ(m_console.text().find("cannot bind \"#SENDTO_CH"), std::string::npos) << m_console.text();
    EXPECT_NE(m_console.text().find("cannot bind \"/No/Such:0/On:0\""), std::string::npos) << m_console.text();
}

TEST_F(WidgetFactoryTest, UnknownTypeIsReportedAndTheNextRecordsAreBuilt)
{
    UIWidgets::PAWidget* last = nullptr;
    // 17 lies just past the last known type and 0xFFFFFFFF is the largest value; both must be
    // refused without ending the run.
    const ZephraWidgetRecord* records = table({ record(1, "before"), record(17, "unknown"), record(1, "after"),
        record(0xFFFFFFFF, "huge") });
    EXPECT_EQ(m_factory.buildTable(&m_root, records, &last), 0);
    EXPECT_NE(m_console.text().find(kFailedRecordReport), std::string::npos);
    EXPECT_NE(built<PAWidget>("before"), nullptr);
    EXPECT_EQ(built<PAWidget>("unknown"), nullptr);
    ASSERT_NE(built<PAWidget>("after"), nullptr);
    // The failed record at the end must not overwrite the pointer with null; it keeps the last
    // widget that was made.
    EXPECT_EQ(last, built<PAWidget>("after"));
}

TEST_F(WidgetFactoryTest, TerminatorOnlyAndNullArguments)
{
    // An empty list leaves just the end record, which is a valid table that builds nothing.
    EXPECT_EQ(build({}), 0);
    EXPECT_TRUE(m_root.children().isEmpty());
    const ZephraWidgetRecord* records = table({ record(1, "one") });
    EXPECT_EQ(m_factory.build(static_cast<QObject*>(nullptr), records), kFailed);
    EXPECT_EQ(m_factory.build(&m_root, static_cast<const ZephraWidgetRecord*>(nullptr)), kFailed);
    // A parent that is a QObject but no widget is refused like a null one.
    QObject notAWidget;
    EXPECT_EQ(m_factory.build(&notAWidget, records), kFailed);
    // The refused calls must not leave a half-built child behind.
    EXPECT_TRUE(m_root.children().isEmpty());
    EXPECT_EQ(ZephraWidgetFactory::applyRecord(nullptr, records[0]), kFailed);
}

} // namespace

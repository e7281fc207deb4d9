/*
 * Checks the static widget tables of the full-page selected-channel views against expected values.
 * Each test hands a table to build(), which lets the widget factory create the widgets under a
 * fresh scratch parent, and then looks single widgets up with find() by name and tag. What is
 * compared are the properties a view's code depends on: geometry, parameter names, tags, button
 * faces, meter points and stacking order. Few tests paint anything, and those call ensureArtwork()
 * first so that the pictures can be found.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/SelChModule/view_SelChAssignLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChCompLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChDelayLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChDuckerLevelerLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChEQLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChFxLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChGateLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChInputLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChMemberLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChOutputLayout.h"
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "expression/DelayTimeExpression.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"

#include <QPixmap>
#include <QRect>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

using namespace ZEPHRA;

namespace {

// The layout function takes the view as an argument, while the test rows hold plain functions
// without arguments. This wrapper and the two after it fix the argument.
const ZephraWidgetRecord* inputViewTable()
{
    return SelChInputLayout::table(SelChInputLayout::InputView);
}

const ZephraWidgetRecord* trovViewTable()
{
    return SelChInputLayout::table(SelChInputLayout::TROVView);
}

const ZephraWidgetRecord* trovDigitalGainTable()
{
    return SelChInputLayout::digitalGainTable(SelChInputLayout::TROVView);
}

// Every array of the full-page views, by the name a failure reports.
struct ViewArray {
    const char* name;
    // A function and not a table pointer, so the table is fetched when the test runs and not while
    // static data is being set up.
    const ZephraWidgetRecord* (*table)();
    // Direct children the array makes.
    int topLevel;
};

// The counts cover direct children only. The compressor controls, for instance, count as 1 because
// the knobs and buttons of that array sit below a single base widget. Adding or removing a
// top-level record means changing the number here.
const ViewArray kViewArrays[] = {
    { "assignment", &SelChAssignLayout::table, 10 },
    { "assignment DCA row", &SelChAssignLayout::dcaTable, 9 },
    { "DCA membership", &SelChMemberLayout::table, 3 },
    { "output", &SelChOutputLayout::table, 5 },
    { "SEND FROM frame", &SelChSendLayout::sendFromFrame, 4 },
    { "SEND TO frame", &SelChSendLayout::sendToFrame, 6 },
    { "SEND FROM cell", &SelChSendLayout::sendFromCell, 7 },
    { "SEND TO cell", &SelChSendLayout::sendToCell, 7 },
    { "compressor", &SelChCompLayout::table, 31 },
    { "compressor controls", &SelChCompLayout::compressorTable, 1 },
    { "gate", &SelChGateLayout::table, 44 },
    { "ducker", &SelChDuckerLayout::table, 13 },
    { "leveler", &SelChLevelerLayout::table, 11 },
    { "EQ", &SelChEQLayout::table, 13 },
    { "delay", &SelChDelayLayout::table, 4 },
    { "effect", &SelChFxLayout::table, 14 },
    { "input", &inputViewTable, 6 },
    { "TROV input", &trovViewTable, 4 },
    { "input digital gain", [] { return SelChInputLayout::digitalGainTable(SelChInputLayout::InputView); }, 3 },
    { "TROV digital gain", &trovDigitalGainTable, 3 },
    { "TROV mono patch", &SelChInputLayout::trovMonoPatchTable, 1 },
    { "TROV stereo patch", &SelChInputLayout::trovStereoPatchTable, 2 },
};

class ViewLayoutTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        // The creator is set on the factory class, not on an object, so it also serves the
        // temporary factory in build(). It stays in force until TearDown() takes it out, and must
        // be there before a table with a name plate is built.
        ZephraWidgetFactory::installChNamePlateCreator(&Widget_ChNamePlate::create);
    }
    void TearDown() override { ZephraWidgetFactory::installChNamePlateCreator(nullptr); }

    // Builds the table under a fresh scratch widget, which owns what was built.
    QWidget& build(const ZephraWidgetRecord* table)
    {
        // Replacing the scratch widget deletes everything built before. Pointers from an earlier
        // find() or findChild() are dead after this line, so look widgets up again after each
        // build().
        m_scratch = std::make_unique<UIWidgets::PAWidget>();
        // The factory is gone at the end of this statement; the widgets live on because the
        // scratch widget owns them. A failure is recorded but the reference is still returned, so
        // callers check what they find.
        EXPECT_EQ(ZephraWidgetFactory().build(m_scratch.get(), table), 0);
        return *m_scratch;
    }
    // The widget of that name and tag; several records of the views share a name.
    template <typename T = UIWidgets::PAWidget> T* find(const char* name, int tag)
    {
        // Walks through all descendants, not just direct children. The first widget with the right
        // name and tag decides: if it is not a T, the cast gives null and the search does not go
        // on.
        for (UIWidgets::PAWidget* widget : m_scratch->findChildren<UIWidgets::PAWidget*>())
            if (widget->objectName() == QLatin1String(name) && widget->tag() == tag)
                return qobject_cast<T*>(widget);
        return nullptr;
    }

    std::unique_ptr<UIWidgets::PAWidget> m_scratch;
};

TEST_F(ViewLayoutTest, EveryViewArrayBuildsCleanly)
{
    ensureArtwork();
    for (const ViewArray& array : kViewArrays) {
        SCOPED_TRACE(array.name);
        // Emptied for each array, so that a message from one build is not charged to the next.
        m_console.clear();
        QWidget& scratch = build(array.table());
        EXPECT_EQ(
            scratch.findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), array.topLevel);
        // build() checks the factory's result; this also looks for a debug break in the captured
        // console output, and prints that output when there is one.
        EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
        // Every picture the arrays name is compiled in.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        // The list of missing pictures was cleared after the build, so it now collects what is
        // asked for while grab() paints the tree. The size of 800 by 480 leaves room for the pages
        // to be painted.
        scratch.resize(800, 480);
        (void)scratch.grab();
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ViewLayoutTest, NamedObjectsCarryTheirRecords)
{
    const struct {
        // Rows name the table through a function, so each row can be built on its own and the
        // order of the rows does not matter.
        const ZephraWidgetRecord* (*table)();
        const char* name;
        // Needed next to the name because names repeat: "GainUnlink" has tag 17 in the input view
        // and 13 in the TROV view, and "assign_recallsafe_button" is 15 in the assignment and 0 in
        // the membership array.
        int tag;
        // Not compared when null.
        QRect geometry;
        // A null pointer skips the comparison; any other string, even an empty one, is compared
        // with the widget's first parameter name.
        const char* parameter;
        bool clickable;
        Qt::FocusPolicy focus;
    } cases[] = {
        { &SelChAssignLayout::table, "assign_recallsafe_button", 15, QRect(47, 76, 158, 42),
            "#SEL_RECALL_SAFE/SafeOn:0", true, Qt::NoFocus },
        { &SelChAssignLayout::table, "assign_mutesafe_button", 17, QRect(265, 76, 158, 42),
            "/Setup/MuteSafe:0/#SEL_MUTE_SAFE/On:0", true, Qt::NoFocus },
        { &SelChAssignLayout::table, "Pan", 0, QRect(532, 133, 78, 30), "#SEL_CH/ToStereo:0/Pan:0", true,
            Qt::ClickFocus },
        { &SelChMemberLayout::table, "assign_recallsafe_button", 0, QRect(4, 1, 158, 42), "#SEL_RECALL_SAFE/SafeOn:0",
            true, Qt::NoFocus },
        { &SelChOutputLayout::table, "BASE_ST_R", 0, QRect(294, 30, 278, 420), "", false, Qt::NoFocus },
        { &SelChOutputLayout::table, "assign_setting_recallsafe_button", 0, QRect(162, 0, 52, 51), "", true,
            Qt::NoFocus },
        { &SelChSendLayout::sendToFrame, "SCROLL_AREA", 101, QRect(0, 0, 700, 466), "", true, Qt::NoFocus },
        { &SelChSendLayout::sendToFrame, "R", 103, QRect(560, 0, 80, 42), "", true, Qt::NoFocus },
        { &SelChSendLayout::sendFromCell, "ChSlider", 0, QRect(17, 136, 44, 180),
            "#SENDFROM_CH/#SENDFROM_SELCH/Level:0", true, Qt::NoFocus },
        { &SelChSendLayout::sendToCell, "ChPrePos", 0, QRect(9, 325, 60, 30), "#SENDTO_CH/#SENDTO_SELCH/Pre:0", true,
            Qt::NoFocus },
        // The plate sizes itself and is only moved.
        { &SelChSendLayout::sendToCell, "ChName", 0, QRect(), nullptr, false, Qt::NoFocus },
        { &SelChCompLayout::table, "threshholdMark", 4, QRect(0, 147, 8, 10), "", false, Qt::NoFocus },
        { &SelChGateLayout::table, "threshholdMark", 28, QRect(0, 153, 8, 10), "", false, Qt::NoFocus },
        { &SelChCompLayout::table, "SliderThreshold", 5, QRect(108, 140, 44, 240),
            "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0", true, Qt::ClickFocus },
        { &SelChGateLayout::table, "Gate_SliderThreshold", 1, QRect(108, 140, 44, 240),
            "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0", true, Qt::ClickFocus },
        { &SelChCompLayout::table, "SliderDepth", 16, QRect(265, 11, 173, 46),
            "#SEL_CH/Comp:0/Bank:0/OneKnob:0/Depth:0", true, Qt::ClickFocus },
        { &SelChGateLayout::table, "", 23, QRect(616, 14, 69, 42), "/Volatile/Cue:0/#SEL_ELEMENT/Gate:0/KeyIn:0/On:0",
            true, Qt::NoFocus },
        { &SelChCompLayout::compressorTable, "BASE_COMPRESSER", 15, QRect(345, 100, 255, 280), "", true, Qt::NoFocus },
        { &SelChCompLayout::compressorTable, "SliderRatio", 22, QRect(7, 41, 44, 239),
            "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0", true, Qt::ClickFocus },
        // The ducker's value labels read "#SEL", its sliders "#SEL_STINCH".
        { &SelChDuckerLayout::table, "", 2, QRect(30, 304, 40, 10), "#SEL/Ducker:0/Threshold:0", true, Qt::ClickFocus },
        { &SelChDuckerLayout::table, "", 1, QRect(290, 58, 30, 240), "#SEL_STINCH/Ducker:0/Range:0", true,
            Qt::ClickFocus },
        { &SelChDuckerLayout::table, "", 5, QRect(353, 100, 240, 30), "", true, Qt::ClickFocus },
        { &SelChLevelerLayout::table, "", 10, QRect(25, 304, 40, 10), "#SEL_STINCH/Leveler:0/Threshold:0", true,
            Qt::ClickFocus },
        // The filter switches share one place; the view shows one of them.
        { &SelChEQLayout::table, "HPFOn", 0, QRect(111, 9, 106, 50), "#SEL_CH/PEQ:0/Bank:0/HPF:0/On:0", true,
            Qt::NoFocus },
        { &SelChEQLayout::table, "LPFOn", 0, QRect(111, 9, 106, 50), "#SEL_CH/PEQ:0/Bank:0/LPF:0/On:0", true,
            Qt::NoFocus },
        { &SelChEQLayout::table, "OneKnobSlider", 0, QRect(0, 9, 170, 46), "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Depth:0",
            true, Qt::ClickFocus },
        { &SelChEQLayout::table, "LabelQ", 0, QRect(19, 10, 56, 42), "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0",
            true, Qt::NoFocus },
        { &SelChEQLayout::table, "Graph", 0, QRect(0, 62, 640, 368), "", true, Qt::NoFocus },
        { &SelChDelayLayout::table, "ButtonDelayOn", 1, QRect(5, 8, 126, 52), "#SEL_CH/Delay:0/On:0", true,
            Qt::NoFocus },
        { &SelChDelayLayout::table, "StereoLink", 4, QRect(286, 13, 120, 42), "", true, Qt::NoFocus },
        { &SelChDelayLayout::table, "SliderDelay", 0, QRect(0, 253, 240, 46), "", true, Qt::ClickFocus },
        { &SelChFxLayout::table, "SliderToFxLevel", 0, QRect(28, 169, 44, 218), "#SEL_CH/#SEL_TOFX/Level:0", true,
            Qt::ClickFocus },
        { &SelChFxLayout::table, "FX2OnButton", 0, QRect(7, 21, 106, 50), "/FX/#SEL_FX/Bypass:0", true, Qt::NoFocus },
        { &SelChFxLayout::table, "ButtonCue", 0, QRect(627, 382, 66, 42), "/Volatile/Cue:0/#SEL_FX/On:0", true,
            Qt::NoFocus },
        { &inputViewTable, "GainUnlink", 17, QRect(535, 12, 140, 42), "", true, Qt::NoFocus },
        { &trovViewTable, "GainUnlink", 13, QRect(535, 12, 140, 42), "/Volatile/#SEL_GAINLINK/GainUnlink", true,
            Qt::NoFocus },
        { &inputViewTable, "ContentsBaseStereo", 14, QRect(45, 80, 655, 343), "", false, Qt::NoFocus },
        { &trovViewTable, "ipt_slider_st_r", 36, QRect(237, 283, 222, 46), "", true, Qt::ClickFocus },
        { &trovViewTable, "BaseErrorStereoR", 52, QRect(267, 84, 134, 138), "", false, Qt::NoFocus },
        { &inputViewTable, "StLink", 16, QRect(206, 0, 138, 42), "", true, Qt::NoFocus },
        { &trovDigitalGainTable, "ipt_text_dgain_st_r", 45, QRect(560, 287, 70, 48), "#SEL_CH/Input:0/Gain:0", true,
            Qt::NoFocus },
        { &SelChInputLayout::trovStereoPatchTable, "SelectInputR", 60, QRect(244, 18, 178, 36), "", true, Qt::NoFocus },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Builds anew for each row, also when the table is the same as before, so no row sees
        // widgets another row has touched.
        build(row.table());
        UIWidgets::PAWidget* widget = find(row.name, row.tag);
        // Ends the whole test, so the rows after a missing widget are not checked in that run.
        ASSERT_NE(widget, nullptr);
        if (!row.geometry.isNull()) {
            // Geometry is relative to the parent widget. The (7, 41) of "SliderRatio" therefore
            // counts from its base and not from the page.
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        if (row.parameter != nullptr) {
            // Compares the name as written in the table. Parts such as "#SEL_CH" are still in it,
            // because nothing here replaces them with a channel.
            EXPECT_EQ(widget->parameterName(0), QString::fromLatin1(row.parameter));
        }
        EXPECT_EQ(widget->isClickable(), row.clickable);
        EXPECT_EQ(widget->focusPolicy(), row.focus);
    }
}

TEST_F(ViewLayoutTest, TheOutputColumnsAreOneColumnBuiltTwice)
{
    const ZephraWidgetRecord* table = SelChOutputLayout::table();
    // Compares the pointers: both base records refer to the same array of children. An edit to
    // that array therefore changes the mono column and the right-hand column together.
    EXPECT_EQ(table[1].children, table[2].children);
    build(table);
    for (const char* base : { "BASE_MONO", "BASE_ST_R" }) {
        SCOPED_TRACE(base);
        auto* parent = m_scratch->findChild<UIWidgets::PAWidget*>(QString::fromLatin1(base));
        ASSERT_NE(parent, nullptr);
        // Direct children come in the order they were created, which is the order of the records,
        // so index 1 below is the second record of the column.
        const auto column = parent->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(column.size(), 5);
        EXPECT_EQ(column[1]->tag(), SelChOutputLayout::kPortTag);
        // The same rectangle is right for both columns because it counts from the base, and only
        // the bases lie at different places.
        EXPECT_EQ(column[1]->geometry(), QRect(52, 191, 128, 124));
    }
}

TEST_F(ViewLayoutTest, SendCellControlsWaitBeforeActing)
{
    build(SelChSendLayout::sendFromCell());
    for (const char* name : { "ChOn", "ChPrePos" }) {
        // Reports the button name, as both passes share the same checks.
        SCOPED_TRACE(name);
        auto* button = find<UIWidgets::PAButton>(name, 0);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->holdTime(), 300);
        EXPECT_EQ(button->buttonMode(), SelChStyle::ModeToggle);
    }
    auto* plate = find<Widget_ChNamePlate>("ChName", 0);
    ASSERT_NE(plate, nullptr);
    // Only the position is compared, not the size, because the plate works its size out for
    // itself.
    EXPECT_EQ(plate->pos(), QPoint(0, 362));
    EXPECT_EQ(plate->holdTime(), 300);
    auto* fader = find<Widget_Slider>("ChSlider", 0);
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->kind(), 5);
    EXPECT_TRUE(fader->nominalMark());
    // The shades and the title are named empty, not unnamed.
    const ZephraWidgetRecord* frame = SelChSendLayout::sendFromFrame();
    for (int index = 1; index <= 3; ++index) {
        ASSERT_NE(frame[index].objectName, nullptr);
        EXPECT_STREQ(frame[index].objectName, "");
    }
    // The two frames number their records differently: the second record is 102 in one and 104 in
    // the other, so a tag from one frame must not be used in the other.
    EXPECT_EQ(frame[1].tag, 102);
    EXPECT_EQ(SelChSendLayout::sendToFrame()[1].tag, 104);
    EXPECT_STREQ(SelChSendLayout::fixedBusType().getString(), "FIXED");
}

TEST_F(ViewLayoutTest, TheRecallSafeFaceFollowsSafeAndTarget)
{
    const struct {
        bool safeOn;
        bool targetOn;
        int face;
        const char* background;
    } cases[] = {
        { false, false, 0, ":/Common/Button/bt_off" },
        { false, true, 0, ":/Common/Button/bt_off" },
        { true, false, 1, ":/Common/Button/bt_lightgreen" },
        { true, true, 2, ":/Common/Button/bt_cyan" },
    };
    for (const auto& row : cases) {
        // With safe off the target makes no difference and the face is 0. With safe on it is 1, or
        // 2 when the target is on too. The result is used directly as an index into
        // kRecallSafeFaces, so the order of that array is part of the rule.
        const int face = SelChAssignLayout::recallSafeFace(row.safeOn, row.targetOn);
        EXPECT_EQ(face, row.face);
        EXPECT_STREQ(SelChAssignLayout::kRecallSafeFaces[face].background, row.background);
        // The icon is the same for each face; only the background tells the states apart.
        EXPECT_STREQ(SelChAssignLayout::kRecallSafeFaces[face].icon, ":/Common/Icon/icon_recallsafe");
    }
    // This console's assignment button leaves its target slot unbound.
    build(SelChAssignLayout::table());
    // Slot 1 is the second parameter of the button. It must stay empty here, while slot 0 holds
    // the safe parameter checked in NamedObjectsCarryTheirRecords.
    EXPECT_TRUE(find("assign_recallsafe_button", 15)->parameterName(1).isEmpty());
}

TEST_F(ViewLayoutTest, DynamicsMetersReadTheirOwnPoints)
{
    const struct {
        const ZephraWidgetRecord* (*table)();
        const char* name;
        int tag;
        // Group and point belong together, as point numbers repeat between groups: point 12 is the
        // gate's "MeterGr" in group 0 and a ducker meter in group 1.
        int meterGroup;
        int meterPoint;
        // Tells apart meters that read the same point. It is 1 for the right-hand key-in meters of
        // the compressor and the gate, though not for every meter named as a right one.
        int position;
    } cases[] = {
        { &SelChCompLayout::table, "MeterKeyInStR", 9, 0, 16, 1 },
        { &SelChGateLayout::table, "MeterKeyInStR", 10, 0, 11, 1 },
        // The compressor's right input meter reads position 0.
        { &SelChCompLayout::table, "MeterInStR", 11, 0, 14, 0 },
        { &SelChGateLayout::table, "MeterInStR", 11, 0, 6, 1 },
        { &SelChCompLayout::table, "MeterGr", 14, 0, 17, 0 },
        { &SelChGateLayout::table, "MeterGr", 8, 0, 12, 0 },
        { &SelChCompLayout::table, "MeterOutMono", 13, 0, 18, 0 },
        { &SelChGateLayout::table, "MeterOutStL", 9, 0, 13, 0 },
        { &SelChDuckerLayout::table, "", 6, 1, 12, 0 },
        { &SelChLevelerLayout::table, "", 8, 1, 18, 0 },
        { &SelChEQLayout::table, "MeterStR", 0, 0, 6, 0 },
        { &SelChFxLayout::table, "MeterR", 0, 2, 4, 0 },
        { &inputViewTable, "", 33, 0, 2, 1 },
        { &trovViewTable, "", 22, 0, 2, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.tag);
        build(row.table());
        // Asking for Widget_Meter makes the lookup fail as well when the record has the right name
        // and tag but makes another kind of widget.
        auto* meter = find<Widget_Meter>(row.name, row.tag);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->accessor().meterGroup(), row.meterGroup);
        EXPECT_EQ(meter->accessor().meterPoint(), row.meterPoint);
        EXPECT_EQ(meter->accessor().position(), row.position);
    }
}

TEST_F(ViewLayoutTest, TheThresholdMarkStacksWhereEachViewListsIt)
{
    // Last in the compressor's array; before the type and key-in row in the gate's.
    const struct {
        const ZephraWidgetRecord* (*table)();
        // Counts from the end, 1 being the last child. The compressor has 31 direct children, so
        // the mark is at index 31 - 1 = 30; the gate has 44, so it is at 44 - 7 = 37.
        int fromTheEnd;
    } cases[] = { { &SelChCompLayout::table, 1 }, { &SelChGateLayout::table, 7 } };
    for (const auto& row : cases) {
        build(row.table());
        const auto children = m_scratch->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // Keeps the index below from going negative when a table has fewer children than expected.
        ASSERT_GE(children.size(), row.fromTheEnd);
        // Later siblings are painted over earlier ones, so moving this record in a table changes
        // what covers the mark and what the mark covers.
        EXPECT_EQ(children[children.size() - row.fromTheEnd]->objectName(), QStringLiteral("threshholdMark"));
    }
}

TEST_F(ViewLayoutTest, KneeButtonsMatchNoStateUntilTheViewSetsTheirValues)
{
    build(SelChCompLayout::compressorTable());
    // The values the table itself gives to the second face of each button. "Med" and "Hard" both
    // carry 1, so they cannot be told apart by value until the view has set its own.
    const int32_t standIns[] = { 123, 1, 1 };
    const char* captions[] = { "Soft", "Med", "Hard" };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(captions[index]);
        // The buttons are found by the tags in kKneeButtons, the same list a view can use, and the
        // captions are checked to be in that order.
        auto* knee = find<UIWidgets::PAButton>("", SelChCompLayout::kKneeButtons[index].tag);
        ASSERT_NE(knee, nullptr);
        EXPECT_EQ(knee->buttonMode(), SelChStyle::ModeSelect);
        EXPECT_EQ(knee->text(), QString::fromLatin1(captions[index]));
        ASSERT_EQ(knee->stateCount(), 2);
        // The first face holds -1 and the second the value of the button's own knee type; a view
        // has to replace only the second.
        EXPECT_EQ(knee->stateFace(0)->value.getInteger(), -1);
        EXPECT_EQ(knee->stateFace(1)->value.getInteger(), standIns[index]);
        EXPECT_EQ(knee->parameterName(0), QStringLiteral("#SEL_CH/Comp:0/Bank:0/Compressor:0/Knee:0"));
    }
    // A view changes its own buttons, never the shared block.
    find<UIWidgets::PAButton>("", 36)->setStateValue(1, KVariant(static_cast<int32_t>(7)));
    // The rebuild deletes the button whose value was just set to 7. The new one must read 123
    // again: had the change gone into the table, it would come back as 7.
    build(SelChCompLayout::compressorTable());
    EXPECT_EQ(find<UIWidgets::PAButton>("", 36)->stateFace(1)->value.getInteger(), 123);
    EXPECT_STREQ(SelChCompLayout::kKneeButtons[2].kneeText, "HARD");
}

TEST_F(ViewLayoutTest, BothDelayColumnsShowEveryUnit)
{
    const ZephraWidgetRecord* table = SelChDelayLayout::table();
    // One array of children serves both columns, compared by address, so a unit added to it shows
    // up on the left and on the right.
    EXPECT_EQ(table[1].children, table[2].children);
    build(table);
    for (const char* column : { "ChL", "ChR" }) {
        SCOPED_TRACE(column);
        auto* parent = m_scratch->findChild<UIWidgets::PAWidget*>(QString::fromLatin1(column));
        ASSERT_NE(parent, nullptr);
        // The label's name ends in "Feetr" in the table. The lookup needs that exact spelling, so
        // a renamed record must be changed here too.
        auto* feet = parent->findChild<UIWidgets::PAWidget*>(QStringLiteral("LabelDelayFeetr"));
        ASSERT_NE(feet, nullptr);
        EXPECT_EQ(feet->geometry(), QRect(148, 167, 71, 20));
        // Each unit has a base widget named "Base" plus the unit's name, such as "BaseDelayMeter".
        // A new entry in units() therefore needs a widget of that name in the shared column.
        for (const SelChDelayLayout::DelayUnit& unit : SelChDelayLayout::units())
            EXPECT_NE(
                parent->findChild<UIWidgets::PAWidget*>(QStringLiteral("Base") + QLatin1String(unit.name)), nullptr)
                << unit.name;
    }
    // The units in order, each with the expression of its quantity, one instance for every view.
    const auto& units = SelChDelayLayout::units();
    const struct {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer, and
        // each row can test for a different class.
        bool (*isItsExpression)(const Expression::IExpression*);
    } expected[] = {
        { "DelaySample",
            [](const Expression::IExpression* e) {
                return dynamic_cast<const Expression::DelayTimeSampleExpression*>(e) != nullptr;
            } },
        { "DelayFrame",
            [](const Expression::IExpression* e) {
                return dynamic_cast<const Expression::DelayTimeFrameExpression*>(e) != nullptr;
            } },
        { "DelayMeter",
            [](const Expression::IExpression* e) {
                return dynamic_cast<const Expression::DelayTimeMeterExpression*>(e) != nullptr;
            } },
        { "DelayFeet",
            [](const Expression::IExpression* e) {
                return dynamic_cast<const Expression::DelayTimeFeetExpression*>(e) != nullptr;
            } },
        { "DelayMS",
            [](const Expression::IExpression* e) {
                return dynamic_cast<const Expression::DelayTimeExpression*>(e) != nullptr;
            } },
    };
    // Must hold before the loop, which uses the same index for both lists and would otherwise read
    // past the end of the shorter one.
    ASSERT_EQ(units.size(), std::size(expected));
    for (size_t index = 0; index < units.size(); ++index) {
        EXPECT_STREQ(units[index].name, expected[index].name);
        EXPECT_TRUE(expected[index].isItsExpression(units[index].expression)) << units[index].name;
        // Calls units() a second time and expects the same pointer, so the expressions are not
        // made anew for each caller.
        EXPECT_EQ(SelChDelayLayout::units()[index].expression, units[index].expression);
    }
}

TEST_F(ViewLayoutTest, TheEffectSwitchesShowOnWhileNotBypassed)
{
    build(SelChFxLayout::table());
    const struct {
        const char* name;
        const char* onPicture;
        const char* offPicture;
    } cases[] = {
        { "FX1OnButton", ":/FX/FX_bt_FX1_on", ":/FX/FX_bt_FX1_off" },
        { "FX2OnButton", ":/FX/FX_bt_FX2_on", ":/FX/FX_bt_FX2_off" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto* button = find<UIWidgets::PAButton>(row.name, 0);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->stateCount(), 2);
        // The parameter is a bypass, so its sense is reversed: value 0 means not bypassed and
        // shows the "on" picture, and value 1 shows the "off" picture. Swapping the faces would
        // make the switch show the opposite of its state.
        EXPECT_EQ(button->stateFace(0)->value.getInteger(), 0);
        EXPECT_STREQ(button->stateFace(0)->style.background, row.onPicture);
        EXPECT_EQ(button->stateFace(1)->value.getInteger(), 1);
        EXPECT_STREQ(button->stateFace(1)->style.background, row.offPicture);
    }
}

TEST_F(ViewLayoutTest, TheEQCurveStyleFollowsOneKnobAndEQOn)
{
    // The artwork has to be registered before the backgrounds can be loaded further down.
    ensureArtwork();
    const struct {
        bool oneKnobOn;
        bool eqOn;
        const char* colour;
        const char* background;
    } cases[] = {
        { false, false, "#cbe4c5", ":/EQ/EQ_graph_off" },
        { true, false, "#efdde8", ":/EQ/EQ_graph_1knob_off" },
        { false, true, "#33c600", ":/EQ/EQ_graph_on" },
        { true, true, "#ff0098", ":/EQ/EQ_graph_1knob" },
    };
    for (const auto& row : cases) {
        // The two flags are turned into an index into kCurveStyles, so the order of that array
        // must agree with curveStyleIndex(). The four rows cover each combination once.
        const auto& style = SelChEQLayout::kCurveStyles[SelChEQLayout::curveStyleIndex(row.oneKnobOn, row.eqOn)];
        EXPECT_STREQ(style.colour, row.colour);
        EXPECT_STREQ(style.background, row.background);
        // A misspelt path would still pass the string comparison if both sides had it, so the
        // picture is really loaded; a pixmap that cannot be loaded is null.
        EXPECT_FALSE(QPixmap(QString::fromLatin1(style.background)).isNull()) << style.background;
    }
    // The curve may run past the plotting area but not past its clip, both inside the graph.
    EXPECT_TRUE(SelChEQLayout::kCurveClipRect.contains(SelChEQLayout::kPlotRect));
    // 640 by 368 is the size of the "Graph" widget in the EQ table. If that widget is resized,
    // this rectangle has to follow.
    EXPECT_TRUE(QRect(0, 0, 640, 368).contains(SelChEQLayout::kCurveClipRect));
    // QRect::bottom() is top + height - 1, so 367 is the last pixel row of a graph 368 high.
    EXPECT_EQ(SelChEQLayout::kOverlayRect.bottom(), 367);
}

TEST_F(ViewLayoutTest, SourceButtonsStandForTheirSourceOnly)
{
    build(inputViewTable());
    const struct {
        const char* name;
        int tag;
        // The number stands for the same source in both rows of buttons: 0 is the input and 1 is
        // USB. The pictures follow the place in the row instead, so USB has the centre picture
        // among three buttons and the right one among two.
        int source;
        const char* onPicture;
    } cases[] = {
        // The blank in the first name is the one the view looks up.
        { "INPUT_SELECT CH_INPUT_INPUT", 18, 0, ":/Common/Button/bt_l_on" },
        { "INPUT_SELECT_CH_INPUT_USB", 19, 1, ":/Common/Button/bt_c_on" },
        { "INPUT_SELECT_CH_INPUT_SLOT", 20, 2, ":/Common/Button/bt_r_on" },
        { "INPUT_SELECT_CH_STEREO_INPUT", 21, 0, ":/Common/Button/bt_l_on" },
        { "INPUT_SELECT_CH_STEREO_USB", 22, 1, ":/Common/Button/bt_r_on" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto* button = find<UIWidgets::PAButton>(row.name, row.tag);
        ASSERT_NE(button, nullptr);
        // The buttons share one parameter, so what sets them apart is the source number in their
        // second face.
        EXPECT_EQ(button->parameterName(0), QStringLiteral("#SEL_CH/Patch:0/Select:0"));
        EXPECT_EQ(button->buttonMode(), SelChStyle::ModeSelect);
        EXPECT_TRUE(button->isClickable());
        ASSERT_EQ(button->stateCount(), 2);
        EXPECT_EQ(button->stateFace(0)->value.getInteger(), -1);
        // The first face holds -1, which is none of the source numbers 0 to 2, and the second the
        // button's own source.
        EXPECT_EQ(button->stateFace(1)->value.getInteger(), row.source);
        EXPECT_STREQ(button->stateFace(1)->style.background, row.onPicture);
        // Pressed, an unselected source already shows it selected.
        EXPECT_STREQ(
            button->stateFace(0)->style.backgroundWhenHandled, button->stateFace(1)->style.backgroundWhenHandled);
    }
    // The TROV view has neither the source buttons nor the stereo-link menu.
    build(trovViewTable());
    // Looked up by name alone, since the widget must be missing whatever its tag is. Code shared
    // by the two views has to expect null for these names.
    EXPECT_EQ(m_scratch->findChild<QWidget*>(QStringLiteral("ContentsBaseChInput")), nullptr);
    EXPECT_EQ(m_scratch->findChild<QWidget*>(QStringLiteral("StLink")), nullptr);
    EXPECT_NE(find("", 14), nullptr);
}

TEST_F(ViewLayoutTest, InputButtonsWearTheirOwnFaces)
{
    const struct {
        const ZephraWidgetRecord* (*table)();
        const char* name;
        int tag;
        int mode;
        // The number of faces in the table. "GainUnlink" has 1 in the input view and 2 in the TROV
        // view, although it has the same name and place in both.
        int states;
        int onFontKey;
        const char* onColour;
    } cases[] = {
        // The mono phase switch is dark when on, the stereo ones white in the small font.
        { &inputViewTable, "Phase", 40, SelChStyle::ModeToggle, 2, 13, "#181818" },
        { &inputViewTable, "Phase", 42, SelChStyle::ModeToggle, 2, 10, "#ffffff" },
        { &trovViewTable, "Phase", 32, SelChStyle::ModeToggle, 2, 10, "#ffffff" },
        { &inputViewTable, "GainUnlink", 17, SelChStyle::ModeStep, 1, 13, "#a6a6a6" },
        { &trovViewTable, "GainUnlink", 13, SelChStyle::ModeToggle, 2, 13, "#181818" },
        { &inputViewTable, "StLink", 16, SelChStyle::ModePush, 2, 13, "#181818" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.tag);
        build(row.table());
        auto* button = find<UIWidgets::PAButton>(row.name, row.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->buttonMode(), row.mode);
        ASSERT_EQ(button->stateCount(), row.states);
        // The last face is taken as the "on" face: index 1 for buttons with two faces, and index 0
        // for the input view's "GainUnlink", which has only one.
        const UIWidgets::ButtonFace* on = button->stateFace(row.states - 1);
        EXPECT_EQ(on->style.fontKey, row.onFontKey);
        EXPECT_EQ(on->style.textColour, QColor(QString::fromLatin1(row.onColour)));
    }
    // "GainUnlink" takes a click in both views.
    for (const auto table : { &inputViewTable, &trovViewTable }) {
        build(table());
        auto* gainUnlink = m_scratch->findChild<UIWidgets::PAButton*>(QStringLiteral("GainUnlink"));
        ASSERT_NE(gainUnlink, nullptr);
        // Connected after the build and before the click. It must not outlast this pass of the
        // loop in use, because the next build() deletes the button it watches.
        QSignalSpy released(gainUnlink, &UIWidgets::PAButton::released);
        // (70, 21) is the middle of the button, which is 140 by 42 in both views.
        QTest::mouseClick(gainUnlink, Qt::LeftButton, Qt::NoModifier, QPoint(70, 21));
        EXPECT_EQ(released.count(), 1);
    }
    // The faces the input view's code gives "GainUnlink" instead.
    const UIWidgets::PAButtonStateProperty* faces = SelChInputLayout::gainUnlinkFaces();
    // The input view's table has one face for this button, so these two come from a separate list:
    // 0 for off and 1 for on. They have to be checked here, as building the table does not bring
    // them in.
    EXPECT_EQ(faces[0].value.getInteger(), 0);
    EXPECT_STREQ(faces[0].background, ":/Common/Button/bt_off");
    EXPECT_EQ(faces[1].value.getInteger(), 1);
    EXPECT_STREQ(faces[1].background, ":/Common/Button/bt_main_on");
    EXPECT_STREQ(faces[1].backgroundWhenHandled, ":/Common/Button/bt_main_on_handled");
}

} // namespace

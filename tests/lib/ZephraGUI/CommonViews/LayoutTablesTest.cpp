/*
 * Builds the widget trees of the graphic equaliser and of the compressor thumbnail from their
 * record tables and compares the result with the expected names, classes, places and parameters. A
 * test hands a table to the factory, which creates the widgets under a plain parent, and then
 * looks them up by object name, by tag or by their order among the children. The table itself is
 * walked as well, since some of its entries cannot be read back from the finished widgets.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/widget_GEQLayout.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QString>

#include <algorithm>

#include <vector>

using ZEPHRA::GEQLayout;
using ZEPHRA::ModuleThumbCompLayout;
using ZEPHRA::Widget_Meter;
using ZEPHRA::Widget_Slider;
using ZEPHRA::ZephraWidgetFactory;
using ZEPHRA::ZephraWidgetRecord;

namespace {

// Each table built the way its widget builds it: through the console widget factory.
class LayoutTablesTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        // The pictures have to be registered before a table is built.
        ensureArtwork();
    }
    void build(const ZephraWidgetRecord* table)
    {
        // The factory goes away at the end of this helper; the widgets stay because they belong to
        // m_parent.
        ZephraWidgetFactory factory;
        ASSERT_EQ(factory.build(&m_parent, table), 0);
    }
    template <class Widget> Widget* child(const char* name) const
    {
        return m_parent.findChild<Widget*>(QString::fromLatin1(name));
    }
    static std::vector<const ZephraWidgetRecord*> records(const ZephraWidgetRecord* table)
    {
        std::vector<const ZephraWidgetRecord*> list;
        // The walk relies on the ConsoleEnd record that closes a table and does not count it.
        // Children nested below a record are not followed, so the result is the number of
        // top-level records.
        for (const ZephraWidgetRecord* entry = table; entry->type != ZephraWidgetFactory::ConsoleEnd; ++entry)
            list.push_back(entry);
        return list;
    }

    // A new parent for each test, so widgets of one table cannot be found by a search in another
    // test.
    UIWidgets::PAWidget m_parent;
};

// The class is checked with inherits(), so a subclass passes too. The geometry is relative to the
// widget's own parent, and an empty parameter means that none is bound.
struct NamedWidget {
    const char* name;
    const char* className;
    QRect geometry;
    const char* parameter;
};

TEST_F(LayoutTablesTest, TheGraphicEqTreeHasItsNamedWidgets)
{
    build(GEQLayout::table());
    // Only the top level counts: the 31 faders are children of FaderBase and are not among the 18.
    EXPECT_EQ(records(GEQLayout::table()).size(), 18U);
    // Faders are 63 apart starting at 16, so the tenth is at 16 + 63 * 9 = 583 and the last at 16
    // + 63 * 30 = 1906. Names count from 01 but bands from 0, which is why SliderFader10 is bound
    // to Band:9.
    const NamedWidget cases[] = {
        { "GEQOn", "UIWidgets::PAButton", { 5, 8, 106, 52 }, "#SEL_CH/GEQ:0/On:0" },
        { "LinkL", "UIWidgets::PAButton", { 124, 13, 58, 42 }, "" },
        { "LinkOn", "UIWidgets::PAButton", { 182, 13, 54, 42 }, "" },
        { "LinkR", "UIWidgets::PAButton", { 236, 13, 58, 42 }, "" },
        { "LabelRecallSafe", "UIWidgets::PALabel", { 351, 16, 180, 36 }, "" },
        { "RecallSafe", "UIWidgets::PAButton", { 488, 10, 52, 51 }, "" },
        { "OverviewBase", "UIWidgets::PABase", { 0, 70, 630, 78 }, "" },
        { "GraphOverview", "UIWidgets::PABase", { 24, 20, 575, 57 }, "" },
        { "FaderScroll", "UIWidgets::PAScrollArea", { 42, 160, 567, 271 }, "" },
        { "FaderBase", "UIWidgets::PABase", { 0, 0, 2016, 271 }, "" },
        { "SliderFader01", "ZEPHRA::Widget_Slider", { 16, 20, 93, 251 }, "#SEL_CH/GEQ:0/Band:0/Gain:0" },
        { "SliderFader10", "ZEPHRA::Widget_Slider", { 583, 20, 93, 251 }, "#SEL_CH/GEQ:0/Band:9/Gain:0" },
        { "SliderFader31", "ZEPHRA::Widget_Slider", { 1906, 20, 93, 251 }, "#SEL_CH/GEQ:0/Band:30/Gain:0" },
        { "AvailableBands", "UIWidgets::PALabel", { 653, 393, 42, 28 }, "" },
        { "FaderAssign", "UIWidgets::PAButton", { 541, 13, 136, 42 }, "/ConsoleSetup/Common:0/GEQOnFader:0/On:0" },
    };
    for (const NamedWidget& row : cases) {
        SCOPED_TRACE(row.name);
        auto* widget = child<UIWidgets::PAWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.className)) << widget->metaObject()->className();
        EXPECT_EQ(widget->geometry(), row.geometry);
        EXPECT_EQ(widget->parameterName(0), QString::fromLatin1(row.parameter));
    }
    EXPECT_EQ(child<UIWidgets::PALabel>("LabelRecallSafe")->text(), QStringLiteral("Recall Safe"));
    EXPECT_EQ(child<UIWidgets::PAScrollArea>("FaderScroll")->content(), child<UIWidgets::PAWidget>("FaderBase"));
    // The snap unit equals the distance between neighbouring faders, so the strip comes to rest on
    // whole faders.
    EXPECT_EQ(child<UIWidgets::PAScrollArea>("FaderScroll")->snapUnit(), 63);
    EXPECT_EQ(child<UIWidgets::PAScrollArea>("FaderScroll")->animationDuration(), 50);
    EXPECT_EQ(GEQLayout::knobImageSize(), QSize(93, 63));
}

TEST_F(LayoutTablesTest, GraphicEqFadersOverlapAndCarryNoKnobText)
{
    build(GEQLayout::table());
    auto* base = child<UIWidgets::PABase>("FaderBase");
    ASSERT_NE(base, nullptr);
    // Direct children come in the order of their creation, and the indices below depend on it: two
    // end pieces, then 31 faders, then 31 value labels.
    const QList<UIWidgets::PAWidget*> strip
        = base->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(strip.size(), 2 + 31 + 31);
    // Both end pieces come first.
    EXPECT_EQ(strip.at(0)->geometry(), QRect(-47, 20, 93, 251));
    // The end pieces continue the row of faders by one place on either side: 16 - 63 = -47 and 16
    // + 63 * 31 = 1969.
    EXPECT_EQ(strip.at(1)->geometry(), QRect(1969, 20, 63, 251));
    for (int band = 0; band < GEQLayout::kBandCount; ++band) {
        SCOPED_TRACE(band);
        auto* fader = qobject_cast<Widget_Slider*>(strip.at(2 + band));
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->tag(), band);
        EXPECT_EQ(fader->kind(), 2);
        EXPECT_EQ(fader->knobSize(), QSize(63, 29));
        EXPECT_TRUE(fader->knobText().isEmpty());
        EXPECT_EQ(fader->barMode(), 1);
        // The first fader has no fader before it; index 2 + 0 - 1 would be an end piece. For the
        // others the overlap is the width less the step, 93 - 63 = 30.
        if (band > 0) {
            EXPECT_EQ(strip.at(1 + band)->geometry().intersected(fader->geometry()).width(), 30);
        }
        // The label of a band follows 31 places after its fader, so band 0 is at index 33.
        auto* value = qobject_cast<UIWidgets::PALabel*>(strip.at(2 + 31 + band));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->geometry(), QRect(16 + 63 * band, 0, 93, 20));
        EXPECT_TRUE(value->showsParameterValue());
        // Label and fader share one parameter, which makes the label show the gain its fader sets.
        EXPECT_EQ(value->parameterName(0), fader->parameterName(0));
    }
    EXPECT_EQ(base->width(), GEQLayout::kContentWidth);
    // 31 bands and one more step, which makes room for the margins and the end pieces.
    EXPECT_EQ(GEQLayout::kContentWidth / GEQLayout::kFaderStep, 32);
}

TEST_F(LayoutTablesTest, GraphicEqScaleAndMeters)
{
    build(GEQLayout::table());
    auto* overview = child<UIWidgets::PABase>("OverviewBase");
    const char* const texts[] = { "20", "40", "80", "160", "315", "630", "1.25k", "2.5k", "5k", "10k", "20k" };
    for (int tag = 1; tag <= 11; ++tag) {
        SCOPED_TRACE(tag);
        // The scale labels are found by their tags 1 to 11 rather than by name.
        auto* label = qobject_cast<UIWidgets::PALabel*>(overview->findChildByTag(tag, -1));
        ASSERT_NE(label, nullptr);
        // Labels are 54 apart, from x = 19 for "20" to 19 + 54 * 10 = 559 for "20k".
        EXPECT_EQ(label->geometry(), QRect(19 + 54 * (tag - 1), 0, 44, 18));
        EXPECT_EQ(label->text(), QString::fromLatin1(texts[tag - 1]));
    }
    const struct {
        const char* name;
        int32_t x;
    } meters[] = { { "MeterMono", 658 }, { "MeterStL", 652 }, { "MeterStR", 664 } };
    // Taken from the table because the column cannot be checked on the meter after it has been
    // built.
    const std::vector<const ZephraWidgetRecord*> topLevel = records(GEQLayout::table());
    for (const auto& row : meters) {
        SCOPED_TRACE(row.name);
        auto* meter = child<Widget_Meter>(row.name);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->meterType(), 10);
        EXPECT_EQ(meter->accessor().meterGroup(), 3);
        EXPECT_EQ(meter->accessor().meterPoint(), 14);
        // The meter type places the meter itself; the record keeps the column.
        const auto placed = std::find_if(topLevel.begin(), topLevel.end(), [&](const ZephraWidgetRecord* entry) {
            // Records may have no name, so null is tested before the names are compared, and they
            // are compared by content, not by pointer.
            return entry->objectName != nullptr && QLatin1String(entry->objectName) == QLatin1String(row.name);
        });
        // The search result must be valid before it is dereferenced in the next check.
        ASSERT_NE(placed, topLevel.end());
        // The mono column at 658 lies midway between the stereo columns at 652 and 664.
        EXPECT_EQ((*placed)->x, row.x);
    }
}

TEST_F(LayoutTablesTest, TheCompressorThumbnailTree)
{
    build(ModuleThumbCompLayout::table());
    const NamedWidget cases[] = {
        { "OneKnob", "UIWidgets::PABase", { 10, 6, 17, 18 }, "" },
        { "TextThreshold", "UIWidgets::PALabel", { 36, 3, 50, 24 }, "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0" },
        { "MeterKeyIn", "ZEPHRA::Widget_Meter", { 14, 33, 69, 8 }, "" },
        { "MeterGR", "ZEPHRA::Widget_Meter", { 14, 43, 69, 8 }, "" },
        { "BaseThreshold", "UIWidgets::PABase", { 14, 32, 1, 22 }, "" },
    };
    // Here the five top-level records are exactly the five widgets listed above.
    EXPECT_EQ(records(ModuleThumbCompLayout::table()).size(), 5U);
    for (const NamedWidget& row : cases) {
        SCOPED_TRACE(row.name);
        auto* widget = child<UIWidgets::PAWidget>(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.className)) << widget->metaObject()->className();
        EXPECT_EQ(QRect(widget->pos(), widget->size()), row.geometry);
        EXPECT_EQ(widget->parameterName(0), QString::fromLatin1(row.parameter));
        // None of the parts takes presses itself.
        EXPECT_FALSE(widget->isClickable());
    }
    // The two panels differ in how they are drawn: OneKnob has no background of its own, while
    // BaseThreshold, one pixel wide, is nothing but its colour.
    EXPECT_EQ(child<UIWidgets::PABase>("OneKnob")->background().type(), UIWidgets::BackgroundNone);
    EXPECT_EQ(child<UIWidgets::PABase>("BaseThreshold")->background().type(), UIWidgets::BackgroundColour);
    EXPECT_EQ(child<UIWidgets::PALabel>("TextThreshold")->alignment(), Qt::AlignRight | Qt::AlignTop);
    // The two meters have the same size and differ in type, so a swap would show here.
    EXPECT_EQ(child<Widget_Meter>("MeterKeyIn")->meterType(), 4);
    EXPECT_EQ(child<Widget_Meter>("MeterGR")->meterType(), 5);
}

} // namespace

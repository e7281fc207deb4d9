/*
 * Builds the channel thumbnails and their helper widgets on a fake parameter model and checks
 * sizes, lookup tables, model bindings, painted pixels and encoder writes. A test adds parameters
 * under channel addresses, makes a widget on the shared host and binds it to a channel, which
 * resolves its address patterns to those parameters. Later changes are written straight into the
 * fake data, and where the widget has to react the test reports them itself by calling
 * modelValueChanged with the slot number. Painting is checked by rendering the widget into an
 * image and comparing pixels with the artwork or with another rendering.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_InputBase.h"
#include "ZephraGUI/Common/widget_ModuleThumbFX.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"
#include "ZephraGUI/Common/widget_ModuleThumbAssign.h"
#include "ZephraGUI/Common/widget_ModuleThumbAutoMixer.h"
#include "ZephraGUI/Common/widget_ModuleThumbOutput.h"
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"
#include "ZephraGUI/Common/widget_ModuleThumbGEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbLeveler.h"

#include <QPainter>
#include <QSignalSpy>

#include <cstdlib>
#include <string>

using ZEPHRA::Widget_GainFinder;
using ZEPHRA::Widget_ModuleThumbAssign;
using ZEPHRA::Widget_ModuleThumbAutoMixer;
using ZEPHRA::Widget_ModuleThumbOutput;
using ZEPHRA::Widget_ModuleThumbDelay;
using ZEPHRA::Widget_ModuleThumbGEQ;
using ZEPHRA::ZephraChInfo;

namespace {

const ZephraChInfo kInput(ZephraChInfo::kInput, 2);
// Number 1 is the right half of the pair 0 and 1, so a thumbnail bound to it has to work out the
// left partner by itself.
const ZephraChInfo kStereoInputRight(ZephraChInfo::kStereoInput, 1);
// One setting for the whole console, so it stays outside the channel addresses that addressOf
// builds.
const char* const kUnit = "/ConsoleSetup/Preference:0/Delay:0/Scale:0";

std::string addressOf(const ZephraChInfo& channel)
{
    return channel.getName(ZephraChInfo::kNameAddress);
}

// Replaces "#SEL_CH" by its channel, as a channel bar does.
class ChannelHost : public UIWidgets::PAWidget {
public:
    ZephraChInfo channel = kInput;
    // A parameter without the placeholder passes through unchanged and still yields true. The
    // address follows the public channel member, so a test that binds another channel through this
    // placeholder has to set that member first.
    bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
    {
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(addressOf(channel)));
        return true;
    }
};

class ChannelThumbsTest : public CommonFixture {
protected:
    // The artwork has to be there before pictures are compared, since showsImage reports a missing
    // pixmap as not shown. The collection is set on the host before a test makes its thumbnails,
    // so they find the model through their parent from the start.
    ChannelThumbsTest()
    {
        ensureArtwork();
        m_host.resize(200, 200);
        m_host.setModelCollection(&m_model, nullptr);
    }
    // Tests hold on to the returned reference while they add further parameters, so the collection
    // must not move its entries. Minimum and maximum keep their defaults, and a test that steps or
    // scales a value sets them itself. Text parameters go through addParameter directly, because
    // this helper stores integers.
    FakeModelData& add(const std::string& path, int32_t value)
    {
        FakeModelData& data = m_model.addParameter(path);
        data.value = KVariant(value);
        return data;
    }
    // The thumbnail's picture on black.
    static QImage picture(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        // A fixed opaque ground makes transparent parts come out the same on every run; a fresh
        // QImage holds undefined pixels.
        image.fill(Qt::black);
        widget.render(&image);
        return image;
    }

    // Declared before the host so that it is destroyed after it: the host takes the thumbnails
    // made with new down with it, and they may still refer to parameters of the model.
    FakeCollection m_model;
    ChannelHost m_host;
};

// ---- Delay ----------------------------------------------------------------------------------

TEST_F(ChannelThumbsTest, AStereoDelayShowsBothSidesOfThePair)
{
    // Gives the sides different times, 100 for number 0 and 200 for number 1, each under its own
    // address.
    for (int32_t number : { 0, 1 })
        add(addressOf(ZephraChInfo(ZephraChInfo::kStereoInput, number)) + "/Delay:0/Time:0", 100 * (number + 1));
    add(addressOf(kStereoInputRight) + "/Delay:0/On:0", 1);
    add(kUnit, Widget_ModuleThumbDelay::Millisecond);
    // Must agree with the channel bound below, as the host resolves "#SEL_CH" from this member and
    // would otherwise point at the default input.
    m_host.channel = kStereoInputRight;
    auto* delay = new Widget_ModuleThumbDelay(&m_host, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(delay->setThumbChInfo(kStereoInputRight), 0);
    m_host.show();
    EXPECT_EQ(delay->size(), QSize(97, 62));
    // The single value label gives way to the left and right ones; for a mono input the next test
    // expects the reverse.
    EXPECT_TRUE(delay->value()->isHidden());
    EXPECT_FALSE(delay->leftValue()->isHidden());
    EXPECT_FALSE(delay->rightValue()->isHidden());
    EXPECT_EQ(delay->leftValue()->modelData(0), m_model.parameter(addressOf(ZephraChInfo(5, 0)) + "/Delay:0/Time:0"));
    EXPECT_EQ(delay->rightValue()->modelData(0), m_model.parameter(addressOf(ZephraChInfo(5, 1)) + "/Delay:0/Time:0"));
    // Only the right channel was given an on switch, yet the left label is enabled: both sides
    // follow the switch of the bound channel.
    EXPECT_TRUE(delay->leftValue()->isEnabled());
}

TEST_F(ChannelThumbsTest, TheDelayUnitChoosesTextAndExpression)
{
    // The third column names the unit whose expression must come out the same. Unit 7 lies outside
    // 0 to 4 and falls back to frame, so it has to match the text and the expression of unit 3.
    const struct {
        int32_t unit;
        const char* text;
        int32_t expressionOf;
    } rows[] = { { 0, "meter", 0 }, { 1, "feet", 1 }, { 2, "ms", 2 }, { 3, "frame", 3 }, { 4, "sample", 4 },
        { 7, "frame", 3 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit);
        EXPECT_EQ(Widget_ModuleThumbDelay::unitText(row.unit), QString::fromLatin1(row.text));
        EXPECT_EQ(Widget_ModuleThumbDelay::unitExpression(row.unit),
            Widget_ModuleThumbDelay::unitExpression(row.expressionOf));
    }
    // The table compares the function with itself, so a constant result would satisfy it. This
    // makes sure that at least metres and milliseconds differ.
    EXPECT_NE(Widget_ModuleThumbDelay::unitExpression(0), Widget_ModuleThumbDelay::unitExpression(2));

    add(addressOf(kInput) + "/Delay:0/Time:0", 480);
    add(addressOf(kInput) + "/Delay:0/On:0", 0);
    // Starts from the out-of-range unit, so the fallback is also checked through a bound widget:
    // the label has to read "frame" and the value has to use the expression of unit 3.
    FakeModelData& unit = add(kUnit, 7);
    auto* delay = new Widget_ModuleThumbDelay(&m_host, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(delay->setThumbChInfo(kInput), 0);
    m_host.show();
    // The image is dropped. Rendering is done for its side effect, so that the paint code has run
    // before the labels are read.
    picture(*delay);
    EXPECT_EQ(delay->unitLabel()->text(), QStringLiteral("frame"));
    EXPECT_EQ(delay->value()->expression(0), Widget_ModuleThumbDelay::unitExpression(3));
    EXPECT_TRUE(delay->leftValue()->isHidden());
    // Off: everything dimmed.
    EXPECT_FALSE(delay->value()->isEnabled());
    EXPECT_FALSE(delay->unitLabel()->isEnabled());

    // Writing the fake value alone tells the widget nothing; the modelValueChanged call for slot
    // 0, the unit, is what makes it look again.
    unit.value = KVariant(static_cast<int32_t>(2));
    delay->modelValueChanged(0, &unit);
    picture(*delay);
    EXPECT_EQ(delay->unitLabel()->text(), QStringLiteral("ms"));
    EXPECT_EQ(delay->value()->expression(0), Widget_ModuleThumbDelay::unitExpression(2));
}

// The frame rate, the word clock and the on switch change what the labels show as much as the
// unit does: a change of any of them takes the unit and the switch afresh.
TEST_F(ChannelThumbsTest, EveryBoundValueOfTheDelayRecomputesItsLabels)
{
    add(addressOf(kInput) + "/Delay:0/Time:0", 480);
    FakeModelData& on = add(addressOf(kInput) + "/Delay:0/On:0", 0);
    FakeModelData& unit = add(kUnit, 3);
    auto* delay = new Widget_ModuleThumbDelay(&m_host, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(delay->setThumbChInfo(kInput), 0);
    m_host.show();
    const struct {
        uint32_t slot;
        const char* bound;
    } rows[] = { { 1, "frame rate" }, { 2, "on switch" }, { 3, "word clock" } };
    // The rows run through units 0, 1 and 2 with the switch at 0, 1 and 0. The unit differs from
    // the one before in every row, beginning with the 3 set above, so an expression left over from
    // an earlier row cannot pass.
    int32_t nextUnit = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bound);
        unit.value = KVariant(nextUnit);
        on.value = KVariant(static_cast<int32_t>(nextUnit % 2));
        // The slot names a value other than the unit, although the unit's data is handed over. The
        // widget therefore has to fetch both the unit and the switch itself instead of relying on
        // the argument.
        delay->modelValueChanged(row.slot, &unit);
        EXPECT_EQ(delay->value()->expression(0), Widget_ModuleThumbDelay::unitExpression(nextUnit));
        EXPECT_EQ(delay->value()->isEnabled(), nextUnit % 2 != 0);
        ++nextUnit;
    }
}

TEST_F(ChannelThumbsTest, TheDelayStylesMoveOrHideTheLabels)
{
    Widget_ModuleThumbDelay selected(&m_host, ZEPHRA::ThumbSelCh);
    Widget_ModuleThumbDelay chView(&m_host, ZEPHRA::ThumbChView);
    Widget_ModuleThumbDelay bar(&m_host, ZEPHRA::ThumbChannelBar);
    // No channel is bound here, so the positions come from the style given to the constructor. The
    // selected-channel style shifts the labels down by 13, which puts the title at 4 + 13 = 17.
    EXPECT_EQ(selected.value()->y(), bar.value()->y() + 13);
    EXPECT_EQ(selected.title()->y(), 4 + 13);
    EXPECT_TRUE(chView.title()->isHidden());
    EXPECT_FALSE(bar.title()->isHidden());
    EXPECT_TRUE(bar.acceptsFocus());
}

TEST_F(ChannelThumbsTest, TheEncoderStepsTheDelayTime)
{
    FakeModelData& time = add(addressOf(kInput) + "/Delay:0/Time:0", 10);
    // Leaves room above the starting value of 10, so that a step up is not cut off by the default
    // maximum.
    time.maximum = KVariant(static_cast<int32_t>(100000));
    add(addressOf(kInput) + "/Delay:0/On:0", 1);
    add(kUnit, 2);
    auto* delay = new Widget_ModuleThumbDelay(&m_host, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(delay->setThumbChInfo(kInput), 0);
    UIWidgets::PanelId encoder;
    encoder.set(UIWidgets::PanelId::kKindFocusWidget, 1, 8, 0, 0);
    UIWidgets::HUIEncoderEvent turn(encoder, 1, 0, 0);
    EXPECT_TRUE(delay->panelEncoderEvent(&turn));
    // Has to stop the test when nothing was written, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(time.writes.empty());
    EXPECT_GT(time.writes.back().first.getInteger(), 10);
    EXPECT_EQ(time.writes.back().second, 0U);
    UIWidgets::PanelId other;
    // Differs from the accepted id only in the third argument, 7 instead of 8, so that index alone
    // decides the refusal.
    other.set(UIWidgets::PanelId::kKindFocusWidget, 1, 7, 0, 0);
    UIWidgets::HUIEncoderEvent shift(other, 1, 0, 0);
    EXPECT_FALSE(delay->panelEncoderEvent(&shift));
}

// ---- Graphic EQ -----------------------------------------------------------------------------

TEST_F(ChannelThumbsTest, GraphicEQMarkersSpanElevenToFortyNine)
{
    // The points fit x = 17 + 2 * band and y = 30 - 19 * gain / 180 with the fraction dropped.
    // Band 5 gives 17 + 10 = 27. Gain 90 gives 9.5, cut to 9, so y is 21, and gain -90 gives 39 in
    // the same way. The full range of -180 to 180 thus reaches from 49 up to 11.
    const struct {
        int32_t band;
        int32_t gain;
        QPoint at;
    } rows[] = { { 0, 0, { 17, 30 } }, { 30, 0, { 77, 30 } }, { 5, 180, { 27, 11 } }, { 5, -180, { 27, 49 } },
        { 1, 90, { 19, 21 } }, { 1, -90, { 19, 39 } } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gain);
        EXPECT_EQ(Widget_ModuleThumbGEQ::markerPosition(row.band, row.gain, -180, 180), row.at);
    }
}

TEST_F(ChannelThumbsTest, AGraphicEQWithoutAScaleShowsOnlyItsBackground)
{
    const std::string geq = addressOf(kInput) + "/GEQ:0/";
    add(geq + "On:0", 1);
    for (int band = 0; band < Widget_ModuleThumbGEQ::kBands; ++band) {
        FakeModelData& gain = add(geq + "Band:" + std::to_string(band) + "/Gain:0", band == 3 ? 180 : 0);
        gain.minimum = KVariant(static_cast<int32_t>(-180));
        gain.maximum = KVariant(static_cast<int32_t>(180));
    }
    auto* thumb = new Widget_ModuleThumbGEQ(&m_host, 0);
    ASSERT_EQ(thumb->setThumbChInfo(kInput), 0);
    EXPECT_EQ(thumb->size(), QSize(97, 62));
    QImage image(thumb->size(), QImage::Format_ARGB32);
    {
        // The painter lives in its own block so that it has finished before the image is copied
        // and filled again.
        QPainter painter(&image);
        EXPECT_EQ(thumb->paintContent(painter), 0);
    }
    const QImage withMarkers = image;
    // Changing the range of band 0 alone is enough for paintContent to refuse, although the other
    // bands still run from -180 to 180.
    m_model.parameter(geq + "Band:0/Gain:0")->minimum = KVariant(static_cast<int32_t>(0));
    // Clears the markers of the first paint; otherwise they would still be in the image after a
    // paint that draws none.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        EXPECT_EQ(thumb->paintContent(painter), static_cast<int32_t>(0x80000000u));
    }
    EXPECT_NE(image, withMarkers);
}

// ---- Automixer and leveler ------------------------------------------------------------------

TEST_F(ChannelThumbsTest, AutomixerGroupWeightAndLampTables)
{
    // Letters exist for groups 0 and 1. Both the next number up and -1, which an unbound thumbnail
    // reports as its group, give a question mark.
    const struct {
        int32_t group;
        const char* letter;
    } groups[] = { { 0, "a" }, { 1, "b" }, { 2, "?" }, { -1, "?" } };
    for (const auto& row : groups)
        EXPECT_EQ(Widget_ModuleThumbAutoMixer::groupLetter(row.group), QString::fromLatin1(row.letter));

    // QRect counts its last row in, so top() is 19 and bottom() is 19 + 55 - 1 = 73. A weight of
    // -3001 already rests on the bottom row, just like -10000, and 1500 reaches the top row.
    const QRect bar(75, 19, 4, 55);
    EXPECT_EQ(Widget_ModuleThumbAutoMixer::weightBarTop(bar, -10000), bar.bottom());
    EXPECT_EQ(Widget_ModuleThumbAutoMixer::weightBarTop(bar, -3001), bar.bottom());
    EXPECT_EQ(Widget_ModuleThumbAutoMixer::weightBarTop(bar, 1500), bar.top());

    using Lamp = Widget_ModuleThumbAutoMixer::LevelMeter;
    // The levels sit on both sides of each switch: red at 0, green from -1 down to -90, and the
    // unlit base from -91.
    EXPECT_STREQ(Lamp::imageFor(0), ":/ModuleThumb/AutoMixer/automixer_led_level_red");
    EXPECT_STREQ(Lamp::imageFor(-1), ":/ModuleThumb/AutoMixer/automixer_led_level_green");
    EXPECT_STREQ(Lamp::imageFor(-90), ":/ModuleThumb/AutoMixer/automixer_led_level_green");
    EXPECT_STREQ(Lamp::imageFor(-91), ":/ModuleThumb/AutoMixer/automixer_led_level_base");
}

TEST_F(ChannelThumbsTest, TheAutomixerGroundFollowsItsGroup)
{
    const std::string mixer = addressOf(kInput) + "/AutoMixer:0/";
    add(mixer + "On:0", 1);
    // Starts in group 1, whose ground is green. Group 0 is drawn on the same grey as no group at
    // all, so starting there would not show that the binding works.
    FakeModelData& group = add(mixer + "Group:0", 1);
    add(mixer + "Weight:0", 0);
    auto* thumb = new Widget_ModuleThumbAutoMixer(&m_host, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(thumb->setThumbChInfo(kInput), 0);
    m_host.show();
    EXPECT_EQ(thumb->size(), QSize(97, 84));
    EXPECT_EQ(thumb->backgroundImage(), QStringLiteral(":/ModuleThumb/AutoMixer/automixer_bg_green"));
    EXPECT_EQ(thumb->gainMeter()->accessor().position(), 2);
    const QImage green = picture(*thumb);
    group.value = KVariant(static_cast<int32_t>(0));
    // Slot 3 is the group. Both the stored group and the painted ground have to change, hence the
    // comparison with the picture taken before.
    thumb->modelValueChanged(3, &group);
    EXPECT_EQ(thumb->group(), 0);
    EXPECT_EQ(thumb->backgroundImage(), QStringLiteral(":/ModuleThumb/AutoMixer/automixer_bg_gray"));
    EXPECT_NE(picture(*thumb), green);

    // Without a model the group is unbound: grey and "?".
    QWidget bare;
    // The parent is a plain widget without a model collection, so the constructor alone has to
    // leave the thumbnail in a usable state. The selected-channel style also takes its ground from
    // another image folder.
    Widget_ModuleThumbAutoMixer selected(&bare, ZEPHRA::ThumbSelCh);
    EXPECT_EQ(selected.group(), -1);
    EXPECT_EQ(selected.backgroundImage(), QStringLiteral(":/SelChView/Automixer/automixer_bg_gray"));
    EXPECT_EQ(selected.levelLamp()->geometry(), QRect(16, 45, 14, 8));
}

TEST_F(ChannelThumbsTest, TheLevelerIsAPlainTile)
{
    // No channel is bound: size, name, target view and focus behaviour are all settled by the
    // constructor.
    ZEPHRA::Widget_ModuleThumbLeveler leveler(&m_host);
    EXPECT_EQ(leveler.size(), QSize(97, 45));
    EXPECT_EQ(leveler.objectName(), QStringLiteral("Leveler"));
    EXPECT_EQ(leveler.moduleViewName(), QStringLiteral("View_SelChLeveler"));
    EXPECT_FALSE(leveler.acceptsFocus());
}

} // namespace

// ---- Assignment, send-from and output ---------------------------------------------------------

namespace {

// Whether the picture shows `path` unscaled at `at` (drawn over black).
bool showsImage(const QImage& picture, const char* path, const QPoint& at)
{
    // A pixmap that cannot be loaded counts as not shown, so a positive check fails instead of
    // comparing nothing.
    const QPixmap pixmap = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
    if (pixmap.isNull())
        return false;
    const QImage expected = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // A cached picture is composed once more: the antialiased rim may differ; the inside only by
    // rounding. Only its opaque pixels are compared: what shows through the others is the widget's.
    int compared = 0;
    // Skips a rim of four pixels on each side. An image of eight pixels or fewer in either
    // direction has no inside left and is reported as not shown.
    for (int y = 4; y < expected.height() - 4; ++y)
        for (int x = 4; x < expected.width() - 4; ++x) {
            const QColor want = expected.pixelColor(x, y);
            if (want.alpha() != 255)
                continue;
            const QColor got = picture.pixelColor(at.x() + x, at.y() + y);
            // Allows each colour channel to be off by 2, so a wanted 100 accepts 98 to 102. One
            // pixel beyond that ends the comparison.
            if (std::abs(want.red() - got.red()) > 2 || std::abs(want.green() - got.green()) > 2
                || std::abs(want.blue() - got.blue()) > 2)
                return false;
            ++compared;
        }
    // If no opaque pixel was compared there is no evidence that the image was drawn, so the answer
    // is no.
    return compared > 0;
}

// Whether any pixel of the box has the colour.
bool hasColour(const QImage& picture, const QRect& box, const QColor& colour)
{
    // QRect's right() and bottom() are the last column and row inside the box, so the loops
    // include them: a box at 12 with width 8 covers x from 12 to 19. The match is exact, without
    // the tolerance of showsImage.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST_F(ChannelThumbsTest, TheAssignmentThumbnailShowsStereoMuteGroupsAndSafeMarks)
{
    // The setup addresses carry the channel in the middle of the path, so the form without the
    // root is needed there, while the channel's own parameters use addressOf.
    const std::string target = kInput.getName(ZephraChInfo::kNameAddressWithoutRoot);
    add(addressOf(kInput) + "/ToStereo:0/Assign:0", 1);
    add(addressOf(kInput) + "/MuteGroup:0/Assign:0", 1);
    add(addressOf(kInput) + "/MuteGroup:1/Assign:0", 0);
    FakeModelData& safeOn = add("/Setup/RecallSafe:0/PZ:0/" + target + "/SafeOn:0", 1);
    FakeModelData& safeTarget = add("/Setup/RecallSafe:0/PZ:0/" + target + "/Target:0", 0);
    add("/Setup/MuteSafe:0/" + target + "/On:0", 1);

    // The flag adds the row with the safe marks at the bottom, which accounts for the height of 73
    // instead of 53.
    Widget_ModuleThumbAssign withRow(&m_host, true);
    Widget_ModuleThumbAssign chView(&m_host, false);
    EXPECT_EQ(withRow.size(), QSize(97, 73));
    EXPECT_EQ(chView.size(), QSize(97, 53));
    ASSERT_EQ(withRow.setThumbChInfo(kInput), 0);
    m_host.show();
    QImage image = picture(withRow);
    EXPECT_TRUE(showsImage(image, ":/ModuleThumb/Assign/assign_st_on", QPoint(6, 5)));
    // The mute-group cells are 9 pixels apart: group 0 starts at x 12 and group 1 at 21. Group 0
    // is assigned and shows the lit colour; group 1 is not, so its cell must lack that colour and
    // show the dark one.
    EXPECT_TRUE(hasColour(image, QRect(12, 35, 8, 15), QColor(QStringLiteral("#c04e30"))));
    EXPECT_FALSE(hasColour(image, QRect(21, 35, 8, 15), QColor(QStringLiteral("#c04e30"))));
    EXPECT_TRUE(hasColour(image, QRect(21, 35, 8, 15), QColor(QStringLiteral("#484848"))));
    EXPECT_TRUE(showsImage(image, ":/ModuleThumb/Assign/assign_mutesafe_on", QPoint(49, 51)));

    // Recall safe: off / on with a target / on for everything.
    const struct {
        int32_t on;
        int32_t target;
        const char* image;
    } rows[] = { { 0, 1, ":/ModuleThumb/Assign/assign_recallsafe_off" },
        { 1, 1, ":/ModuleThumb/Assign/assign_recallsafe_on" },
        { 1, 0, ":/ModuleThumb/Assign/assign_recallsafe_all_on" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.image);
        safeOn.value = KVariant(row.on);
        safeTarget.value = KVariant(row.target);
        // One report for slot 16 covers both values, so the widget has to read the target again
        // along with the switch. Target 0 with the switch on stands for everything, and with the
        // switch off the target does not matter.
        withRow.modelValueChanged(16, &safeOn);
        EXPECT_STREQ(withRow.recallSafeImage(), row.image);
        EXPECT_TRUE(showsImage(picture(withRow), row.image, QPoint(6, 51)));
    }

    // A mix bus has neither stereo nor mute-group marks.
    ASSERT_EQ(chView.setThumbChInfo(ZephraChInfo(ZephraChInfo::kMix, 0)), 0);
    image = picture(chView);
    EXPECT_FALSE(showsImage(image, ":/ModuleThumb/Assign/assign_st_off", QPoint(6, 5)));
    // The box is 54 pixels wide, six cells at a pitch of 9, so it covers the whole row and not
    // just the two groups used above.
    EXPECT_FALSE(hasColour(image, QRect(12, 35, 54, 15), QColor(QStringLiteral("#484848"))));
}

TEST_F(ChannelThumbsTest, TheAssignmentAliasesWaitForAChannel)
{
    Widget_ModuleThumbAssign assign(&m_host, true);
    // Before a channel is set there is nothing to put in place of the alias: the call returns true
    // and leaves the text alone. Once a channel is bound, the same text is filled in and the call
    // returns false.
    QString name = QStringLiteral("/Setup/MuteSafe:0/#TARGET_CH/On:0");
    EXPECT_TRUE(assign.evaluateParameterAddress(assign, name));
    EXPECT_EQ(name, QStringLiteral("/Setup/MuteSafe:0/#TARGET_CH/On:0"));
    ASSERT_EQ(assign.setThumbChInfo(kInput), 0);
    EXPECT_FALSE(assign.evaluateParameterAddress(assign, name));
    EXPECT_EQ(name.toStdString(), "/Setup/MuteSafe:0/" + kInput.getName(ZephraChInfo::kNameAddressWithoutRoot) + "/On:0");
}

TEST_F(ChannelThumbsTest, TheSendFromThumbnailIsItsIcon)
{
    // Made without binding a channel, as the icon does not depend on one.
    ZEPHRA::Widget_ModuleThumbSendFrom sendFrom(&m_host);
    m_host.show();
    EXPECT_EQ(sendFrom.size(), QSize(97, 62));
    EXPECT_EQ(sendFrom.moduleViewName(), QStringLiteral("View_SelChSendFrom"));
    EXPECT_TRUE(showsImage(picture(sendFrom), ":/ModuleThumb/sendfrom_icon", QPoint(1, 0)));
}

TEST_F(ChannelThumbsTest, TheOutputButtonsFollowTheChannelKind)
{
    const ZephraChInfo mix(ZephraChInfo::kMix, 2);
    add(addressOf(mix) + "/ToStereo:0/Assign:0", 1);
    Widget_ModuleThumbOutput output(&m_host, false);
    m_host.show();
    // The buttons are looked up by object name, so renaming one in the widget breaks this test.
    // The ASSERTs below keep a failed lookup from being dereferenced.
    auto* stereo = output.findChild<UIWidgets::PAButton*>(QStringLiteral("BUTTON_ST"));
    auto* mono = output.findChild<UIWidgets::PAButton*>(QStringLiteral("BUTTON_SUB"));
    auto* safe = output.findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"));
    ASSERT_NE(stereo, nullptr);
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(safe->isHidden());

    // A mix can be sent to stereo and so shows that button; a matrix and the stereo bus do not.
    // The mono button stays hidden for all three kinds. The same widget is bound again in each
    // row, so a button shown for the mix has to be taken away afterwards.
    const struct {
        ZephraChInfo channel;
        bool stereoShown;
    } rows[] = { { mix, true }, { ZephraChInfo(ZephraChInfo::kMatrix, 0), false },
        { ZephraChInfo(ZephraChInfo::kStereo, 0), false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channel.getKind());
        ASSERT_EQ(output.setThumbChInfo(row.channel), 0);
        EXPECT_EQ(!stereo->isHidden(), row.stereoShown);
        EXPECT_TRUE(mono->isHidden());
    }
    // The loop ended on the stereo bus, so the mix is bound again before its stereo binding is
    // read.
    ASSERT_EQ(output.setThumbChInfo(mix), 0);
    EXPECT_EQ(stereo->modelData(0), m_model.parameter(addressOf(mix) + "/ToStereo:0/Assign:0"));
    EXPECT_FALSE(stereo->isClickable());

    QString name = QStringLiteral("#SEL_RECALL_SAFE/SafeOn:0");
    EXPECT_FALSE(output.evaluateParameterAddress(output, name));
    // The middle of the expected address is written as a sample and then replaced by the name the
    // channel reports, so the check does not depend on how that name is spelled.
    EXPECT_EQ(name, QStringLiteral("/Setup/RecallSafe:0/PZ:0/Mixing/Mix:2/SafeOn:0").replace(
                        QStringLiteral("Mixing/Mix:2"), QString::fromStdString(mix.getName(ZephraChInfo::kNameAddressWithoutRoot))));
}

// ---- Gain finder ------------------------------------------------------------------------------

TEST_F(ChannelThumbsTest, TheGainFinderShowsOneSegmentPerLevelWindow)
{
    // Tests both ends of each window: -60 to -31 is segment 0, -30 to -22 is 1, -21 to -16 is 2,
    // -15 to -10 is 3, and -9 upwards is 4. Anything below -60 lights no segment, and a level
    // above 0 stays in the last one.
    const struct {
        int32_t level;
        int32_t segment;
    } rows[] = { { -126, -1 }, { -61, -1 }, { -60, 0 }, { -31, 0 }, { -30, 1 }, { -22, 1 }, { -21, 2 }, { -16, 2 },
        { -15, 3 }, { -10, 3 }, { -9, 4 }, { 0, 4 }, { 1, 4 } };
    for (const auto& row : rows)
        EXPECT_EQ(Widget_GainFinder::segmentOf(row.level), row.segment) << row.level;
}

TEST_F(ChannelThumbsTest, TheGainFinderStatusFollowsTheDantePort)
{
    const int32_t dante = ZEPHRA::PatchValue::kDanteInput;
    // The source kind is looked at first: the last row has the error status 3 but another kind,
    // and still shows the level. For a Dante source, 3 is an error, and with port status 1 the
    // sync value decides: 7 and 11 give virtual, 3 gives level. Port statuses 0 and 2 give virtual
    // in the rows tested.
    const struct {
        int32_t kind;
        int32_t portStatus;
        int32_t sync;
        int32_t status;
    } rows[] = { { dante, 1, 7, Widget_GainFinder::StatusVirtual }, { dante, 1, 11, Widget_GainFinder::StatusVirtual },
        { dante, 1, 3, Widget_GainFinder::StatusLevel }, { dante, 3, 7, Widget_GainFinder::StatusError },
        { dante, 0, 0, Widget_GainFinder::StatusVirtual }, { dante, 2, 7, Widget_GainFinder::StatusVirtual },
        { dante - 1, 3, 7, Widget_GainFinder::StatusLevel } };
    for (const auto& row : rows)
        EXPECT_EQ(Widget_GainFinder::statusOf(row.kind, row.portStatus, row.sync), row.status)
            << row.kind << " " << row.portStatus << " " << row.sync;
}

TEST_F(ChannelThumbsTest, AGainFinderOnADantePortInErrorShowsOnlyTheErrorIndicator)
{
    // Goes through PatchValue and its id to get the port's name, so the status address below is
    // built from the same source id that the channel's patch parameter holds.
    const ZEPHRA::PatchInfo port(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kDanteInput, 0, 0, 4).toId());
    FakeModelData& source = add(addressOf(kInput) + "/Patch:0/Source:0", static_cast<int32_t>(port.getValue().toId()));
    FakeModelData& portStatus
        = add("/Status/" + port.getName(ZEPHRA::PatchInfo::kNameAddressWithoutRoot) + "/Patch:0/Status:0", 3);
    add("/Status/Dante:0/DanteInformation:0/Sync:0", 7);

    Widget_GainFinder finder(&m_host, 1);
    EXPECT_EQ(finder.size(), QSize(49, 41));
    ASSERT_EQ(finder.setChannel(kInput, false), 0);
    // Bound without a head amp, an input reads meter point 3 in group 0, and its position in the
    // group is the channel number.
    EXPECT_EQ(finder.accessor().meterGroup(), 0);
    EXPECT_EQ(finder.accessor().meterPoint(), 3);
    EXPECT_EQ(finder.accessor().position(), kInput.getNumber());
    EXPECT_EQ(finder.modelData(Widget_GainFinder::SlotPortStatus), &portStatus);
    EXPECT_EQ(finder.status(), Widget_GainFinder::StatusError);
    m_host.show();
    const char* const error = ":/SelChView/Input/ipt_ind_error_b";
    // The size is read from the artwork so that the centring check follows it. For example, an
    // indicator 20 wide in the 49 wide finder would start at (49 - 20) / 2 = 14.
    const QSize errorSize = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(error)).size();
    EXPECT_TRUE(showsImage(
        picture(finder), error, QPoint((49 - errorSize.width()) / 2, (41 - errorSize.height()) / 2)));

    // The port recovers: back to the level display; a source change rebinds the port status.
    portStatus.value = KVariant(static_cast<int32_t>(1));
    // Port status 1 with the sync value 7 set above is the first row of the status table, hence
    // virtual.
    finder.modelValueChanged(Widget_GainFinder::SlotPortStatus, &portStatus);
    EXPECT_EQ(finder.status(), Widget_GainFinder::StatusVirtual);
    source.value = KVariant(static_cast<int32_t>(0));
    finder.modelValueChanged(Widget_GainFinder::SlotSource, &source);
    EXPECT_EQ(finder.status(), Widget_GainFinder::StatusLevel);
    // The slot must have let go of the old port; otherwise a later change there would still affect
    // a finder that no longer uses it.
    EXPECT_NE(finder.modelData(Widget_GainFinder::SlotPortStatus), &portStatus);

    // A stereo input with a head amp reads group 1, point 1.
    ASSERT_EQ(finder.setChannel(ZephraChInfo(ZephraChInfo::kStereoInput, 3), true), 0);
    EXPECT_EQ(finder.accessor().meterGroup(), 1);
    EXPECT_EQ(finder.accessor().meterPoint(), 1);
    EXPECT_EQ(finder.accessor().position(), 3);
}

// ---- Input background and head-amp gain -------------------------------------------------------

namespace {

// Packs kind and number into the id form that the source parameter holds. Callers cast it to
// int32_t because the fake values are signed integers.
uint32_t sourceId(int32_t kind, int32_t number)
{
    return ZEPHRA::PatchValue(0, kind, 0, 0, number).toId();
}

// Gives the full address of the source, under which its head-amp parameters are added.
std::string sourceAddress(uint32_t id)
{
    return ZEPHRA::PatchInfo(id).getName(ZEPHRA::PatchInfo::kNameAddress);
}

} // namespace

TEST_F(ChannelThumbsTest, TheHeadAmpGainFollowsThePatchSource)
{
    const uint32_t builtIn = sourceId(ZEPHRA::PatchValue::kBuiltInInput, 5);
    const uint32_t dante = sourceId(ZEPHRA::PatchValue::kDanteInput, 2);
    FakeModelData& source = add(addressOf(kInput) + "/Patch:0/Source:0", static_cast<int32_t>(builtIn));
    FakeModelData& headAmpGain = add(sourceAddress(builtIn) + "/HeadAmp:0/Gain:0", 20);
    headAmpGain.maximum = KVariant(static_cast<int32_t>(100));
    add(sourceAddress(builtIn) + "/HeadAmp:0/48V:0", 1);
    FakeModelData& digitalGain = add(addressOf(kInput) + "/Input:0/Gain:0", 0);
    // The device number 2 in this path is the number of the Dante source above. The two have to
    // agree for the thumbnail to find the enable flag.
    FakeModelData& remote = add("/Status/Dante:0/RemoteDevice:2/HeadAmp:0/Enable:0", 0);
    FakeModelData& danteGain = add(sourceAddress(dante) + "/HeadAmp:0/Gain:0", 30);
    add(addressOf(kInput) + "/Input:0/Phase:0", 1);

    ZEPHRA::Widget_InputBase_TROV base(&m_host, 0);
    ZEPHRA::Widget_ModuleThumbHAGain_TROV* thumb = base.gainThumb();
    // Side 2 has no gain thumbnail, as another test shows, so the pointer is checked before the
    // long series of uses below.
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(base.size(), QSize(80, 92));
    EXPECT_EQ(thumb->size(), QSize(80, 65));
    EXPECT_EQ(thumb->gainFinder()->pos(), QPoint(6, 4));
    EXPECT_EQ(thumb->openProperties().value(QStringLiteral("_SelChLR")).toInt(), 0);
    ASSERT_EQ(base.setChInfo(kInput), 0);
    m_host.show();

    // A built-in input: its head amp, with the 48V indicator; the encoder steps its gain.
    EXPECT_TRUE(thumb->hasHeadAmp());
    EXPECT_EQ(thumb->modelData(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotGain), &headAmpGain);
    EXPECT_TRUE(base.showsPhantom());
    EXPECT_TRUE(showsImage(picture(base), ":/SelChView/Input/input_48V_on", QPoint(6, 69)));
    UIWidgets::PanelId encoder;
    encoder.set(UIWidgets::PanelId::kKindFocusWidget, 1, 8, 0, 0);
    UIWidgets::HUIEncoderEvent turn(encoder, 1, 0, 0);
    EXPECT_TRUE(thumb->panelEncoderEvent(&turn));
    ASSERT_FALSE(headAmpGain.writes.empty());
    EXPECT_GT(headAmpGain.writes.back().first.getInteger(), 20);

    // A Dante input whose remote device has no head amp: the digital gain, no 48V.
    source.value = KVariant(static_cast<int32_t>(dante));
    // The thumbnail and its background each keep a binding of their own to the source, so both
    // have to be told of the change.
    thumb->modelValueChanged(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotSource, &source);
    base.modelValueChanged(ZEPHRA::Widget_InputBase_TROV::SlotSource, &source);
    EXPECT_FALSE(thumb->hasHeadAmp());
    EXPECT_EQ(thumb->modelData(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotGain), &digitalGain);
    // The gain finder moves along with the gain: meter point 3 without a head amp, and point 1 as
    // soon as there is one.
    EXPECT_EQ(thumb->gainFinder()->accessor().meterPoint(), 3);
    EXPECT_FALSE(base.showsPhantom());
    // The remote head amp appears: the gain is rebound at once.
    remote.value = KVariant(static_cast<int32_t>(1));
    // The source itself has not changed here. The enable flag alone has to move the gain slot from
    // the digital gain to the gain of the remote device.
    thumb->modelValueChanged(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotRemoteHeadAmp, &remote);
    EXPECT_EQ(thumb->modelData(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotGain), &danteGain);
    EXPECT_EQ(thumb->gainFinder()->accessor().meterPoint(), 1);
    // Only the thumbnail was told about the remote head amp, so the background has to answer from
    // the present state and not from what it found at its own last change.
    EXPECT_TRUE(base.showsPhantom());

    // Any other source kind: the digital gain.
    source.value = KVariant(static_cast<int32_t>(sourceId(ZEPHRA::PatchValue::kUSBInput, 0)));
    thumb->modelValueChanged(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotSource, &source);
    EXPECT_EQ(thumb->modelData(ZEPHRA::Widget_ModuleThumbHAGain_TROV::SlotGain), &digitalGain);
}

TEST_F(ChannelThumbsTest, TheInputBackgroundFocusAndOtherSides)
{
    ZEPHRA::Widget_InputBase_TROV right(&m_host, 1);
    ASSERT_NE(right.gainThumb(), nullptr);
    // The right side mirrors the left, where the finder sits at x 6: with a width of 49 in an 80
    // wide thumbnail, 80 - 6 - 49 = 25.
    EXPECT_EQ(right.gainThumb()->gainFinder()->pos(), QPoint(25, 4));
    EXPECT_EQ(right.gainThumb()->objectName(), QStringLiteral("Widget_ModuleThumbHAGain 1"));
    EXPECT_FALSE(right.isGainFocused());
    EXPECT_EQ(right.setGainFocus(true), 0);
    EXPECT_TRUE(right.isGainFocused());
    EXPECT_EQ(right.setGainFocus(false), 0);
    EXPECT_FALSE(right.isGainFocused());

    ZEPHRA::Widget_InputBase_TROV other(&m_host, 2);
    EXPECT_EQ(other.gainThumb(), nullptr);
    // Without a gain thumbnail there is nothing to focus, so this fails. Binding a channel still
    // succeeds but leaves the source slot empty.
    EXPECT_EQ(other.setGainFocus(true), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(other.setChInfo(kInput), 0);
    EXPECT_EQ(other.modelData(ZEPHRA::Widget_InputBase_TROV::SlotSource), nullptr);
    m_host.show();
    const QImage image = picture(other);
    // A single pixel well inside the 80 by 92 area shows that the plain ground is painted even
    // without a thumbnail.
    EXPECT_EQ(image.pixelColor(70, 80), QColor(QStringLiteral("#2b2b2b")));
}

// ---- Input thumbnail --------------------------------------------------------------------------

TEST_F(ChannelThumbsTest, TheGainArcGrowsFromItsFixedEnd)
{
    // The angles run counter-clockwise in degrees. For an analog gain the start is 270 - e and the
    // span e - 30, so start plus span is 240 in every row: -60 + 300 as well as 90 + 150. For a
    // digital gain the fixed end is the start at 90 and the span is 180 - e, so 100 gives 80 and
    // 300 gives -120, one to each side of the middle.
    const struct {
        int32_t e;
        bool analog;
        int start;
        int span;
    } rows[] = { { 30, true, 240, 0 }, { 180, true, 90, 150 }, { 330, true, -60, 300 }, { 180, false, 90, 0 },
        { 100, false, 90, 80 }, { 300, false, 90, -120 } };
    for (const auto& row : rows) {
        int start = 0;
        int span = 0;
        ZEPHRA::Widget_ModuleThumbInput_TROV::gainArc(row.e, row.analog, start, span);
        EXPECT_EQ(start, row.start) << row.e << " " << row.analog;
        EXPECT_EQ(span, row.span) << row.e << " " << row.analog;
    }
}

TEST_F(ChannelThumbsTest, TheInputThumbnailStepsTheGainOfItsSource)
{
    using Input = ZEPHRA::Widget_ModuleThumbInput_TROV;
    const uint32_t builtIn = sourceId(ZEPHRA::PatchValue::kBuiltInInput, 1);
    const uint32_t dante = sourceId(ZEPHRA::PatchValue::kDanteInput, 6);
    FakeModelData& source = add(addressOf(kInput) + "/Patch:0/Source:0", static_cast<int32_t>(builtIn));
    FakeModelData& headAmpGain = add(sourceAddress(builtIn) + "/HeadAmp:0/Gain:0", 20);
    headAmpGain.maximum = KVariant(static_cast<int32_t>(100));
    FakeModelData& digitalGain = add(addressOf(kInput) + "/Input:0/Gain:0", 0);
    digitalGain.maximum = KVariant(static_cast<int32_t>(100));
    add("/Status/Dante:0/RemoteDevice:6/HeadAmp:0/Enable:0", 0);
    // Port 6 and remote device 6 both belong to the Dante source numbered 6 above. With the status
    // at 3 the port is in error once that source is selected, but it must have no effect while the
    // built-in input is patched.
    FakeModelData& portStatus = add("/Status/Dante:0/InputPort:6/Patch:0/Status:0", 3);

    Input bar(&m_host, 0);
    Input chView(&m_host, 1);
    ASSERT_NE(bar.meter(), nullptr);
    EXPECT_EQ(bar.meter()->objectName(), QStringLiteral("HA"));
    // The second style has no meter, so code that uses meter() has to allow for null.
    EXPECT_EQ(chView.meter(), nullptr);
    EXPECT_EQ(bar.size(), QSize(97, 108));
    ASSERT_EQ(bar.setThumbChInfo(kInput), 0);
    EXPECT_EQ(bar.meter()->accessor().position(), kInput.getNumber());
    EXPECT_EQ(bar.meter()->accessor().meterPoint(), 2);
    m_host.show();
    // Paints once in the head-amp state and again further down in the error state, so both drawing
    // paths run; the images themselves are not compared.
    picture(bar);

    UIWidgets::PanelId encoder;
    encoder.set(UIWidgets::PanelId::kKindFocusWidget, 1, 8, 0, 0);
    UIWidgets::HUIEncoderEvent turn(encoder, 1, 0, 0);
    EXPECT_TRUE(bar.hasHeadAmp());
    EXPECT_EQ(bar.indicator(), Input::NoIndicator);
    EXPECT_TRUE(bar.panelEncoderEvent(&turn));
    EXPECT_FALSE(headAmpGain.writes.empty());
    // Must be checked before the source changes, because the same list is expected to hold a write
    // afterwards.
    EXPECT_TRUE(digitalGain.writes.empty());

    // A Dante input without a remote head amp and its port in error: digital gain, error image.
    source.value = KVariant(static_cast<int32_t>(dante));
    bar.modelValueChanged(Input::SlotSource, &source);
    EXPECT_FALSE(bar.hasHeadAmp());
    EXPECT_EQ(bar.modelData(Input::SlotPortStatus), &portStatus);
    EXPECT_EQ(bar.indicator(), Input::ErrorIndicator);
    picture(bar);
    // The same event as before now has to land on the digital gain. Its maximum was raised at the
    // start so that a step up from 0 has room.
    EXPECT_TRUE(bar.panelEncoderEvent(&turn));
    EXPECT_FALSE(digitalGain.writes.empty());

    UIWidgets::PanelId other;
    other.set(UIWidgets::PanelId::kKindFocusWidget, 1, 7, 0, 0);
    UIWidgets::HUIEncoderEvent elsewhere(other, 1, 0, 0);
    EXPECT_FALSE(bar.panelEncoderEvent(&elsewhere));
}

// CH VIEW's thumbnail paints without a cache: a repaint of part of it (the ring a meter beside it
// repaints, a part of its own) leaves out what it does not reach, and draws what it reaches as a
// whole paint does.
TEST_F(ChannelThumbsTest, APaintOfPartOfTheChannelViewInputThumbnailDrawsThatPartAsAWholePaintDoes)
{
    using Input = ZEPHRA::Widget_ModuleThumbInput_TROV;
    const uint32_t builtIn = sourceId(ZEPHRA::PatchValue::kBuiltInInput, 1);
    add(addressOf(kInput) + "/Patch:0/Source:0", static_cast<int32_t>(builtIn));
    add(sourceAddress(builtIn) + "/HeadAmp:0/Gain:0", 20).maximum = KVariant(static_cast<int32_t>(100));
    add(sourceAddress(builtIn) + "/HeadAmp:0/48V:0", 1);
    add(addressOf(kInput) + "/Input:0/Phase:0", 1);
    Input thumb(&m_host, ZEPHRA::ThumbChView);
    ASSERT_EQ(thumb.setThumbStyle(ZEPHRA::ThumbChView), 0);
    ASSERT_EQ(thumb.setThumbChInfo(kInput), 0);
    m_host.show();
    const QImage whole = picture(thumb);
    // The strips and small squares touch different parts of the 97 by 108 thumbnail, among them
    // the right edge (x 93 to 96), the top two rows and a band across the middle. A drawing step
    // wrongly skipped for one of them shows up as a difference from the whole paint.
    for (const QRect& part : { QRect(74, 12, 7, 54), QRect(93, 0, 4, 108), QRect(40, 30, 6, 6), QRect(22, 10, 6, 6), QRect(60, 66, 4, 4),
             QRect(16, 66, 4, 4), QRect(0, 0, 97, 2), QRect(0, 50, 97, 4) }) {
        SCOPED_TRACE(QString::fromLatin1("%1,%2").arg(part.x()).arg(part.y()).toStdString());
        // Full size and filled with the same black as picture() uses, so that both copies have the
        // same ground under transparent pixels.
        QImage painted(thumb.size(), QImage::Format_ARGB32);
        painted.fill(Qt::black);
        // render() moves the top left corner of the region to the given offset. Passing the part's
        // own corner keeps it in place, so the same rectangle can be cut from both images.
        thumb.render(&painted, part.topLeft(), QRegion(part));
        EXPECT_EQ(painted.copy(part), whole.copy(part));
    }
}

// ---- Effect thumbnail -------------------------------------------------------------------------

TEST_F(ChannelThumbsTest, TheEffectSendBarImageFollowsBypassSendAndBusColour)
{
    using Fx = ZEPHRA::Widget_ModuleThumbFX;
    const std::string bus = addressOf(ZephraChInfo(ZephraChInfo::kFxBus, 1));
    FakeModelData& bypass = add("/FX/FX:1/Bypass:0", 0);
    FakeModelData& on = add(addressOf(kInput) + "/ToFX:1/On:0", 1);
    FakeModelData& colour = m_model.addParameter(bus + "/Label:0/Color:0");
    Fx send(&m_host, Fx::SendToFx2, QStringLiteral("FX2"), 1, ZEPHRA::ThumbChView);
    ASSERT_EQ(send.setThumbChInfo(kInput), 0);
    EXPECT_EQ(send.modelData(Fx::SlotBusColour), &colour);
    // The rows follow the order of precedence. Bypass wins even with the send on, then a send that
    // is off has its own image, and only then does the bus colour count. "SkyBlue" maps to the
    // cyan image, and a name without an image, here "Teal", falls back to the off image.
    const struct {
        int32_t bypass;
        int32_t on;
        const char* colour;
        const char* image;
    } rows[] = { { 1, 1, "Blue", ":/ModuleThumb/FX/FX_acutual_sdlvl_off" },
        { 0, 0, "Blue", ":/ModuleThumb/FX/FX_acutual_sdlvl_sendoff" },
        { 0, 1, "Blue", ":/ModuleThumb/FX/FX_acutual_sdlvl_blue" },
        { 0, 1, "SkyBlue", ":/ModuleThumb/FX/FX_acutual_sdlvl_cyan" },
        { 0, 1, "Teal", ":/ModuleThumb/FX/FX_acutual_sdlvl_off" } };
    for (const auto& row : rows) {
        bypass.value = KVariant(row.bypass);
        on.value = KVariant(row.on);
        colour.value = KVariant(row.colour, KVariant::kMaxStringSize);
        // Nothing is reported to the widget between the rows, so the image name has to be worked
        // out from the model on each call.
        EXPECT_EQ(send.sendBarImage(), QString::fromLatin1(row.image)) << row.bypass << row.on << row.colour;
    }
    m_host.show();
    EXPECT_TRUE(showsImage(picture(send), ":/ModuleThumb/FX/FX_acutual_sdlvl_bg", QPoint(21, 35)));
}

TEST_F(ChannelThumbsTest, TheEffectBusThumbnailNamesAndBindsItsEffect)
{
    using Fx = ZEPHRA::Widget_ModuleThumbFX;
    FakeModelData& bypass = add("/FX/FX:1/Bypass:0", 0);
    FakeModelData& balance = add("/FX/FX:1/MixBalance:0", 50);
    FakeModelData& plugin = m_model.addParameter("/FX/FX:1/Param:0/PluginName:0");
    plugin.value = KVariant("RevHDHall", KVariant::kMaxStringSize);
    // The index given here is 0 while the bound bus is number 1. The name "FX2" and the bindings
    // under "/FX/FX:1" show that the bound channel decides, with the displayed number one higher
    // than the channel number.
    Fx effect(&m_host, Fx::FxBusEffect, QStringLiteral("FX"), 0, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(effect.setThumbChInfo(ZephraChInfo(ZephraChInfo::kFxBus, 1)), 0);
    EXPECT_EQ(effect.displayName(), QStringLiteral("FX2"));
    EXPECT_EQ(effect.modelData(Fx::SlotBypass), &bypass);
    EXPECT_EQ(effect.modelData(Fx::SlotBalance), &balance);
    EXPECT_EQ(effect.modelData(Fx::SlotPluginName), &plugin);

    QSignalSpy focus(&effect, &Fx::refreshFocus);
    // A bypass change must not ask for a focus refresh, whereas a new plugin name must ask for
    // exactly one.
    effect.modelValueChanged(Fx::SlotBypass, &bypass);
    EXPECT_EQ(focus.count(), 0);
    effect.modelValueChanged(Fx::SlotPluginName, &plugin);
    EXPECT_EQ(focus.count(), 1);

    // The encoder steps the balance; another first index is not taken.
    UIWidgets::PanelId encoder;
    encoder.set(UIWidgets::PanelId::kKindFocusWidget, 1, 8, 0, 0);
    UIWidgets::HUIEncoderEvent turn(encoder, 1, 0, 0);
    // Gives the balance room to move up from 50, since add() leaves the maximum at its default.
    balance.maximum = KVariant(static_cast<int32_t>(100));
    EXPECT_TRUE(effect.panelEncoderEvent(&turn));
    EXPECT_FALSE(balance.writes.empty());
    UIWidgets::PanelId other;
    other.set(UIWidgets::PanelId::kKindFocusWidget, 1, 7, 0, 0);
    UIWidgets::HUIEncoderEvent elsewhere(other, 1, 0, 0);
    EXPECT_FALSE(effect.panelEncoderEvent(&elsewhere));
}

TEST_F(ChannelThumbsTest, APreSendBarIsTheSendLevelAndAPostBarNeedsTheFaderExpression)
{
    using Fx = ZEPHRA::Widget_ModuleThumbFX;
    FakeModelData& pre = add(addressOf(kInput) + "/ToFX:0/Pre:0", 1);
    FakeModelData& level = add(addressOf(kInput) + "/ToFX:0/Level:0", 100);
    level.maximum = KVariant(static_cast<int32_t>(100));
    add(addressOf(kInput) + "/Fader:0/Level:0", 100);
    Fx send(&m_host, Fx::SendToFx1, QStringLiteral("FX1"), 0, ZEPHRA::ThumbChannelBar);
    ASSERT_EQ(send.setThumbChInfo(kInput), 0);
    // A level at its maximum of 100 reaches the last step, and as steps count from 0 that is
    // kBarSteps - 1. The length is read from the model on each call, so the change below needs no
    // report.
    EXPECT_EQ(send.sendBarLength(), Fx::kBarSteps - 1);
    level.value = KVariant(static_cast<int32_t>(0));
    EXPECT_EQ(send.sendBarLength(), 0);
    // Post without a fader expression: no bar.
    level.value = KVariant(static_cast<int32_t>(100));
    // The level is back at its maximum, so the zero length that follows comes from the switch to
    // post and not from the level.
    pre.value = KVariant(static_cast<int32_t>(0));
    EXPECT_EQ(send.sendBarLength(), 0);
}

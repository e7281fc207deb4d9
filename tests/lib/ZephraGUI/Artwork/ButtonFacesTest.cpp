// Every picture of the artwork drawn the way the widgets draw it: a face whose inside is one
// colour says nothing, and only the plain frames listed here, each with its reason, may do so.
#include "ArtworkTestSupport.h"

#include "UI/GUISystem/gui_NinePatch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

#include <string>
#include <vector>

using ZephraArtwork::ArtEntry;
using ZephraArtwork::ArtKind;

namespace {

struct PlainFrame {
    const char* pattern; // matched against the resource path
    const char* reason;
};

// Pictures that are one colour inside their frame on purpose.
const PlainFrame kPlainFrames[] = {
    { "(_bg|_base|_bg_[a-z_]+|_area|_area_[a-z]+|_slot|_cell\\d?|_line_v|_license_(top|btm)|_base_TROV)(_|$)",
        "a ground the view paints its own content on" },
    { "_(shade|shadow)", "a shade laid over a view's edge" },
    { "(meter|_gr_|lvlmtr|_fg$|_fg_|indicator|_over|_In_off|_in_off|_led_level_|_sdlvl_)",
        "a meter layer, lamp or send-level bar: its light or colour is the content" },
    { "(groove|_bar_|_bar$|scrollbar|/sld_|/pan_knob_|_pan_(green|orange))",
        "a slider groove, value bar, pan mark or scroll knob stretched along its axis" },
    { "(frame|focus|cursor|_sel$|selected|toolbar_scene_on)", "a frame or veil drawn around or over another picture" },
    { "color_[a-z]+$|/Set_Black", "a colour stripe or swatch: the colour is the content" },
    { "(_blank(_on|_off)?|/stt_ttl_ud_picker_blank)$", "the empty picture of an empty choice" },
    { "/ChNamePlate/cnp_", "a name plate the widget writes the channel's name and number on" },
    { "^:/(Common/Button/bt_|Common/PullDown/pulldown_bt|Common/Confirmation/cfm_bt|Common/Keyboard/pop_menu|"
      "Editor/ChStrip/(Cue|On|Value)/|Editor/(Faderbank|Fx|Mute)/|Editor/Connect/connect_bt_|"
      "Editor/SendsOnFader/sendsonfader_btn_|Input/ChView_bt_patch_|Output/output_bt|ChView/ChView_bt_gray_plate|"
      "ChView/Attribute/chcolor_bt_(blue|cyan|green|off|orange|pink|purple|red|yellow)(_|$)|"
      "Setting/ChLink/(bt_linkparam|bt_sendparam|linkset_bt|inputch_bt)|Setting/(RecallSafe|UserLevel)/bt_(rnd|sf)|"
      "Service/Library/lib_pulldown_bt|SelChView/GEQ/fader_btn|Common/TextBox/textbox_static)",
        "a key face the widget writes its caption, value or icon on" },
    { "(EQ_foot_RTA|EQ_rta_offset|selch_rta_offset|toolBar_base_gray|time_picker_bg)",
        "a ground the view draws a graph, a scale or a text on" },
};

QImage drawnFace(const ArtEntry& entry)
{
    const QImage picture(entry.path);
    if (entry.kind != ArtKind::NinePatch || entry.listed.width() <= 0 || entry.listed.height() <= 0)
        return picture.convertToFormat(QImage::Format_ARGB32);
    // A stretched face at the size its key is laid out with.
    QImage face(entry.listed, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    UIWidgets::paintNinePatch(painter, face.rect(), QPixmap::fromImage(picture), entry.left, entry.right, entry.top,
        entry.bottom);
    return face;
}

// One colour everywhere inside the frame (the outer quarter of each side, at most 8 pixels, is the frame).
bool isBlank(const QImage& face)
{
    const int insetX = std::min(8, face.width() / 4);
    const int insetY = std::min(8, face.height() / 4);
    const QRgb first = face.pixel(insetX, insetY);
    for (int y = insetY; y < face.height() - insetY; ++y) {
        for (int x = insetX; x < face.width() - insetX; ++x) {
            if (face.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

const PlainFrame* plainFrameOf(const QString& path)
{
    for (const PlainFrame& frame : kPlainFrames) {
        if (QRegularExpression(QString::fromLatin1(frame.pattern)).match(path).hasMatch())
            return &frame;
    }
    return nullptr;
}

class ButtonFacesTest : public testing::Test {
protected:
    void SetUp() override { ensureArtworkApplication(); }
};

TEST_F(ButtonFacesTest, OnlyListedPlainFramesAreBlank)
{
    std::vector<int> used(std::size(kPlainFrames), 0);
    int blank = 0;
    for (const ArtEntry& entry : manifestEntries()) {
        const QImage face = drawnFace(entry);
        ASSERT_FALSE(face.isNull()) << entry.path.toStdString();
        if (!isBlank(face))
            continue;
        ++blank;
        const PlainFrame* frame = plainFrameOf(entry.path);
        if (frame == nullptr) {
            ADD_FAILURE() << "blank face: " << entry.path.toStdString();
            continue;
        }
        ++used[std::size_t(frame - kPlainFrames)];
    }
    EXPECT_GT(blank, 0) << "the check sees a plain frame at all";
    for (std::size_t i = 0; i < used.size(); ++i)
        EXPECT_GT(used[i], 0) << "no blank face needs " << kPlainFrames[i].pattern;
}

// The check itself: one colour inside the frame is blank, a caption or a stroke is not.
TEST_F(ButtonFacesTest, ASymbolInsideTheFrameIsNotBlank)
{
    QImage face(60, 30, QImage::Format_ARGB32);
    face.fill(QColor(0x2b, 0x2b, 0x2b));
    {
        QPainter painter(&face);
        painter.setPen(Qt::white);
        painter.drawRect(face.rect().adjusted(0, 0, -1, -1));
    }
    EXPECT_TRUE(isBlank(face)) << "an outline alone says nothing";
    QPainter(&face).fillRect(QRect(28, 13, 3, 3), Qt::white);
    EXPECT_FALSE(isBlank(face));
}

// A key whose state is its meaning shows the state: the chosen "Data Sync" direction, a lit phase key,
// the assignment thumbnail's flags.
TEST_F(ButtonFacesTest, TheChosenStateOfAKeyLooksChosen)
{
    const char* const keys[] = { ":/Editor/SelectMixer/selectpz_radio_right", ":/Editor/SelectMixer/selectpz_radio_left",
        ":/Input/ipt_bt_toggle_phase", ":/Editor/Common/bt_radio", ":/ModuleThumb/Assign/assign_sub",
        ":/ModuleThumb/Assign/assign_mutesafe", ":/ModuleThumb/Assign/assign_recallsafe" };
    for (const char* key : keys) {
        const QImage off(QString::fromLatin1(key) + QLatin1String("_off"));
        const QImage on(QString::fromLatin1(key) + QLatin1String("_on"));
        ASSERT_FALSE(off.isNull() || on.isNull()) << key;
        EXPECT_NE(off.convertToFormat(QImage::Format_ARGB32), on.convertToFormat(QImage::Format_ARGB32)) << key;
    }
    // The two directions point opposite ways: neither face is the other's.
    EXPECT_NE(QImage(":/Editor/SelectMixer/selectpz_radio_right_on"), QImage(":/Editor/SelectMixer/selectpz_radio_left_on"));
    // A channel safe as a whole reads apart from one safe in part.
    EXPECT_NE(QImage(":/ModuleThumb/Assign/assign_recallsafe_all_on"), QImage(":/ModuleThumb/Assign/assign_recallsafe_on"));
}

// A name plate draws its label from x 6 and its icon picture from x 40: the icon keeps to the picture's
// right part, so a label such as "STIN L" stays readable under it.
TEST_F(ButtonFacesTest, APlateIconLeavesItsLeftPartToTheLabel)
{
    int icons = 0;
    for (const ArtEntry& entry : manifestEntries()) {
        if (!entry.path.startsWith(QLatin1String(":/Common/ChIcon/ch_icon_normal_")) || entry.path.endsWith(QLatin1String("_blank")))
            continue;
        ++icons;
        const QImage icon = QImage(entry.path).convertToFormat(QImage::Format_ARGB32);
        int firstDrawn = icon.width();
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (qAlpha(icon.pixel(x, y)) != 0)
                    firstDrawn = std::min(firstDrawn, x);
            }
        }
        EXPECT_GE(firstDrawn, icon.width() - icon.height()) << entry.path.toStdString();
        EXPECT_LT(firstDrawn, icon.width()) << "drawn at all: " << entry.path.toStdString();
    }
    EXPECT_GT(icons, 0);
}

// A channel's colour stripe and the colour keys of the name popup show the channel colour: the same
// colour on every plate size, a saturated one for every colour but gray.
TEST_F(ButtonFacesTest, AColourStripeShowsItsChannelColour)
{
    const QRegularExpression stripe(QStringLiteral("(_color_|_chcolor_|chcolor_bt_)([a-z]+)(_focused)?$"));
    QMap<QString, QRgb> seen;
    for (const ArtEntry& entry : manifestEntries()) {
        const QRegularExpressionMatch match = stripe.match(entry.path);
        if (!match.hasMatch() || match.captured(2) == QLatin1String("off") || match.captured(2) == QLatin1String("icon"))
            continue;
        const QImage picture = QImage(entry.path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull()) << entry.path.toStdString();
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const QString colour = match.captured(2);
        if (colour == QLatin1String("gray"))
            EXPECT_LT(centre.saturation(), 40) << entry.path.toStdString();
        else
            EXPECT_GT(centre.saturation(), 120) << entry.path.toStdString() << " is " << centre.name().toStdString();
        if (!seen.contains(colour))
            seen.insert(colour, centre.rgb());
        else
            EXPECT_EQ(seen.value(colour), centre.rgb()) << entry.path.toStdString();
    }
    EXPECT_GE(seen.size(), 9);
    EXPECT_NE(seen.value(QStringLiteral("purple")), seen.value(QStringLiteral("green")));
}

} // namespace

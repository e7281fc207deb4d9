#include "ArtPainter.h"

#include "Captions.h"
#include "Pictograms.h"
#include "Scales.h"
#include "Symbols.h"

#include "ZephraGUI/Artwork/ArtworkManifest.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

using ZephraArtwork::ArtEntry;
using ZephraArtwork::ArtKind;

namespace ArtGen {

namespace {

// The console look: flat dark grounds, light text, channel colours for lit faces.
const QColor kGround(0x1b, 0x1b, 0x1b);
const QColor kGroundLight(0x2b, 0x2b, 0x2b);
const QColor kPanel(0x24, 0x24, 0x24);
const QColor kBevelLight(0x3c, 0x3c, 0x3c);
const QColor kBevelDark(0x10, 0x10, 0x10);
const QColor kTextOff(0xa6, 0xa6, 0xa6);
const QColor kTextBright(0xda, 0xda, 0xda);
const QColor kTextLit(0x18, 0x18, 0x18);
const QColor kDisabledFace(0x38, 0x38, 0x38);
const QColor kDisabledText(0x6a, 0x6a, 0x6a);
const QColor kFocus(0xf0, 0xa0, 0x30);
const QColor kMeterGreen(0x33, 0xc6, 0x00);
const QColor kMeterYellow(0xe8, 0xd0, 0x1a);
const QColor kMeterRed(0xf0, 0x20, 0x20);
const QColor kMeterAmber(0xff, 0xa0, 0x10);
const QColor kDesktopInk(0x30, 0x30, 0x30);
const QColor kDesktopInkDisabled(0xa0, 0xa0, 0xa0);

// The top band of a send strip (down to its ON key) that the send pages' title and keys cover.
constexpr qreal kSendStripBand = 49;

// The colours the widgets paint when a picture is missing: never drawn here.
constexpr QRgb kSentinels[] = { 0x808000, 0xc0c0c0, 0xb5e61d, 0xff00ff };

struct NamedColour {
    const char* word;
    QRgb rgb;
};
// Channel colours (dark shades) and the few other colour words of the names.
constexpr NamedColour kColours[] = { { "skyblue", 0x009aff }, { "blue", 0x2f6bff }, { "cyan", 0x009aff },
    { "green", 0x21aa73 }, { "orange", 0xff7500 }, { "pink", 0xff309c }, { "purple", 0x8a3cc0 },
    { "red", 0xe70000 }, { "yellow", 0xceba00 }, { "white", 0xf0f0f0 }, { "wht", 0xf0f0f0 },
    { "gray", 0x7b7b7b }, { "grey", 0x7b7b7b }, { "master", 0xdadada } };

struct Name {
    QString base;       // file name without folders
    QString lower;      // the same in lower case
    QStringList words;  // lower-case words between "_"
    bool has(const char* word) const { return words.contains(QLatin1String(word)); }
    bool contains(const char* text) const { return lower.contains(QLatin1String(text)); }
};

enum class State { Off, On, Partial };

struct Face {
    State state = State::Off;
    bool handled = false;
    bool framed = false;
    bool disabled = false;
};

Face faceOf(const Name& name)
{
    Face face;
    face.state = name.has("on") ? State::On : name.has("partial") ? State::Partial : State::Off;
    face.handled = name.has("handled") || name.has("hanlded") || name.has("pressed");
    face.framed = name.has("focused") || name.has("focus") || name.has("selected") || name.has("sel");
    face.disabled = name.has("dis") || name.has("disable") || name.has("disabled");
    return face;
}

bool colourWord(const Name& name, QColor& colour)
{
    for (const NamedColour& named : kColours) {
        if (name.has(named.word) || name.lower.endsWith(QLatin1String(named.word))) {
            colour = QColor(named.rgb);
            return true;
        }
    }
    return false;
}

// Keys whose widget writes a light label over the lit face: lit in a colour, never light grey.
// Tabs, channel-link keys and link-parameter keys write white captions and names on their lit faces.
constexpr NamedColour kLitKeys[] = { { "chstrip_bt_ch_on", 0x21aa73 }, { "chstrip_bt_cue_on", 0xff7500 },
    { "fx_bt_on", 0x2f6bff }, { "mute_bt_on", 0xe70000 }, { "bt_tab_", 0x2a5fd8 }, { "linkset_bt_", 0x2a5fd8 },
    { "bt_linkparam_", 0x2a5fd8 } };

bool litColour(const Name& name, QColor& colour)
{
    for (const NamedColour& key : kLitKeys) {
        if (name.lower.startsWith(QLatin1String(key.word))) {
            colour = QColor(key.rgb);
            return true;
        }
    }
    return colourWord(name, colour);
}

qreal radiusFor(const QRectF& rect, qreal wanted)
{
    return std::min(wanted, std::min(rect.width(), rect.height()) / 3.0);
}

void roundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& edge)
{
    painter.setPen(edge.isValid() ? QPen(edge, 1) : Qt::NoPen);
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A caption in the bold face, at most `largest` pixels high, shrunk until it fits and elided beyond that.
void drawCaption(QPainter& painter, const QRectF& rect, const QString& text, const QColor& colour,
    const CaptionFonts& fonts, int largest = 18)
{
    if (text.isEmpty() || fonts.bold.isEmpty() || rect.width() < 8 || rect.height() < 6)
        return;
    QFont font(fonts.bold);
    int pixels = std::max(6, std::min(largest, int(rect.height() * 0.45)));
    font.setPixelSize(pixels);
    while (pixels > 7 && QFontMetrics(font).horizontalAdvance(text) > rect.width() - 6) {
        font.setPixelSize(--pixels);
    }
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, int(rect.width()) - 4);
    painter.drawText(rect, Qt::AlignCenter, shown);
}

// A key's rounded face with its 1-px bevel (lighter on a lit face) and the focus frame.
void paintFaceBox(QPainter& painter, const QRectF& rect, const QColor& fill, bool lit, bool framed)
{
    const qreal radius = radiusFor(rect, 7);
    roundedBox(painter, rect, radius, fill, kBevelDark);
    painter.setPen(QPen(lit ? fill.lighter(120) : kBevelLight, 1));
    painter.drawLine(QPointF(rect.left() + radius, rect.top() + 1.5), QPointF(rect.right() - radius, rect.top() + 1.5));
    if (framed) {
        painter.setPen(QPen(kFocus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    }
}

// `captionRect` is where the caption goes when the screens show only part of the face.
void paintFace(QPainter& painter, const QRectF& rect, const Name& name, const CaptionFonts& fonts,
    const QRectF& captionRect = QRectF())
{
    const Face face = faceOf(name);
    QColor fill = kGroundLight;
    QColor text = kTextOff;
    QColor lit;
    if (face.state == State::On) {
        fill = litColour(name, lit) ? lit : kTextBright;
        text = kTextLit;
    } else if (face.state == State::Partial) {
        fill = QColor(0x5a, 0x5a, 0x5a);
        text = kTextBright;
    }
    if (face.handled)
        fill = fill.darker(125);
    if (face.disabled) {
        fill = kDisabledFace;
        text = kDisabledText;
    }
    paintFaceBox(painter, rect, fill, face.state == State::On, face.framed);
    drawCaption(painter, captionRect.isValid() ? captionRect : rect, captionOf(name.base), text, fonts);
}

// A channel's colour stripe ("…_color_purple", "…_chcolor_purple"): the colour is the content.
bool isColourStripe(const Name& name)
{
    return (name.has("color") || name.has("chcolor")) && !name.has("bt");
}

// A colour key of the name popup ("chcolor_bt_purple"): a face lit in its colour; "off" stays dark.
bool isColourKey(const Name& name)
{
    return name.has("chcolor") && name.has("bt") && !name.has("icon") && !name.has("off");
}

void paintPanel(QPainter& painter, const QRectF& rect, const Name& name, bool tiled)
{
    const bool large = rect.width() >= 60 && rect.height() >= 40;
    const QColor fill = name.contains("title") || name.contains("ttl") ? kGround : kPanel;
    roundedBox(painter, rect, large && !tiled ? radiusFor(rect, 6) : 0, fill, tiled ? QColor() : kBevelDark);
    if (tiled) {
        painter.setPen(QPen(kGroundLight, 1));
        painter.drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    } else if (large) {
        painter.setPen(QPen(kBevelLight, 1));
        painter.drawLine(QPointF(rect.left() + 6, rect.top() + 1.5), QPointF(rect.right() - 6, rect.top() + 1.5));
    }
    if (name.contains("graph")) {
        painter.setPen(QPen(kGroundLight, 1));
        for (qreal x = rect.left() + rect.width() / 10; x < rect.right(); x += rect.width() / 10)
            painter.drawLine(QPointF(x, rect.top() + 2), QPointF(x, rect.bottom() - 2));
        for (qreal y = rect.top() + rect.height() / 6; y < rect.bottom(); y += rect.height() / 6)
            painter.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
    }
}

// The edges of the send row hide the neighbouring pages: black (the page's ground) from the outer
// edge, fading out over the gap before the page's first or last strip.
void paintRowEdge(QPainter& painter, const QRectF& rect, bool left)
{
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    const qreal fade = 9 / rect.width();
    gradient.setColorAt(left ? 0 : 1, Qt::black);
    gradient.setColorAt(left ? 1 - fade : fade, Qt::black);
    gradient.setColorAt(left ? 1 : 0, QColor(0, 0, 0, 0));
    painter.fillRect(rect, gradient);
}

// The picker's mark of the chosen effect: placed over the lower part of the name's line, it
// draws in its own lower half so that it underlines the name instead of crossing it.
void paintChosenMark(QPainter& painter, const QRectF& rect)
{
    const QRectF line(rect.left(), rect.top() + rect.height() * 4 / 9, rect.width(), rect.height() * 5 / 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTextBright);
    painter.drawRoundedRect(line, line.height() / 2, line.height() / 2);
}

// A slider's nominal mark: a tick across the middle half of the slider's depth, over the groove
// and clear of the captions that reach into the slider's top.
void paintNominalMark(QPainter& painter, const QRectF& rect)
{
    const bool across = rect.height() > rect.width();
    const QRectF tick = across ? rect.adjusted(0, rect.height() / 4, 0, -rect.height() / 4)
                               : rect.adjusted(rect.width() / 4, 0, -rect.width() / 4, 0);
    painter.fillRect(tick, kTextBright);
}

void paintShade(QPainter& painter, const QRectF& rect, const Name& name)
{
    if (name.base.startsWith(QLatin1String("send_shade_")))
        return paintRowEdge(painter, rect, name.has("l"));
    const bool fromBottom = name.contains("btm") || name.contains("bottom");
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(fromBottom ? 1 : 0, QColor(0, 0, 0, 150));
    gradient.setColorAt(fromBottom ? 0 : 1, QColor(0, 0, 0, 0));
    painter.fillRect(rect, gradient);
}

void paintFrame(QPainter& painter, const QRectF& rect, const Name& name)
{
    QColor colour = name.contains("focus") ? kFocus : kTextBright;
    colourWord(name, colour);
    const qreal width = std::min(rect.width(), rect.height()) >= 20 ? 3 : 2;
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radiusFor(rect, 7), radiusFor(rect, 7));
}

// The meter's light: green at the bottom (or left), yellow, then red at the top.
QLinearGradient meterLight(const QRectF& rect, bool vertical, bool gainReduction)
{
    QLinearGradient gradient(vertical ? rect.bottomLeft() : rect.topLeft(),
        vertical ? rect.topLeft() : rect.topRight());
    if (gainReduction) {
        gradient.setColorAt(0, kMeterAmber.darker(130));
        gradient.setColorAt(1, kMeterAmber);
        return gradient;
    }
    gradient.setColorAt(0, kMeterGreen);
    gradient.setColorAt(0.68, kMeterGreen);
    gradient.setColorAt(0.72, kMeterYellow);
    gradient.setColorAt(0.88, kMeterYellow);
    gradient.setColorAt(0.92, kMeterRed);
    gradient.setColorAt(1, kMeterRed);
    return gradient;
}

// The gate's four-state meter: unlit when off; lit from the left by how far the gate reduces the
// level, a short green part while it is open, amber while it reduces, red over the whole once it
// is closed to its range. The states must differ or the thumbnail shows no gating at all.
bool paintGateMeter(QPainter& painter, const QRectF& rect, const Name& name)
{
    if (!name.lower.startsWith(QLatin1String("gate_meter_")) || name.has("off"))
        return false;
    const qreal share = name.has("low") ? 0.2 : name.has("mid") ? 0.55 : 1.0;
    const QColor light = name.has("low") ? kMeterGreen : name.has("mid") ? kMeterAmber : kMeterRed;
    painter.fillRect(rect, kGround);
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() * share, rect.height()), light);
    return true;
}

void paintMeter(QPainter& painter, const QRectF& rect, const Name& name)
{
    const bool vertical = rect.height() >= rect.width();
    // "base" is the unlit form of the meter screen's bars and lamps.
    const bool background
        = name.lower.endsWith(QLatin1String("_bg")) || name.has("off") || name.has("bg") || name.has("base");
    const bool over = name.has("over");
    QColor single;
    const bool coloured = colourWord(name, single);
    if (background) {
        painter.fillRect(rect, kGround);
    } else if (over) {
        painter.fillRect(rect, kMeterRed);
    } else if (coloured && !name.contains("_fg")) {
        painter.fillRect(rect, single == QColor(0x21aa73) ? kMeterGreen : single);
    } else if (name.has("indicator")) {
        painter.fillRect(rect, kMeterGreen);
    } else if (!paintGateMeter(painter, rect, name)) {
        painter.fillRect(rect, meterLight(rect, vertical, name.has("gr")));
    }
    // Segments: one dark gap every third pixel along the meter.
    const QColor gap = background ? kGroundLight : QColor(0, 0, 0, 110);
    const qreal length = vertical ? rect.height() : rect.width();
    if (length >= 20) {
        for (qreal at = 2; at < length; at += 3) {
            if (vertical)
                painter.fillRect(QRectF(rect.left(), rect.bottom() - at - 1, rect.width(), 1), gap);
            else
                painter.fillRect(QRectF(rect.left() + at, rect.top(), 1, rect.height()), gap);
        }
    }
}

void paintIndicator(QPainter& painter, const QRectF& rect, const Name& name)
{
    QColor colour = kGroundLight;
    if (!name.has("off") && !colourWord(name, colour))
        colour = kMeterGreen;
    if (name.has("green"))
        colour = kMeterGreen;
    painter.setPen(QPen(kBevelDark, 1));
    painter.setBrush(colour);
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Grooves, bars and scroll knobs: a rounded channel whose rounding fits the listed ends.
void paintChannel(QPainter& painter, const QRectF& rect, const Name& name, const ArtEntry& entry)
{
    const bool vertical = entry.kind == ArtKind::ThreePatchV
        || (entry.kind != ArtKind::ThreePatchH && rect.height() > rect.width());
    const qreal across = vertical ? rect.width() : rect.height();
    const qreal thickness = std::max<qreal>(2, std::min(across, across >= 20 ? 8 : across));
    QRectF channel = rect;
    if (vertical)
        channel = QRectF(rect.center().x() - thickness / 2, rect.top(), thickness, rect.height());
    else
        channel = QRectF(rect.left(), rect.center().y() - thickness / 2, rect.width(), thickness);
    const int ends = std::min({ entry.left + entry.right, entry.top + entry.bottom, 0 }) == 0
        ? std::max({ entry.left, entry.right, entry.top, entry.bottom })
        : 0;
    const qreal radius = std::min<qreal>(thickness / 2, ends > 0 ? ends : thickness / 2);
    const bool lit = name.contains("_fg") || name.contains("value") || name.has("selected") || name.has("highlight");
    QColor colour = lit ? QColor(0xda, 0xda, 0xda) : kBevelDark;
    colourWord(name, colour);
    if (name.contains("scrollbar"))
        colour = QColor(0x6a, 0x6a, 0x6a);
    if (name.contains("meter_value"))
        colour = name.has("red") ? kMeterRed : name.has("yellow") ? kMeterYellow : kMeterGreen;
    roundedBox(painter, channel, radius, colour, lit ? QColor() : kBevelLight);
}

void paintKnob(QPainter& painter, const QRectF& rect, const Name& name)
{
    const Face face = faceOf(name);
    QColor body(0x4a, 0x4a, 0x4a);
    colourWord(name, body);
    if (face.handled)
        body = body.darker(125);
    if (name.contains("pan_knob")) {
        painter.fillRect(rect, name.has("center") ? kTextBright : kFocus);
        return;
    }
    // A dot knob is smaller than its picture, so that it leaves the caption above a slider readable.
    const qreal dotSide = std::min(rect.width(), rect.height()) * 0.62;
    const QRectF dot(rect.center().x() - dotSide / 2, rect.center().y() - dotSide / 2, dotSide, dotSide);
    // The focus ring drawn under a dot knob shows one sharp pixel round the dot for the same reason.
    if (name.lower == QLatin1String("sld_knob_focus")) {
        const QRect ring = dot.toAlignedRect().adjusted(-1, -1, 1, 1);
        QPainterPath band;
        band.addRect(ring);
        band.addRect(ring.adjusted(2, 2, -2, -2));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(band, kFocus);
        painter.restore();
        return;
    }
    const QRectF inner = name.has("dot") ? dot : rect.adjusted(1, 1, -1, -1);
    roundedBox(painter, inner, radiusFor(inner, 5), body, kBevelDark);
    painter.setPen(QPen(body.lightness() > 128 ? kTextLit : kTextBright, 2));
    if (name.has("h") && !name.has("v"))
        painter.drawLine(QPointF(inner.center().x(), inner.top() + 4), QPointF(inner.center().x(), inner.bottom() - 4));
    else if (name.has("dot"))
        painter.drawEllipse(inner.center(), 2, 2);
    else
        painter.drawLine(QPointF(inner.left() + 3, inner.center().y()), QPointF(inner.right() - 3, inner.center().y()));
    if (face.framed) {
        painter.setPen(QPen(kFocus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radiusFor(rect, 6), radiusFor(rect, 6));
    }
}

// Response curve fills: a soft hump over the width, fading downwards. A dynamics graph's fill is
// drawn under the curve its widget computes, so it carries no curve of its own: a plain fade.
void paintCurveFill(QPainter& painter, const QRectF& rect, const Name& name)
{
    QColor colour(0x33, 0xc6, 0x00);
    if (name.contains("1knob"))
        colour = name.has("off") ? QColor(0xef, 0xdd, 0xe8) : QColor(0xff, 0x00, 0x98);
    else if (name.has("off"))
        colour = QColor(0xcb, 0xe4, 0xc5);
    if (name.contains("gatecomp")) {
        QLinearGradient fade(rect.topLeft(), rect.bottomLeft());
        QColor top = colour;
        top.setAlpha(110);
        QColor bottom = colour;
        bottom.setAlpha(20);
        fade.setColorAt(0, top);
        fade.setColorAt(1, bottom);
        painter.fillRect(rect, fade);
        return;
    }
    QPainterPath curve;
    const qreal mid = rect.top() + rect.height() / 2;
    curve.moveTo(rect.left(), mid);
    curve.cubicTo(QPointF(rect.left() + rect.width() / 3, mid), QPointF(rect.center().x() - rect.width() / 8,
        rect.top() + rect.height() / 5), QPointF(rect.center().x(), rect.top() + rect.height() / 5));
    curve.cubicTo(QPointF(rect.center().x() + rect.width() / 8, rect.top() + rect.height() / 5),
        QPointF(rect.right() - rect.width() / 3, mid), QPointF(rect.right(), mid));
    QPainterPath fill = curve;
    fill.lineTo(rect.right(), mid);
    fill.lineTo(rect.left(), mid);
    fill.closeSubpath();
    QLinearGradient gradient(rect.topLeft(), QPointF(rect.left(), mid));
    QColor top = colour;
    top.setAlpha(150);
    QColor bottom = colour;
    bottom.setAlpha(20);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(fill);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
}

void paintProgress(QPainter& painter, const QRectF& rect, int frame)
{
    const QPointF centre = rect.center();
    const qreal radius = std::min(rect.width(), rect.height()) / 2 - 4;
    const qreal dot = std::max<qreal>(1.5, radius / 5);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        const qreal angle = (i * 30 - 90) * M_PI / 180;
        painter.setBrush(i == (frame - 1) % 12 ? kTextBright : QColor(0x4a, 0x4a, 0x4a));
        painter.drawEllipse(QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)), dot, dot);
    }
}

void paintIcon(QPainter& painter, const QRectF& rect, const Name& name)
{
    const Face face = faceOf(name);
    QColor colour = face.disabled ? kDisabledText : face.state == State::Off && name.has("off") ? kTextOff : kTextBright;
    QColor named;
    if (colourWord(name, named) && !name.has("off"))
        colour = named;
    if (face.handled)
        colour = colour.darker(125);
    paintPictogram(painter, rect, name.lower, colour);
    if (face.framed) {
        painter.setPen(QPen(kFocus, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radiusFor(rect, 6), radiusFor(rect, 6));
    }
}

// 16 alpha steps of one light grey: the runtime recolours the RGB and keeps the alpha.
QImage toIndexed(const QImage& argb)
{
    constexpr int kLevels = 16;
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < kLevels; ++i)
        table << qRgba(0xda, 0xda, 0xda, i * 255 / (kLevels - 1));
    indexed.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* target = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            target[x] = uchar((qAlpha(source[x]) * (kLevels - 1) + 127) / 255);
    }
    return indexed;
}

// Moves a pixel off a missing-image colour by one step of blue.
void avoidSentinels(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = line[x] & 0xffffff;
            for (QRgb sentinel : kSentinels) {
                if (rgb == sentinel && qAlpha(line[x]) != 0)
                    line[x] ^= 1;
            }
        }
    }
}

Name nameOf(const QString& path)
{
    Name name;
    name.base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    name.lower = name.base.toLower();
    name.words = name.lower.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    return name;
}

bool isFrame(const Name& name)
{
    return name.contains("frame") || name.has("cursor")
        || ((name.has("focus") || name.has("focused") || name.has("selected")) && !name.contains("bt")
            && !name.contains("knob") && !name.contains("icon") && !name.contains("cell") && !name.contains("_bar")
            && !name.contains("_bg"));
}

// The tool bar's right end lies under the service keys, which have no face of their own: it names
// them where they lie (recorder, monitor, setup, user; 50 px apart from 11 px left of it), above the
// recorder's state pictures.
// MONITOR sits below the 14-px cue lamp the bar lights over its key.
struct ToolBarKey {
    const char* name;
    const char* text;
    qreal centre;
    qreal top;
};
constexpr ToolBarKey kToolBarKeys[] = { { "recorder", "REC", 14, 2 }, { "monitor", "MONITOR", 64, 15 },
    { "system", "SETUP", 114, 2 }, { "user", "USER", 163, 2 } };

void drawToolBarKeyName(QPainter& painter, const ToolBarKey& key, qreal centre, const QColor& colour, const CaptionFonts& fonts)
{
    drawCaption(painter, QRectF(centre - 24, key.top, 48, 24), QString::fromLatin1(key.text), colour, fonts, 9);
}

void paintToolBarEnd(QPainter& painter, const QRectF& rect, const CaptionFonts& fonts)
{
    painter.fillRect(rect, kGround);
    for (const ToolBarKey& key : kToolBarKeys)
        drawToolBarKeyName(painter, key, key.centre, kTextBright, fonts);
}

// A selected service key: drawn 23 px left of the key, so lit over its right 50 px only.
bool paintToolBarKeyLit(QPainter& painter, const QRectF& rect, const Name& name, const CaptionFonts& fonts)
{
    for (const ToolBarKey& key : kToolBarKeys) {
        if (name.lower != QStringLiteral("toolbar_%1_on").arg(QLatin1String(key.name)))
            continue;
        constexpr qreal kKeyLeft = 23;
        roundedBox(painter, rect.adjusted(kKeyLeft, 0, 0, 0), 4, kTextBright, kBevelDark);
        drawToolBarKeyName(painter, key, kKeyLeft + (rect.width() - kKeyLeft) / 2, kTextLit, fonts);
        return true;
    }
    return false;
}

// A graph's handle: a small disc with its mark in the middle of its picture, so the curve stays in
// view around it; the focus pictures are rings around the disc.
void paintGraphHandle(QPainter& painter, const QRectF& rect, const Name& name, const QString& mark, const CaptionFonts& fonts)
{
    const qreal radius = std::min(rect.width(), rect.height()) * 0.17;
    if (name.has("focus")) {
        painter.setPen(QPen(kFocus, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect.center(), radius + 5, radius + 5);
        return;
    }
    const bool still = name.has("static");
    QColor fill = still ? kDisabledFace : kTextBright;
    if (name.has("handled"))
        fill = fill.darker(125);
    painter.setPen(QPen(kBevelDark, 1));
    painter.setBrush(fill);
    painter.drawEllipse(rect.center(), radius, radius);
    if (still)
        return;
    drawCaption(painter, QRectF(rect.center().x() - radius, rect.center().y() - radius, 2 * radius, 2 * radius), mark,
        kTextLit, fonts, 12);
}

void paintByName(QPainter& painter, const QRectF& rect, const Name& name, const ArtEntry& entry, const CaptionFonts& fonts)
{
    if (paintSymbolArt(painter, rect, entry.path, fonts, [&] { paintFace(painter, rect, name, fonts); }))
        return;
    QColor stripe;
    if (isColourStripe(name) && colourWord(name, stripe))
        return painter.fillRect(rect, stripe);
    if (isColourKey(name) && colourWord(name, stripe))
        return paintFaceBox(painter, rect, stripe, true, faceOf(name).framed);
    if (name.lower == QLatin1String("toolbar_bg"))
        return paintToolBarEnd(painter, rect, fonts);
    if (paintToolBarKeyLit(painter, rect, name, fonts))
        return;
    // The selected scene or meter area of the tool bar: a light veil and rim, so that the scene
    // name and meters drawn with it stay readable.
    if (name.lower == QLatin1String("toolbar_scene_on") || name.lower == QLatin1String("toolbar_meter_on"))
        return roundedBox(painter, rect.adjusted(1, 1, -1, -1), 4, QColor(255, 255, 255, 36), kTextOff);
    // The editor windows' tool bar commands sit on the desktop's light tool bar: dark ink, greyed when disabled.
    if (name.lower.startsWith(QLatin1String("btn_")) && hasFigure(name.lower))
        return paintPictogram(painter, rect, name.lower, faceOf(name).disabled ? kDesktopInkDisabled : kDesktopInk);
    // A close key and a lock column's title: a face with the pictogram.
    if (name.contains("btn_close") || name.contains("title_lock") || isFigureKey(name.lower)) {
        paintFace(painter, rect, name, fonts);
        return paintPictogram(painter, rect, name.lower, faceOf(name).handled ? kTextOff : kTextBright);
    }
    static const QRegularExpression progress(QStringLiteral("progress_circle(\\d+)$"));
    const QRegularExpressionMatch frame = progress.match(name.lower);
    if (frame.hasMatch())
        return paintProgress(painter, rect, frame.captured(1).toInt());
    // A legend printed beside a meter: the text alone, no key face under it.
    if (name.contains("meter_text") && carriesText(entry.path))
        return drawCaption(painter, rect, captionOf(name.base), kTextOff, fonts);
    // The effect rack's on key sticks out under the right edge of its 85-px panel from 7 or 27 px in:
    // its caption sits in the part left in view.
    if (name.lower.startsWith(QLatin1String("fx_bt_fx")))
        return paintFace(painter, rect, name, fonts, QRectF(rect.left(), rect.top(), 56, rect.height()));
    // An EQ band's handle carries the band's name; the dynamics' threshold handle a "T".
    if (name.lower.startsWith(QLatin1String("eq_handle_")))
        return paintGraphHandle(painter, rect, name, name.words.value(2).toUpper(), fonts);
    if (name.lower.startsWith(QLatin1String("gatecomp_handle_")))
        return paintGraphHandle(painter, rect, name, QStringLiteral("T"), fonts);
    // The editor's icon on its windows and message boxes: the product's name on a key face.
    if (entry.path == QLatin1String(":/Editor/Icon/editor_icon")) {
        paintPanel(painter, rect, name, false);
        return drawCaption(painter, rect, QStringLiteral("TZ8"), kTextBright, fonts, 22);
    }
    // The editor's about box: the product's name over the backdrop; the dialog adds the version and copyright.
    if (entry.path == QLatin1String(":/Editor/About/about")) {
        paintPanel(painter, rect, name, false);
        drawCaption(painter, QRectF(24, 10, 300, 120), QStringLiteral("TZ8"), kTextBright, fonts, 56);
        return drawCaption(painter, QRectF(24, 110, 300, 48), QStringLiteral("EDITOR"), kTextOff, fonts, 22);
    }
    // A recall-safe column header: its caption in the upper half, above the column's arrow key.
    if (name.lower.startsWith(QLatin1String("rcs_bg_")) && carriesText(entry.path)) {
        paintPanel(painter, rect, name, false);
        return drawCaption(painter, QRectF(rect.left(), rect.top() + 2, rect.width(), rect.height() / 2), captionOf(name.base),
            kTextBright, fonts, 13);
    }
    // A note printed on its panel: the text alone on the ground, no key face.
    if (name.lower.endsWith(QLatin1String("_text_bg")) && carriesText(entry.path)) {
        paintPanel(painter, rect, name, false);
        return drawCaption(painter, rect, captionOf(name.base), kTextOff, fonts, 13);
    }
    // ... and the arrow key over it keeps to the lower half.
    if (entry.path.startsWith(QLatin1String(":/Setting/RecallSafe/bt_arw")))
        return paintIcon(painter, QRectF(rect.left(), rect.center().y(), rect.width(), rect.height() / 2), name);
    // A key, tab or title is a face with its caption, whatever else its name says.
    if (carriesText(entry.path))
        return paintFace(painter, rect, name, fonts);
    if (name.lower.startsWith(QLatin1String("sld_nominal_")))
        return paintNominalMark(painter, rect);
    // A send strip: the page's title and L/R keys stand over its top band, so its panel starts
    // under that band, at its ON key.
    if (entry.path == QLatin1String(":/Send/send_bg"))
        return paintPanel(painter, rect.adjusted(0, kSendStripBand, 0, 0), name, false);
    if (name.lower == QLatin1String("fx_bar_selected"))
        return paintChosenMark(painter, rect);
    if (name.contains("shade"))
        return paintShade(painter, rect, name);
    if (name.contains("indicator"))
        return paintIndicator(painter, rect, name);
    if (name.contains("scale"))
        return paintScale(painter, rect, entry.path, kTextOff, fonts);
    if ((name.contains("meter") || name.contains("_gr_")) && !name.contains("title") && !name.contains("thresh")
        && !name.contains("bg_meter"))
        return name.contains("meter_value") ? paintChannel(painter, rect, name, entry) : paintMeter(painter, rect, name);
    if ((name.contains("_graph") && !name.contains("bg")) && (name.has("on") || name.has("off") || name.contains("1knob")))
        return paintCurveFill(painter, rect, name);
    if (name.contains("knob") && !name.contains("bt_") && !name.contains("title"))
        return name.contains("scrollbar") ? paintChannel(painter, rect, name, entry) : paintKnob(painter, rect, name);
    if (isFrame(name))
        return paintFrame(painter, rect, name);
    if (name.contains("groove") || name.contains("_bar_") || name.contains("scrollbar")
        || entry.kind == ArtKind::ThreePatchV || (entry.kind == ArtKind::ThreePatchH && !name.contains("cell")))
        return paintChannel(painter, rect, name, entry);
    // A key's icon above the key's own caption: a tall picture that keeps its pictogram in the top half,
    // since the key centres the picture and the caption sits in the lower half.
    if (name.has("bt") && name.has("icon") && rect.height() >= 1.5 * rect.width())
        return paintIcon(painter, QRectF(rect.topLeft(), QSizeF(rect.width(), rect.height() / 2)), name);
    if (name.contains("icon") || name.contains("arw") || name.has("ico") || hasFigure(name.lower))
        return paintIcon(painter, rect, name);
    if (entry.kind == ArtKind::Tiled || name.lower.endsWith(QLatin1String("_bg")) || name.has("bg")
        || name.contains("plate") || name.contains("base"))
        return paintPanel(painter, rect, name, entry.kind == ArtKind::Tiled);
    paintFace(painter, rect, name, fonts);
}

} // namespace

QImage paintArt(const ArtEntry& entry, const CaptionFonts& fonts)
{
    QImage image(entry.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Name name = nameOf(entry.path);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF rect(QPointF(0, 0), QSizeF(entry.size));
        // A name plate's icon keeps to the right: the plate's label runs under the picture's left part.
        const bool onPlate = name.lower.startsWith(QLatin1String("ch_icon_normal_"));
        if (entry.kind == ArtKind::IconIndexed)
            paintPictogram(painter, onPlate ? QRectF(rect.right() - rect.height(), 0, rect.height(), rect.height()) : rect,
                name.lower, kTextBright);
        else
            paintByName(painter, rect, name, entry, fonts);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (entry.kind == ArtKind::IconIndexed)
        return toIndexed(image);
    avoidSentinels(image);
    return image;
}

} // namespace ArtGen

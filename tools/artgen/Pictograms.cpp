/*
 * Turns a picture's name into a line drawing on a caller's painter. paintPictogram fits a centred
 * square into the target, sets its pen, reduces a channel icon's name to its stem and then tries
 * its choices in a fixed order: a few words found in the name, the prefix table, and last a base
 * shape built from a number. Shapes are given in fractions of that square, so one description
 * serves every picture size. The painter is the only state passed between the helpers, and its pen
 * and brush are left changed for the caller. Names are compared case-sensitively with lower-case
 * text, so they have to arrive in lower case.
 */
#include "Pictograms.h"

#include "UnitGeometry.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace ArtGen {

namespace {

// Figures of the keys whose meaning a user must tell at a glance, drawn in the pen set by the caller
// inside `box` (a square of 0.7 of the picture's shorter side).
enum class Figure { None, House, Books, Tag, Info, Sun, Faders, Chain, Lines, Din, Buses, Grid, Sliders, Shield,
    Disk, Clock, Keys, Wave, Network, Muted, Copy, Paste, Restore, Cut, Bin, Back, Forward, NewFolder, ParentFolder,
    SelectAll, Unpack, Compare, Tick, Flat, Pencil, Previous, Next };

// One table row: each name that begins with the prefix gets the figure, so a single row also
// covers longer names with state or size words at the end.
struct NamedFigure {
    const char* prefix;
    Figure figure;
};
// The first matching row wins, so a longer prefix must stand before a shorter one that it begins
// with. "icon_copyfaderlevel" comes before "icon_copy" for this reason; swapped, the fader-level
// key would show the copy sheets.
constexpr NamedFigure kFigures[] = { { "home_bt_icon", Figure::House }, { "home_icon", Figure::House },
    { "library_bt_icon", Figure::Books }, { "library_icon", Figure::Books },
    { "chnames_bt_icon", Figure::Tag }, { "icon_about", Figure::Info }, { "icon_brightness", Figure::Sun },
    { "icon_cfb", Figure::Faders }, { "icon_chlink", Figure::Chain }, { "icon_log", Figure::Lines },
    { "icon_midi", Figure::Din }, { "icon_mixerconfig", Figure::Buses }, { "icon_mute_group", Figure::Muted },
    { "icon_network", Figure::Network }, { "icon_patch", Figure::Grid }, { "icon_preference", Figure::Sliders },
    { "icon_recallsafe", Figure::Shield }, { "icon_saveload", Figure::Disk }, { "icon_time", Figure::Clock },
    { "icon_udkeys", Figure::Keys }, { "icon_wordclock", Figure::Wave }, { "btn_copy", Figure::Copy },
    { "btn_paste", Figure::Paste }, { "btn_pasete", Figure::Paste }, { "btn_datadefault", Figure::Restore },
    { "btn_cut", Figure::Cut }, { "btn_delete", Figure::Bin }, { "btn_back", Figure::Back },
    { "btn_forward", Figure::Forward }, { "btn_makedir", Figure::NewFolder },
    { "btn_parentfolder", Figure::ParentFolder }, { "btn_selectall", Figure::SelectAll },
    { "btn_unzi", Figure::Unpack }, { "icon_copyfaderlevel", Figure::Faders }, { "icon_copy", Figure::Copy },
    { "icon_paste", Figure::Paste }, { "icon_cut", Figure::Cut }, { "icon_default", Figure::Restore },
    { "icon_compare", Figure::Compare }, { "icon_clear", Figure::Bin }, { "icon_setall", Figure::Tick },
    { "icon_allflat", Figure::Flat }, { "icon_allnominal", Figure::Faders }, { "chview_pencil", Figure::Pencil },
    { "chview_rew_bt", Figure::Previous }, { "chview_fwd_bt", Figure::Next }, { "sendfrom_icon", Figure::Buses } };

// Scans the table from the top and returns Figure::None when no row fits. paintPictogram takes
// that as the sign to build a base shape instead.
Figure figureOf(const QString& lower)
{
    for (const NamedFigure& named : kFigures) {
        if (lower.startsWith(QLatin1String(named.prefix)))
            return named.figure;
    }
    return Figure::None;
}

// A rectangle inside the box, with position and size all in fractions of it. In a box 70 wide and
// high, part(box, 0.4, 0.6, 0.2, 0.4) is 14 by 28 and ends on the bottom edge, since 0.6 + 0.4 =
// 1.
QRectF part(const QRectF& box, qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(at(box, x, y), QSizeF(box.width() * w, box.height() * h));
}

// The outline repeats its first point to close itself, because a polyline does not join its ends.
// Its inside, from 0.3 to 0.85 of the height, stays free for the plus or the arrow that the two
// folder figures add.
void drawFolder(QPainter& painter, const QRectF& box)
{
    painter.drawPolyline(polygonIn(box, { { 0, 0.85 }, { 0, 0.15 }, { 0.35, 0.15 }, { 0.45, 0.3 }, { 1, 0.3 },
                                            { 1, 0.85 }, { 0, 0.85 } }));
}

// Each stroke ends `size` behind the tip and 0.7 of `size` to one side. With the tip at (100, 50),
// direction (1, 0) and size 10, the ends are (90, 57) and (90, 43). A direction longer than one
// unit would enlarge the head by the same factor.
void drawArrowHead(QPainter& painter, const QPointF& tip, qreal dx, qreal dy, qreal size)
{
    // A head pointing along (dx, dy), a unit direction.
    painter.drawLine(tip, QPointF(tip.x() - size * (dx + dy * 0.7), tip.y() - size * (dy - dx * 0.7)));
    painter.drawLine(tip, QPointF(tip.x() - size * (dx - dy * 0.7), tip.y() - size * (dy + dx * 0.7)));
}

// Expects a square box, since radii are taken from its width alone, and a painter with the pen set
// and no brush, so that closed shapes stay hollow. Cases that fill something take the pen's colour
// as brush and remove it again before they return.
void drawFigure(QPainter& painter, const QRectF& box, Figure figure)
{
    const qreal side = box.width();
    // There is no default branch: a figure added to the enum and the table but not here would draw
    // nothing, and paintPictogram would not fall back to a base shape, because the table did give
    // it a figure.
    switch (figure) {
    case Figure::None:
        return;
    case Figure::House:
        painter.drawPolyline(polygonIn(box, { { 0, 0.45 }, { 0.5, 0 }, { 1, 0.45 } }));
        // The walls start at 0.35, just under the roof line, which passes 0.15 across at a height
        // of 0.315. The two outlines therefore meet without the walls poking through the roof.
        painter.drawPolyline(polygonIn(box, { { 0.15, 0.35 }, { 0.15, 1 }, { 0.85, 1 }, { 0.85, 0.35 } }));
        painter.drawRect(part(box, 0.4, 0.6, 0.2, 0.4));
        return;
    case Figure::Books:
        painter.drawRect(part(box, 0, 0.1, 0.22, 0.9));
        painter.drawRect(part(box, 0.3, 0.1, 0.22, 0.9));
        painter.drawPolygon(polygonIn(box, { { 0.6, 0.15 }, { 0.8, 0.08 }, { 1, 0.95 }, { 0.8, 1 } }));
        return;
    case Figure::Tag:
        painter.drawPolygon(polygonIn(box, { { 0, 0.2 }, { 0.7, 0.2 }, { 1, 0.5 }, { 0.7, 0.8 }, { 0, 0.8 } }));
        painter.drawEllipse(at(box, 0.72, 0.5), side * 0.06, side * 0.06);
        painter.drawLine(at(box, 0.12, 0.42), at(box, 0.5, 0.42));
        painter.drawLine(at(box, 0.12, 0.6), at(box, 0.4, 0.6));
        return;
    case Figure::Info:
        painter.drawEllipse(box);
        painter.drawLine(at(box, 0.5, 0.45), at(box, 0.5, 0.78));
        // A single point shows as a round dot as wide as the stroke, because paintPictogram's pen
        // has round caps.
        painter.drawPoint(at(box, 0.5, 0.26));
        return;
    case Figure::Sun:
        painter.drawEllipse(box.center(), side * 0.2, side * 0.2);
        for (int i = 0; i < 8; ++i) {
            const qreal angle = i * M_PI / 4;
            const QPointF direction(std::cos(angle), std::sin(angle));
            // Eight rays, 45 degrees apart, run from 0.32 to 0.5 of the side. The gap to the disc,
            // whose radius is 0.2, keeps them apart from it.
            painter.drawLine(box.center() + direction * side * 0.32, box.center() + direction * side * 0.5);
        }
        return;
    case Figure::Faders:
    case Figure::Sliders: {
        const qreal knobs[] = { 0.3, 0.7, 0.45 };
        for (int i = 0; i < 3; ++i) {
            // The three tracks lie at 0.15, 0.5 and 0.85. The same value serves as x for upright
            // faders and as y for lying sliders, while knobs[i] places the knob along the track.
            const qreal x = 0.15 + 0.35 * i;
            if (figure == Figure::Faders) {
                painter.drawLine(at(box, x, 0), at(box, x, 1));
                // Half the knob's size is subtracted to centre it on its track: the first one
                // spans 0.05 to 0.25 across and 0.23 to 0.37 down.
                painter.drawRect(part(box, x - 0.1, knobs[i] - 0.07, 0.2, 0.14));
            } else {
                // Horizontal sliders: the preferences.
                painter.drawLine(at(box, 0, x), at(box, 1, x));
                painter.drawEllipse(at(box, knobs[i], x), side * 0.08, side * 0.08);
            }
        }
        return;
    }
    case Figure::Chain:
        // The two links overlap between 0.4 and 0.6 of the width, which makes them read as joined.
        painter.drawRoundedRect(part(box, 0, 0.3, 0.6, 0.4), side * 0.14, side * 0.14);
        painter.drawRoundedRect(part(box, 0.4, 0.3, 0.6, 0.4), side * 0.14, side * 0.14);
        return;
    case Figure::Lines:
        painter.drawRect(part(box, 0.1, 0, 0.8, 1));
        for (qreal y : { 0.25, 0.45, 0.65 })
            painter.drawLine(at(box, 0.25, y), at(box, 0.75, y));
        return;
    case Figure::Din:
        painter.drawEllipse(box);
        for (int i = 0; i < 5; ++i) {
            // The angles run from 180 to 360 degrees. As y grows downwards on the painter, these
            // five points lie on the upper half: left at 180, top at 270, right at 360.
            const qreal angle = (180 + i * 45) * M_PI / 180;
            painter.drawPoint(box.center() + QPointF(std::cos(angle), std::sin(angle)) * side * 0.3);
        }
        painter.drawLine(at(box, 0.45, 0.9), at(box, 0.55, 0.9));
        return;
    case Figure::Buses:
        // Channels summed onto buses.
        for (qreal y : { 0.15, 0.5, 0.85 })
            painter.drawLine(at(box, 0, y), at(box, 0.45, y));
        painter.drawLine(at(box, 0.45, 0.15), at(box, 0.45, 0.85));
        painter.drawLine(at(box, 0.45, 0.5), at(box, 1, 0.5));
        drawArrowHead(painter, at(box, 1, 0.5), 1, 0, side * 0.15);
        return;
    case Figure::Grid:
        painter.drawRect(box);
        for (qreal t : { 1.0 / 3, 2.0 / 3 }) {
            painter.drawLine(at(box, t, 0), at(box, t, 1));
            painter.drawLine(at(box, 0, t), at(box, 1, t));
        }
        // The dots sit in the centres of the cells, at 1/6, 1/2 and 5/6, one to each row and each
        // column. They need a filled brush, which must be removed afterwards or later closed
        // shapes would be filled too.
        painter.setBrush(painter.pen().color());
        painter.drawEllipse(at(box, 1.0 / 6, 1.0 / 6), side * 0.07, side * 0.07);
        painter.drawEllipse(at(box, 0.5, 5.0 / 6), side * 0.07, side * 0.07);
        painter.drawEllipse(at(box, 5.0 / 6, 0.5), side * 0.07, side * 0.07);
        painter.setBrush(Qt::NoBrush);
        return;
    case Figure::Muted:
        painter.drawPolygon(polygonIn(box, { { 0, 0.35 }, { 0.2, 0.35 }, { 0.5, 0.1 }, { 0.5, 0.9 }, { 0.2, 0.65 },
                                             { 0, 0.65 } }));
        painter.drawLine(at(box, 0.65, 0.35), at(box, 0.95, 0.65));
        painter.drawLine(at(box, 0.95, 0.35), at(box, 0.65, 0.65));
        return;
    case Figure::Shield:
        painter.drawPolygon(polygonIn(box, { { 0.1, 0.1 }, { 0.5, 0 }, { 0.9, 0.1 }, { 0.85, 0.6 }, { 0.5, 1 },
                                             { 0.15, 0.6 } }));
        painter.drawPolyline(polygonIn(box, { { 0.3, 0.5 }, { 0.45, 0.65 }, { 0.72, 0.35 } }));
        return;
    case Figure::Disk:
        painter.drawPolygon(polygonIn(box, { { 0, 0 }, { 0.8, 0 }, { 1, 0.2 }, { 1, 1 }, { 0, 1 } }));
        painter.drawRect(part(box, 0.25, 0, 0.45, 0.3));
        painter.drawRect(part(box, 0.2, 0.55, 0.6, 0.45));
        return;
    case Figure::Clock:
        painter.drawEllipse(box);
        painter.drawLine(box.center(), at(box, 0.5, 0.18));
        painter.drawLine(box.center(), at(box, 0.73, 0.62));
        return;
    case Figure::Keys:
        // Two by two keys of 0.45 with a gap of 0.1 between them: the second starts at 0.55 and
        // ends at 1.
        for (qreal x : { 0.0, 0.55 }) {
            for (qreal y : { 0.0, 0.55 })
                painter.drawRoundedRect(part(box, x, y, 0.45, 0.45), side * 0.06, side * 0.06);
        }
        return;
    case Figure::Wave:
        // Both pulses and the pause between them are 0.25 wide, with the edges at 0.15, 0.4, 0.65
        // and 0.9, so the wave looks even.
        painter.drawPolyline(polygonIn(box, { { 0, 0.8 }, { 0.15, 0.8 }, { 0.15, 0.2 }, { 0.4, 0.2 }, { 0.4, 0.8 },
                                               { 0.65, 0.8 }, { 0.65, 0.2 }, { 0.9, 0.2 }, { 0.9, 0.8 }, { 1, 0.8 } }));
        return;
    case Figure::Network:
        painter.drawLine(at(box, 0.5, 0.2), at(box, 0.5, 0.5));
        painter.drawPolyline(polygonIn(box, { { 0.15, 0.75 }, { 0.15, 0.5 }, { 0.85, 0.5 }, { 0.85, 0.75 } }));
        painter.drawRect(part(box, 0.35, 0, 0.3, 0.2));
        painter.drawRect(part(box, 0, 0.75, 0.3, 0.25));
        painter.drawRect(part(box, 0.7, 0.75, 0.3, 0.25));
        return;
    case Figure::Copy:
        painter.drawRect(part(box, 0, 0, 0.6, 0.7));
        painter.drawRect(part(box, 0.4, 0.3, 0.6, 0.7));
        return;
    case Figure::Paste:
        painter.drawRect(part(box, 0.05, 0.1, 0.7, 0.9));
        painter.drawRect(part(box, 0.25, 0, 0.3, 0.2));
        painter.drawRect(part(box, 0.45, 0.45, 0.55, 0.55));
        return;
    case Figure::Restore:
        // Arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
        // The arc starts at 100 degrees and spans 300, which leaves a gap from 40 to 100 at the
        // upper right. Its start lies at about (0.41, 0.01), where the arrow head is set.
        painter.drawArc(box, 100 * 16, 300 * 16);
        drawArrowHead(painter, at(box, 0.4, 0.01), -1, 0, side * 0.2);
        return;
    case Figure::Cut:
        painter.drawEllipse(at(box, 0.22, 0.8), side * 0.18, side * 0.18);
        painter.drawEllipse(at(box, 0.78, 0.8), side * 0.18, side * 0.18);
        painter.drawLine(at(box, 0.32, 0.65), at(box, 0.8, 0));
        painter.drawLine(at(box, 0.68, 0.65), at(box, 0.2, 0));
        return;
    case Figure::Bin:
        painter.drawLine(at(box, 0, 0.15), at(box, 1, 0.15));
        painter.drawRect(part(box, 0.35, 0, 0.3, 0.15));
        painter.drawPolygon(polygonIn(box, { { 0.12, 0.15 }, { 0.88, 0.15 }, { 0.8, 1 }, { 0.2, 1 } }));
        return;
    case Figure::Back:
    case Figure::Forward: {
        const bool back = figure == Figure::Back;
        painter.drawLine(at(box, 0, 0.5), at(box, 1, 0.5));
        drawArrowHead(painter, at(box, back ? 0 : 1, 0.5), back ? -1 : 1, 0, side * 0.4);
        return;
    }
    case Figure::NewFolder:
        drawFolder(painter, box);
        painter.drawLine(at(box, 0.5, 0.42), at(box, 0.5, 0.75));
        painter.drawLine(at(box, 0.33, 0.58), at(box, 0.67, 0.58));
        return;
    case Figure::ParentFolder:
        drawFolder(painter, box);
        painter.drawLine(at(box, 0.5, 0.75), at(box, 0.5, 0.42));
        drawArrowHead(painter, at(box, 0.5, 0.42), 0, -1, side * 0.15);
        return;
    case Figure::SelectAll:
        // A marquee around the rows it takes in.
        for (qreal y : { 0.3, 0.5, 0.7 })
            painter.drawLine(at(box, 0.28, y), at(box, 0.72, y));
        // The dotted pen is set after the rows so that these stay solid. It is not put back;
        // paintPictogram sets a new pen on each call.
        painter.setPen(QPen(painter.pen().color(), painter.pen().widthF(), Qt::DotLine));
        painter.drawRect(box);
        return;
    case Figure::Compare:
        painter.drawRect(part(box, 0, 0.1, 1, 0.8));
        painter.drawLine(at(box, 0.5, 0), at(box, 0.5, 1));
        painter.drawLine(at(box, 0.15, 0.5), at(box, 0.35, 0.5));
        painter.drawLine(at(box, 0.65, 0.5), at(box, 0.85, 0.5));
        // This upright stroke turns the right half's dash into a plus, while the left half keeps a
        // minus.
        painter.drawLine(at(box, 0.75, 0.4), at(box, 0.75, 0.6));
        return;
    case Figure::Tick:
        painter.drawRect(box);
        painter.drawPolyline(polygonIn(box, { { 0.2, 0.5 }, { 0.42, 0.72 }, { 0.8, 0.28 } }));
        return;
    case Figure::Flat:
        painter.drawLine(at(box, 0, 0.5), at(box, 1, 0.5));
        for (qreal x : { 0.2, 0.5, 0.8 })
            painter.drawEllipse(at(box, x, 0.5), side * 0.07, side * 0.07);
        return;
    case Figure::Pencil:
        painter.drawPolygon(polygonIn(box, { { 0.05, 0.95 }, { 0.1, 0.7 }, { 0.7, 0.1 }, { 0.9, 0.3 }, { 0.3, 0.9 } }));
        painter.drawLine(at(box, 0.6, 0.2), at(box, 0.8, 0.4));
        return;
    case Figure::Previous:
    case Figure::Next: {
        const bool previous = figure == Figure::Previous;
        painter.setBrush(painter.pen().color());
        // Both directions share one triangle: swapping 0.25 and 0.75 mirrors it, with the point to
        // the left for Previous and to the right for Next.
        painter.drawPolygon(polygonIn(box, { { previous ? 0.75 : 0.25, 0.15 }, { previous ? 0.25 : 0.75, 0.5 },
                                             { previous ? 0.75 : 0.25, 0.85 } }));
        painter.setBrush(Qt::NoBrush);
        return;
    }
    case Figure::Unpack:
        painter.drawRect(part(box, 0.1, 0.3, 0.8, 0.7));
        painter.drawLine(at(box, 0.5, 0), at(box, 0.5, 0.65));
        drawArrowHead(painter, at(box, 0.5, 0.65), 0, 1, side * 0.2);
        return;
    }
}

// The channel icons by the stem their pictures end in. Each draws a figure of its own, the same
// in every set of pictures (strip plate, tile, list, popup), so a chosen icon looks alike on all.
constexpr const char* kChannelIconStems[] = { "kick", "snare", "hihat", "tomtom", "floortom", "cymbal", "drumkit",
    "perc", "mallets", "abass", "ebass", "bassamp", "aguitar", "eguitar", "guitaramp", "trumpet", "trombone",
    "saxophone", "flute", "strings", "piano", "organ", "keyboard", "male", "female", "choir", "dynamic", "condenser",
    "inst", "wireless", "headset", "speech", "directbox", "foh", "speaker", "subwoofer", "wedge", "inear", "monitor",
    "effect", "processor", "media1", "media2", "media3", "video", "mixer", "pc", "audience", "arrowl", "arrowr",
    "exclamation", "smile", "money", "star1", "star2", "blank" };
// A set missing here would keep its prefix in the key, so its pictures would be hashed by their
// whole name and no longer look like the same icon in the other sets.
constexpr const char* kChannelIconSets[]
    = { "ch_icon_large_", "ch_icon_normal_", "ch_icon_small_", "chstrip_chicon_", "sendsonfader_chicon_" };

// The icon's stem for a channel icon's picture (without a key's "_on"/"_off"), else the name.
QString pictogramKey(const QString& lower)
{
    for (const char* set : kChannelIconSets) {
        if (!lower.startsWith(QLatin1String(set)))
            continue;
        // For "ch_icon_small_snare_off" the 14 characters of the set are cut, then "_off", which
        // leaves "snare". Without the second cut the on and off pictures of one key would get
        // different figures.
        QString stem = lower.mid(int(qstrlen(set)));
        if (stem.endsWith(QLatin1String("_on")))
            stem.chop(3);
        else if (stem.endsWith(QLatin1String("_off")))
            stem.chop(4);
        return stem;
    }
    return lower;
}

// A number that picks the base shape and its details: the channel icon's place in the list, so
// no two icons look alike; for other names a hash of the name, so that neighbours differ.
uint variantOf(const QString& key)
{
    // The index decides the look, so inserting or reordering stems changes the pictures of all the
    // icons that move. paintPictogram can tell 60 variants apart, 0 to 59; a stem placed after
    // these would repeat an earlier look.
    for (uint i = 0; i < sizeof kChannelIconStems / sizeof kChannelIconStems[0]; ++i) {
        if (key == QLatin1String(kChannelIconStems[i]))
            return i;
    }
    // Different names can still end in the same look, as the hash is reduced to those 60 variants.
    return qHash(key);
}

// Pictograms: a simple figure chosen by the name, in light grey on transparent.
} // namespace

// Keys drawn as a face with their figure on it.
bool isFigureKey(const QString& lower)
{
    // Each of these prefixes also stands in kFigures, so such a key never reaches the base shapes,
    // whose cut strokes would erase the face beneath the figure.
    return lower.startsWith(QLatin1String("chview_pencil")) || lower.startsWith(QLatin1String("chview_rew_bt"))
        || lower.startsWith(QLatin1String("chview_fwd_bt"));
}

// Answers from the prefix table alone: a name that only gets a lock, a star or a base shape gives
// false, though paintPictogram draws something for it.
bool hasFigure(const QString& lower)
{
    return figureOf(lower) != Figure::None;
}

// The order of the tests matters, as the first match draws and returns. Table figures come after
// the tests for single words, so a new table name containing "arrow", "lock", "close" or "star"
// would never show its figure.
void paintPictogram(QPainter& painter, const QRectF& rect, const QString& lower, const QColor& colour)
{
    // The box is a centred square of 0.7 of the shorter side: a 60 by 40 target gives a box of 28
    // starting at (16, 6). Wide or tall pictures therefore don't distort the figure.
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side * 0.35, rect.center().y() - side * 0.35, side * 0.7, side * 0.7);
    // The stroke grows with the picture, 3.3 for a side of 40, but below a side of 18 it stays at
    // 1.5 so that small icons remain visible.
    painter.setPen(QPen(colour, std::max<qreal>(1.5, side / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QString n = pictogramKey(lower);
    if (n.endsWith(QLatin1String("arrowl")) || n.endsWith(QLatin1String("arrowr")) || n.contains(QLatin1String("arw"))
        || n.contains(QLatin1String("arrow"))) {
        // Each arrow not recognised as left points right. Swapping tip and tail is all that
        // differs, and the strokes of the head end halfway between the tip and the centre.
        const bool left = n.endsWith(QLatin1String("arrowl")) || n.contains(QLatin1String("left"));
        const qreal tip = left ? box.left() : box.right();
        const qreal tail = left ? box.right() : box.left();
        painter.drawLine(QPointF(tail, box.center().y()), QPointF(tip, box.center().y()));
        painter.drawLine(QPointF(tip, box.center().y()), QPointF((tip + box.center().x()) / 2, box.top()));
        painter.drawLine(QPointF(tip, box.center().y()), QPointF((tip + box.center().x()) / 2, box.bottom()));
        return;
    }
    if (n.endsWith(QLatin1String("blank")))
        return;
    // "clock" contains "lock", so it is excluded here; otherwise "icon_wordclock" would get a
    // padlock instead of its wave.
    if (n.contains(QLatin1String("lock")) && !n.contains(QLatin1String("clock"))) {
        const QRectF body(box.left(), box.center().y() - side * 0.05, box.width(), box.height() * 0.55);
        painter.drawRoundedRect(body, side / 16, side / 16);
        const QRectF shackle(box.left() + box.width() * 0.22, box.top(), box.width() * 0.56, box.height() * 0.6);
        // Only the upper half of the ellipse is drawn, from 0 to 180 degrees. The two lines then
        // lead from its middle height down to the body: with a side of 100 and the centre at 50,
        // from 36 to 45.
        painter.drawArc(shackle, 0, 180 * 16);
        painter.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
        painter.drawLine(QPointF(shackle.right(), shackle.center().y()), QPointF(shackle.right(), body.top()));
        return;
    }
    if (n.contains(QLatin1String("close"))) {
        const QRectF cross = box.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        return;
    }
    if (n.contains(QLatin1String("star"))) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners at steps of 36 degrees, starting at the top, alternate between the full
            // radius and 0.4 of it. A box of 70 gives radii of 35 and 14.
            const qreal r = (i % 2 ? 0.4 : 1.0) * box.width() / 2;
            const qreal angle = (i * 36 - 90) * M_PI / 180;
            star << QPointF(box.center().x() + r * std::cos(angle), box.center().y() + r * std::sin(angle));
        }
        painter.drawPolygon(star);
        // The small circle is the only thing that tells the second star from the first.
        if (n.endsWith(QLatin1Char('2')))
            painter.drawEllipse(box.center(), side * 0.08, side * 0.08);
        return;
    }
    if (n.endsWith(QLatin1String("exclamation"))) {
        // The stroke stops 0.2 of the side above the bottom, which leaves a clear gap to the dot
        // even with the round caps.
        painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom() - side * 0.2));
        painter.drawPoint(QPointF(box.center().x(), box.bottom()));
        return;
    }
    const Figure figure = figureOf(n);
    if (figure != Figure::None)
        return drawFigure(painter, box, figure);
    // Other figures: a base shape, hollow or solid, with one to three strokes across its middle,
    // upright or lying (cut out of a solid shape).
    const uint variant = variantOf(n);
    // The variant is read like a number with mixed digits: shape from the remainder by 5, then
    // solid or hollow, one to three strokes, upright or lying, 5 * 2 * 3 * 2 = 60 looks. Stem 29,
    // "wireless", gives a solid hexagon with three upright strokes; stem 31, "speech", a hollow
    // rounded square with one lying stroke.
    const bool solid = (variant / 5) % 2 == 1;
    painter.setBrush(solid ? QBrush(colour) : QBrush(Qt::NoBrush));
    switch (variant % 5) {
    case 0:
        painter.drawEllipse(box);
        break;
    case 1:
        painter.drawRoundedRect(box, side / 10, side / 10);
        break;
    case 2:
        painter.drawPolygon(QPolygonF({ QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft() }));
        break;
    case 3:
        painter.drawPolygon(QPolygonF({ QPointF(box.center().x(), box.top()), QPointF(box.right(), box.center().y()),
            QPointF(box.center().x(), box.bottom()), QPointF(box.left(), box.center().y()) }));
        break;
    default:
        painter.drawPolygon(polygonIn(box, { { 0.25, 0.05 }, { 0.75, 0.05 }, { 1, 0.5 }, { 0.75, 0.95 },
                                               { 0.25, 0.95 }, { 0, 0.5 } }));
        break;
    }
    painter.setBrush(Qt::NoBrush);
    // Clearing makes the strokes transparent; drawn in the shape's own colour they would be
    // invisible. It also removes whatever was painted below them, and the target needs an alpha
    // channel for it.
    if (solid)
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
    const int lines = 1 + int((variant / 10) % 3);
    const bool lying = (variant / 30) % 2 == 1;
    for (int i = 1; i <= lines; ++i) {
        // Spaces the strokes evenly with equal margins: one lies at 0.5, three at 0.25, 0.5 and
        // 0.75.
        const qreal along = qreal(i) / (lines + 1);
        if (lying)
            painter.drawLine(at(box, 0.3, along), at(box, 0.7, along));
        else
            painter.drawLine(at(box, along, 0.3), at(box, along, 0.7));
    }
    // Must be reset, or whatever is painted next with this painter would erase instead of draw.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace ArtGen

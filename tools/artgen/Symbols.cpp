/*
 * Paints plain symbols, words and lamps for pictures recognised by resource path. paintSymbolArt
 * looks the path up in a constant table, derives an ink from the state words in the file name,
 * lets the caller draw a key face first where the entry asks for one, and hands entry and ink to
 * drawSymbol. That draws the small shapes itself and passes the larger ones to helpers. The
 * painter is the only state they share: drawLongArrow and drawPadlock draw with the pen drawSymbol
 * has set, while the other helpers set their own. A path without an entry leaves the painter
 * untouched.
 */
#include "Symbols.h"

#include "ArtPainter.h"
#include "UnitGeometry.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <algorithm>

namespace ArtGen {

namespace {

// drawSymbol has a case for each value and no default, so a new value draws nothing until it gets
// a case there. Some pairs share a shape: Stop and Square differ only in how inkOf treats a colour
// of 0, and Repeat and Refresh draw the same picture.
enum class Symbol { ArrowLeft, ArrowRight, ArrowUp, ArrowDown, PullDown, Radio, Pencil, Padlock, Play, Pause, Stop,
    Record, Next, Previous, Repeat, Plus, Minus, Cross, Dot, Fader, Document, Open, Save, Refresh, Square, Bars,
    Tablet, Bubble, Exclamation, Word, Lamp, KeyPanel, Jump, Piano, Bracket };

// One row of the table. The text is read only for Word, Lamp and Bars and may be null elsewhere;
// for Bars it must be a number, since it is parsed as one. A colour needs no alpha byte, because
// QColor built from a QRgb ignores it and comes out opaque.
struct Listed {
    const char* path; // the name without its state words
    Symbol symbol;
    bool onKey;       // drawn over the key face
    QRgb colour;      // 0: the ink of the face's state
    const char* text; // a word, or the count of a rating
};

// First match wins: longer names before the names they start with.
constexpr Listed kListed[] = {
    // Connect popup, "Data Sync": the console's data to the PC (the console stands left) and back.
    { ":/Editor/SelectMixer/selectpz_radio_right", Symbol::ArrowRight, true, 0, nullptr },
    { ":/Editor/SelectMixer/selectpz_radio_left", Symbol::ArrowLeft, true, 0, nullptr },
    // Key-in source and its option: pull-down keys.
    { ":/SelChView/GateComp/KeyIn_Opt_Btn", Symbol::PullDown, true, 0, nullptr },
    { ":/SelChView/GateComp/KeyIn_Btn", Symbol::PullDown, true, 0, nullptr },
    { ":/Editor/Common/bt_radio", Symbol::Radio, false, 0, nullptr },
    // The key that jumps to the page of what it stands beside (a plate, "R Safe", an effect's type).
    { ":/Common/Button/bt_jump_off", Symbol::Jump, true, 0, nullptr },
    { ":/Common/TextBox/textbox_bt_clear", Symbol::Cross, false, 0, nullptr },
    // Tool bar: the scene's edit and protect marks, the recorder's medium and transport, the lamps.
    { ":/ToolBar/toolbar_scene_edit", Symbol::Pencil, false, 0, nullptr },
    { ":/ToolBar/toolbar_scene_lock", Symbol::Padlock, false, 0, nullptr },
    { ":/ToolBar/toolbar_recorder_play", Symbol::Play, false, 0x33c600, nullptr },
    { ":/ToolBar/toolbar_recorder_rec", Symbol::Record, false, 0xf02020, nullptr },
    { ":/ToolBar/toolbar_recorder_usb", Symbol::Word, false, 0, "USB" },
    { ":/ToolBar/toolbar_recorder_ipad", Symbol::Tablet, false, 0, nullptr },
    { ":/ToolBar/toolbar_msg_blue", Symbol::Bubble, false, 0x2f6bff, nullptr },
    { ":/ToolBar/toolBar_indic_access", Symbol::Lamp, false, 0x33c600, "ACCESS" },
    { ":/ToolBar/toolBar_indic_oscillator", Symbol::Lamp, false, 0xe8d01a, "OSC" },
    { ":/ToolBar/toolBar_indic_daw", Symbol::Lamp, false, 0x009aff, "DAW" },
    { ":/ToolBar/toolBar_indic_cue", Symbol::Lamp, false, 0xff7500, "CUE" },
    // The graphic EQ's count of bands still free to move: its caption beside the number.
    { ":/GEQ/GEQ_bg_availablebands", Symbol::Word, false, 0, "AVAILABLE\nBANDS" },
    { ":/SelChView/GEQ/GEQ_bg_availablebands", Symbol::Word, false, 0, "AVAILABLE\nBANDS" },
    // The user-defined key panel: the function's name is printed dark on a light field.
    { ":/Setting/UserDefined/ud_keys_title_bg", Symbol::KeyPanel, false, 0, nullptr },
    // A channel-link group: a fader in the group's colour.
    { ":/Setting/ChLink/fdr_icon", Symbol::Fader, false, 0, nullptr },
    // Lists: sort order, protect marks, ratings, the dragged file.
    { ":/Service/Scene/scn_title_sort_up", Symbol::ArrowUp, false, 0, nullptr },
    { ":/Service/Scene/scn_title_sort_down", Symbol::ArrowDown, false, 0, nullptr },
    { ":/Service/Scene/scn_lock", Symbol::Padlock, false, 0, nullptr },
    { ":/Service/Scene/scn_lastscene", Symbol::Play, false, 0, nullptr },
    { ":/Service/Library/lib_ind_conflict", Symbol::Lamp, false, 0xff6619, "CONFLICT" },
    { ":/Service/Library/lib_rate_none", Symbol::Bars, false, 0, "0" },
    { ":/Service/Library/lib_rate_low", Symbol::Bars, false, 0, "1" },
    { ":/Service/Library/lib_rate_mid", Symbol::Bars, false, 0, "2" },
    { ":/Service/Library/lib_rate_high", Symbol::Bars, false, 0, "3" },
    { ":/Editor/LibSceneManager/lib_rate_none_editor", Symbol::Bars, false, 0, "0" },
    { ":/Editor/LibSceneManager/lib_rate_low_editor", Symbol::Bars, false, 0, "1" },
    { ":/Editor/LibSceneManager/lib_rate_mid_editor", Symbol::Bars, false, 0, "2" },
    { ":/Editor/LibSceneManager/lib_rate_high_editor", Symbol::Bars, false, 0, "3" },
    { ":/Editor/LibSceneManager/scn_lock_editor", Symbol::Padlock, false, 0x303030, nullptr },
    { ":/Editor/Drag/drag_file_pzp", Symbol::Document, false, 0x303030, nullptr },
    { ":/Service/Scene/scn_list_fade", Symbol::Lamp, false, 0x009aff, "FADE" },
    // The automixer's mark on its thumbnail and page; greyed while the automixer is off.
    { ":/ModuleThumb/AutoMixer/automixer_vordalogo", Symbol::Word, false, 0, "AUTOMIX" },
    { ":/Service/AutoMixer/automixer_vordalogo", Symbol::Word, false, 0, "AUTOMIX" },
    // The EQ graph's foot in piano mode: a keyboard along the frequency axis.
    { ":/EQ/EQ_foot_piano", Symbol::Piano, false, 0, nullptr },
    { ":/SelChView/EQ/EQ_foot_piano", Symbol::Piano, false, 0, nullptr },
    // The channel-names list's mark joining the two rows of a linked pair.
    { ":/Editor/ChNames/link_on", Symbol::Bracket, false, 0x303030, nullptr },
    // A port's state on the input thumbnail and the input page.
    { ":/SelChView/Input/ipt_ind_error_b", Symbol::Exclamation, false, 0xf02020, nullptr },
    { ":/SelChView/Input/ipt_ind_virtual_b", Symbol::Lamp, false, 0xd8b600, "VIRTUAL" },
    { ":/ModuleThumb/Input/input_ind_error", Symbol::Exclamation, false, 0xf02020, nullptr },
    { ":/ModuleThumb/Input/input_ind_warning", Symbol::Exclamation, false, 0xe8d01a, nullptr },
    // The recorder test window's transport and list keys.
    { ":/TestRecPlay/Play", Symbol::Play, false, 0x303030, nullptr },
    { ":/TestRecPlay/Pause", Symbol::Pause, false, 0x303030, nullptr },
    { ":/TestRecPlay/Stop", Symbol::Stop, false, 0x303030, nullptr },
    { ":/TestRecPlay/Record", Symbol::Record, false, 0xe00000, nullptr },
    { ":/TestRecPlay/Next", Symbol::Next, false, 0x303030, nullptr },
    { ":/TestRecPlay/Previous", Symbol::Previous, false, 0x303030, nullptr },
    { ":/TestRecPlay/Repeat", Symbol::Repeat, false, 0x303030, nullptr },
    { ":/TestRecPlay/Up_Arrow", Symbol::ArrowUp, false, 0x303030, nullptr },
    { ":/TestRecPlay/Down_Arrow", Symbol::ArrowDown, false, 0x303030, nullptr },
    { ":/TestRecPlay/Add_Contents", Symbol::Plus, false, 0x303030, nullptr },
    { ":/TestRecPlay/Remove_Contents", Symbol::Minus, false, 0x303030, nullptr },
    { ":/TestRecPlay/Clear_List", Symbol::Cross, false, 0x303030, nullptr },
    { ":/TestRecPlay/Mark_Error_Log", Symbol::Dot, false, 0xe8a000, nullptr },
    { ":/TestRecPlay/Mark_Exec_Error", Symbol::Dot, false, 0xe00000, nullptr },
    { ":/TestRecPlay/Mark", Symbol::Dot, false, 0x21aa73, nullptr },
    // The memory explorer's tool keys.
    { ":/MMSExplorer/Load_Data", Symbol::Open, false, 0x303030, nullptr },
    { ":/MMSExplorer/Open_List", Symbol::Open, false, 0x303030, nullptr },
    { ":/MMSExplorer/Save_Data", Symbol::Save, false, 0x303030, nullptr },
    { ":/MMSExplorer/Save_List", Symbol::Save, false, 0x303030, nullptr },
    { ":/MMSExplorer/Refresh", Symbol::Refresh, false, 0x303030, nullptr },
    { ":/MMSExplorer/Set_Black", Symbol::Square, false, 0x000000, nullptr },
    { ":/MMSExplorer/Snapshot_INC", Symbol::Plus, false, 0x303030, nullptr },
    { ":/MMSExplorer/Snapshot_DEC", Symbol::Minus, false, 0x303030, nullptr },
    { ":/MMSExplorer/Snapshot_Recall", Symbol::Open, false, 0x303030, nullptr },
    { ":/MMSExplorer/Snapshot_Store", Symbol::Save, false, 0x303030, nullptr },
    { ":/MMSExplorer/Sort_Ascend", Symbol::ArrowUp, false, 0x303030, nullptr },
    { ":/MMSExplorer/Sort_Descend", Symbol::ArrowDown, false, 0x303030, nullptr },
    { ":/MMSExplorer/To_Hex", Symbol::Word, false, 0x303030, "HEX" },
};

// Finds the table row for a path, or null when there is none. The pointer leads into the constant
// table, so it stays valid and nobody has to free it.
const Listed* listedOf(const QString& path)
{
    // The order of rows matters here: ":/TestRecPlay/Mark_Error_Log" also fits the row
    // ":/TestRecPlay/Mark", and would get that row's green dot if the short name came first.
    for (const Listed& listed : kListed) {
        const QLatin1String name(listed.path);
        // A name matches whole or when an underscore follows it, so "toolbar_scene_edit_on" fits
        // "toolbar_scene_edit" but "toolbar_scene_editor" does not. Testing equality first keeps
        // the index in range: a path that starts with the name and differs from it is at least one
        // character longer.
        if (path == name || (path.startsWith(name) && path.at(name.size()) == QLatin1Char('_')))
            return &listed;
    }
    return nullptr;
}

// What inkOf reads from a path. Besides the colour it keeps the lit flag, which Radio needs to
// choose its ring and centre, and the full path, from which groupColour cuts the group's word.
struct Ink {
    QColor colour;
    bool lit = false;
    QString name; // the whole path, state words included
};

// The ink of a symbol in the state its name ends with.
Ink inkOf(const QString& path, const Listed& listed)
{
    // Only the file name is split, so a folder name cannot pass for a state. The words are
    // compared whole and in lower case: "fdr_icon" gives "fdr" and "icon", and the "on" inside
    // "icon" does not light it.
    const QStringList words = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLower().split(QLatin1Char('_'));
    Ink ink;
    ink.name = path;
    ink.lit = words.contains(QLatin1String("on"));
    const bool disabled = words.contains(QLatin1String("disabled")) || words.contains(QLatin1String("disable"));
    // A colour from the table wins over "on" and "off". Square is named because its table colour
    // is real black, which is 0 and would otherwise mean that no colour is given. Without a table
    // colour, a lit symbol on a key turns nearly black, "off" gives the dimmer grey, and a name
    // with no state word is as bright as a lit one.
    if (listed.colour != 0 || listed.symbol == Symbol::Square)
        ink.colour = QColor(listed.colour);
    else if (listed.onKey && ink.lit)
        ink.colour = QColor(0x18, 0x18, 0x18);
    else
        ink.colour = ink.lit || !words.contains(QLatin1String("off")) ? QColor(0xda, 0xda, 0xda) : QColor(0x8a, 0x8a, 0x8a);
    // The checks from here on run in order and override what was chosen above, table colours
    // included. "gray" comes after "disabled", so it wins when a name holds both.
    if (disabled)
        ink.colour = QColor(0xa0, 0xa0, 0xa0);
    // For a fader "gray" is the name of a link group, not a state, and groupColour has its own
    // shade for it.
    if (words.contains(QLatin1String("gray")) && listed.symbol != Symbol::Fader)
        ink.colour = QColor(0x6a, 0x6a, 0x6a);
    // This comes last because it darkens whatever colour the earlier steps left. A factor of 125
    // divides the brightness by 1.25, so 0xda (218) drops to about 175.
    if (words.contains(QLatin1String("handled")))
        ink.colour = ink.colour.darker(125);
    return ink;
}

void drawWord(QPainter& painter, const QRectF& rect, const QString& word, const QColor& colour, const CaptionFonts& fonts)
{
    // Splitting always yields at least one line, even for an empty word, so the division by the
    // line count below is sound.
    const QStringList lines = word.split(QLatin1Char('\n'));
    QFont font(fonts.bold);
    // The lines share 80 percent of the height. Two lines in a picture 30 pixels high start at 30
    // * 0.8 / 2 = 12 pixels; a very low picture starts at the floor of 6.
    int pixels = std::max(6, int(rect.height() * 0.8 / lines.size()));
    font.setPixelSize(pixels);
    // Measures the longest line in a given font. It has to be asked again after each change of
    // size, as the metrics belong to the font passed in.
    const auto widest = [&lines](const QFont& measured) {
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, QFontMetrics(measured).horizontalAdvance(line));
        return width;
    };
    // Shrinks one pixel at a time until the longest line fits with a pixel to spare on either
    // side. The floor of 6 ends the loop, so a long word in a narrow picture may still be wider
    // than its rectangle.
    while (pixels > 6 && widest(font) > rect.width() - 2)
        font.setPixelSize(--pixels);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, word);
}

// An arrow across the key: the direction data travels.
void drawLongArrow(QPainter& painter, const QRectF& rect, bool right)
{
    // The shaft keeps 22 percent of the width free at both ends: in a picture 100 wide at x 0 it
    // runs from 22 to 78. The head is sized from the height, so a wide key does not stretch it.
    const qreal y = rect.center().y();
    const qreal left = rect.left() + rect.width() * 0.22;
    const qreal end = rect.right() - rect.width() * 0.22;
    const qreal head = rect.height() * 0.22;
    painter.drawLine(QPointF(left, y), QPointF(end, y));
    // The tip lies on the shaft's end and the base of the head steps back towards the middle,
    // whichever way the arrow points.
    const qreal tip = right ? end : left;
    const qreal back = right ? tip - head : tip + head;
    // The head is filled with the pen's colour, so the caller must have set the pen to the ink
    // before this.
    painter.setBrush(painter.pen().color());
    painter.drawPolygon(QPolygonF({ QPointF(tip, y), QPointF(back, y - head * 0.8), QPointF(back, y + head * 0.8) }));
}

// Draws the padlock as an outline with the caller's pen and brush; drawSymbol has cleared the
// brush, which keeps the body hollow.
void drawPadlock(QPainter& painter, const QRectF& box)
{
    const QRectF body = QRectF(at(box, 0.1, 0.45), at(box, 0.9, 1));
    painter.drawRoundedRect(body, box.width() / 10, box.width() / 10);
    // Angles are in sixteenths of a degree, so this is the upper half of an ellipse. It spans 0 to
    // 0.8 of the box's height, which puts its ends at 0.4; the two short strokes below carry them
    // down to the body's top edge at 0.45.
    painter.drawArc(QRectF(at(box, 0.25, 0), at(box, 0.75, 0.8)), 0, 180 * 16);
    painter.drawLine(at(box, 0.25, 0.4), at(box, 0.25, 0.45));
    painter.drawLine(at(box, 0.75, 0.4), at(box, 0.75, 0.45));
}

// The track is drawn first so that the cap covers it. The track stays grey, and only the cap, from
// 40 to 62 percent of the height, takes the group's colour.
void drawFader(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const qreal x = rect.center().x();
    painter.setPen(QPen(QColor(0x6a, 0x6a, 0x6a), std::max<qreal>(1, rect.width() / 5)));
    painter.drawLine(QPointF(x, rect.top() + 2), QPointF(x, rect.bottom() - 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(rect.left() + 1, rect.top() + rect.height() * 0.4, rect.width() - 2,
                                rect.height() * 0.22),
        1.5, 1.5);
}

// A link group's colour, the last word of the fader's name ("off" when the channel has no group).
QColor groupColour(const Listed& listed, const Ink& ink)
{
    // Pairs the last word of the file name with the colour of the cap.
    struct Named {
        const char* word;
        QRgb rgb;
    };
    static const Named kGroups[] = { { "blue", 0x2f6bff }, { "gray", 0x7b7b7b }, { "green", 0x21aa73 },
        { "off", 0x4a4a4a }, { "orange", 0xff7500 }, { "orange2", 0xffb000 }, { "pink", 0xff309c },
        { "red", 0xe70000 }, { "sky", 0x009aff }, { "yellow", 0xceba00 } };
    // Skips the listed name and the underscore after it: ":/Setting/ChLink/fdr_icon_orange2"
    // leaves "orange2". The whole rest has to match, so "orange" cannot catch "orange2". A path
    // with nothing after the listed name leaves an empty word, which fits no group.
    const QString word = ink.name.mid(QString::fromLatin1(listed.path).size() + 1);
    for (const Named& group : kGroups) {
        if (word == QLatin1String(group.word))
            return QColor(group.rgb);
    }
    // An unknown word falls back to the ink inkOf worked out.
    return ink.colour;
}

// The steps are 40, 70 and 100 percent of the height and stand on the bottom edge. With a count of
// 2 the first two take the colour and the third stays grey; with 0 all three are grey. Each is 2
// pixels narrower than its third of the width, which leaves the gaps.
void drawRating(QPainter& painter, const QRectF& rect, int count, const QColor& colour)
{
    // Three steps rising to the right; the rating lights as many.
    const qreal step = rect.width() / 3;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal height = rect.height() * (0.4 + 0.3 * i);
        painter.setBrush(i < count ? colour : QColor(0x5a, 0x5a, 0x5a));
        painter.drawRect(QRectF(rect.left() + i * step + 1, rect.bottom() - height, step - 2, height));
    }
}

// White keys with the black keys of each octave (after the 1st, 2nd, 4th, 5th and 6th white key).
void drawPiano(QPainter& painter, const QRectF& rect)
{
    // Seventy white keys make ten whole octaves of seven, and the key width follows from the
    // picture's width, so it is often a fraction of a pixel.
    constexpr int kWhiteKeys = 70;
    const qreal key = rect.width() / kWhiteKeys;
    painter.fillRect(rect, QColor(0xd8, 0xd8, 0xd8));
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    for (int i = 1; i < kWhiteKeys; ++i)
        painter.drawLine(QPointF(rect.left() + i * key, rect.top()), QPointF(rect.left() + i * key, rect.bottom()));
    for (int i = 0; i < kWhiteKeys; ++i) {
        // Counting from 0, the third and seventh white keys have no black key after them. The last
        // key, 69, is a seventh one (69 % 7 = 6), so no black key reaches past the right edge.
        const int inOctave = i % 7;
        if (inOctave == 2 || inOctave == 6)
            continue;
        // The black key is centred on the line between two white keys: with keys 10 wide, the
        // first runs from 7 to 13.
        painter.fillRect(QRectF(rect.left() + (i + 1) * key - key * 0.3, rect.top(), key * 0.6, rect.height() * 0.6),
            QColor(0x20, 0x20, 0x20));
    }
}

void drawKeyPanel(QPainter& painter, const QRectF& rect)
{
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays crisp and
    // inside the picture.
    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    painter.setBrush(QColor(0x24, 0x24, 0x24));
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    // The field the key's function is written on (its label's rectangle in the panel).
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
    // These are fixed pixels from the painter's origin and do not follow the rectangle. The
    // picture therefore has to start at 0, 0 and be at least 256 by 32 to hold the field.
    painter.drawRoundedRect(QRectF(74, 4, 182, 28), 4, 4);
}

void drawSymbol(QPainter& painter, const QRectF& rect, const Listed& listed, const Ink& ink, const CaptionFonts& fonts)
{
    // Most shapes fit a centred square of 70 percent of the shorter side, so they keep their
    // proportions in any picture. In one of 100 by 40 the side is 40 and the box 28 by 28, from x
    // 36 to 64 and y 6 to 34.
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side * 0.35, rect.center().y() - side * 0.35, side * 0.7, side * 0.7);
    // Pen and brush are set here so that no shape depends on what the painter did before. Lines
    // thicken with the picture, 40 / 12 = 3.3 pixels at a side of 40, but never go below 1.5.
    // Solid shapes set the fill themselves.
    painter.setPen(QPen(ink.colour, std::max<qreal>(1.5, side / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QBrush fill(ink.colour);
    switch (listed.symbol) {
    case Symbol::ArrowLeft:
    case Symbol::ArrowRight:
        return drawLongArrow(painter, rect, listed.symbol == Symbol::ArrowRight);
    case Symbol::ArrowUp:
    case Symbol::ArrowDown: {
        const bool up = listed.symbol == Symbol::ArrowUp;
        painter.setBrush(fill);
        painter.drawPolygon(polygonIn(box, { { 0.5, up ? 0.15 : 0.85 }, { 0.05, up ? 0.8 : 0.2 }, { 0.95, up ? 0.8 : 0.2 } }));
        return;
    }
    case Symbol::PullDown: {
        // A small down-pointing mark in the key's lower right corner, clear of its centred caption.
        const QRectF corner(rect.right() - 17, rect.bottom() - 14, 9, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(polygonIn(corner, { { 0, 0 }, { 1, 0 }, { 0.5, 1 } }));
        return;
    }
    case Symbol::Radio: {
        // A cool white: the ring's soft edge over a grey ground never blends into a missing-picture grey.
        const QColor ring = ink.lit ? QColor(0xd8, 0xdc, 0xe4) : QColor(0x88, 0x8c, 0x94);
        painter.setPen(QPen(ring, painter.pen().widthF()));
        painter.drawEllipse(box);
        if (ink.lit) {
            // The brush is set only after the ring is drawn, or the ring would be filled too. The
            // centre's radius is 0.16 of the side against the ring's 0.35, which leaves a visible
            // gap.
            painter.setBrush(ring);
            painter.drawEllipse(box.center(), side * 0.16, side * 0.16);
        }
        return;
    }
    case Symbol::Pencil:
        painter.drawPolygon(polygonIn(box, { { 0.05, 0.95 }, { 0.1, 0.7 }, { 0.7, 0.1 }, { 0.9, 0.3 }, { 0.3, 0.9 } }));
        return;
    case Symbol::Padlock:
        return drawPadlock(painter, box);
    case Symbol::Play:
        painter.setBrush(fill);
        painter.drawPolygon(polygonIn(box, { { 0.15, 0.05 }, { 0.95, 0.5 }, { 0.15, 0.95 } }));
        return;
    case Symbol::Pause:
        painter.fillRect(QRectF(at(box, 0.15, 0.05), at(box, 0.4, 0.95)), fill);
        painter.fillRect(QRectF(at(box, 0.6, 0.05), at(box, 0.85, 0.95)), fill);
        return;
    case Symbol::Stop:
    case Symbol::Square:
        painter.fillRect(QRectF(at(box, 0.1, 0.1), at(box, 0.9, 0.9)), fill);
        return;
    case Symbol::Record:
    case Symbol::Dot:
        painter.setBrush(fill);
        painter.drawEllipse(box.center(), side * (listed.symbol == Symbol::Dot ? 0.22 : 0.33),
            side * (listed.symbol == Symbol::Dot ? 0.22 : 0.33));
        return;
    case Symbol::Next:
    case Symbol::Previous: {
        const bool next = listed.symbol == Symbol::Next;
        painter.setBrush(fill);
        // The two directions are mirrored by their horizontal positions alone; the stroke below
        // stands at the triangle's tip, as the edge a skip runs up to.
        painter.drawPolygon(polygonIn(box, { { next ? 0.1 : 0.75, 0.1 }, { next ? 0.75 : 0.1, 0.5 }, { next ? 0.1 : 0.75, 0.9 } }));
        painter.drawLine(at(box, next ? 0.9 : 0.05, 0.1), at(box, next ? 0.9 : 0.05, 0.9));
        return;
    }
    case Symbol::Repeat:
    case Symbol::Refresh:
        // The arc starts 60 degrees above three o'clock and runs 300 degrees counter-clockwise,
        // leaving the gap at the upper right. The arrowhead sits on the arc's start and points
        // into the gap, so the loop reads as clockwise.
        painter.drawArc(box, 60 * 16, 300 * 16);
        painter.setBrush(fill);
        painter.drawPolygon(polygonIn(box, { { 0.62, -0.1 }, { 0.95, 0.1 }, { 0.6, 0.3 } }));
        return;
    case Symbol::Plus:
        painter.drawLine(at(box, 0.5, 0.1), at(box, 0.5, 0.9));
        painter.drawLine(at(box, 0.1, 0.5), at(box, 0.9, 0.5));
        return;
    case Symbol::Minus:
        painter.drawLine(at(box, 0.1, 0.5), at(box, 0.9, 0.5));
        return;
    case Symbol::Piano:
        return drawPiano(painter, rect);
    case Symbol::Bracket:
        // It uses the full rectangle rather than the square box, so it can stretch over both rows.
        // The shape is open to the left.
        painter.drawPolyline(QPolygonF({ QPointF(rect.left() + 1.5, rect.top() + 2), QPointF(rect.right() - 2, rect.top() + 2),
            QPointF(rect.right() - 2, rect.bottom() - 2), QPointF(rect.left() + 1.5, rect.bottom() - 2) }));
        return;
    case Symbol::Jump:
        painter.drawPolyline(polygonIn(box, { { 0.35, 0.15 }, { 0.7, 0.5 }, { 0.35, 0.85 } }));
        return;
    case Symbol::Cross:
        painter.drawLine(at(box, 0.15, 0.15), at(box, 0.85, 0.85));
        painter.drawLine(at(box, 0.85, 0.15), at(box, 0.15, 0.85));
        return;
    case Symbol::Fader:
        return drawFader(painter, rect, groupColour(listed, ink));
    case Symbol::Document:
        painter.drawPolygon(polygonIn(box, { { 0.15, 0 }, { 0.65, 0 }, { 0.85, 0.2 }, { 0.85, 1 }, { 0.15, 1 } }));
        for (qreal y : { 0.4, 0.6, 0.8 })
            painter.drawLine(at(box, 0.3, y), at(box, 0.7, y));
        return;
    case Symbol::Open:
    case Symbol::Save: {
        // A tray with an arrow out of it (open) or into it (save).
        const bool save = listed.symbol == Symbol::Save;
        painter.drawPolyline(polygonIn(box, { { 0, 0.6 }, { 0, 1 }, { 1, 1 }, { 1, 0.6 } }));
        painter.drawLine(at(box, 0.5, 0), at(box, 0.5, 0.7));
        painter.drawPolyline(save ? polygonIn(box, { { 0.25, 0.45 }, { 0.5, 0.7 }, { 0.75, 0.45 } })
                                  : polygonIn(box, { { 0.25, 0.25 }, { 0.5, 0 }, { 0.75, 0.25 } }));
        return;
    }
    case Symbol::Bars:
        // The count comes from the row's text, and the colour is fixed, so state words in the name
        // do not alter a rating.
        return drawRating(painter, rect.adjusted(2, 2, -2, -2), QString::fromLatin1(listed.text).toInt(), QColor(0xe8, 0xd0, 0x1a));
    case Symbol::Tablet:
        painter.drawRoundedRect(rect.adjusted(side * 0.25, 1.5, -side * 0.25, -1.5), 2, 2);
        painter.drawPoint(QPointF(rect.center().x(), rect.bottom() - 3.5));
        return;
    case Symbol::Bubble: {
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(at(box, 0, 0.05), at(box, 1, 0.75)), side / 10, side / 10);
        // The tail begins at 0.7, inside the body that ends at 0.75, so the two merge without a
        // seam.
        painter.drawPolygon(polygonIn(box, { { 0.25, 0.7 }, { 0.2, 0.98 }, { 0.5, 0.7 } }));
        return;
    }
    case Symbol::Exclamation:
        painter.setBrush(fill);
        painter.drawPolygon(polygonIn(box, { { 0.5, 0 }, { 1, 0.95 }, { 0, 0.95 } }));
        // The pen turns dark only after the triangle is drawn, which keeps the triangle's rounded
        // outline in the ink's colour.
        painter.setPen(QPen(QColor(0x18, 0x18, 0x18), std::max<qreal>(1.2, side / 10)));
        painter.drawLine(at(box, 0.5, 0.35), at(box, 0.5, 0.62));
        painter.drawPoint(at(box, 0.5, 0.8));
        return;
    case Symbol::Word:
        return drawWord(painter, rect, QString::fromLatin1(listed.text), ink.colour, fonts);
    case Symbol::Lamp:
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        // drawWord sets a pen of its own, so the text shows although the plate was drawn without
        // one.
        return drawWord(painter, rect.adjusted(1, 1, -1, -1), QString::fromLatin1(listed.text), QColor(0x18, 0x18, 0x18), fonts);
    case Symbol::KeyPanel:
        return drawKeyPanel(painter, rect);
    }
}

} // namespace

// Returns false for an unlisted path, before anything is painted or the callback is run, so the
// caller can still draw the picture another way.
bool paintSymbolArt(QPainter& painter, const QRectF& rect, const QString& path, const CaptionFonts& fonts,
    const std::function<void()>& paintKeyFace)
{
    const Listed* listed = listedOf(path);
    if (listed == nullptr)
        return false;
    // The face has to come first, since the symbol is painted over it. The callback is run only
    // for rows marked as keys, and for those it must not be empty.
    if (listed->onKey)
        paintKeyFace();
    drawSymbol(painter, rect, *listed, inkOf(path, *listed), fonts);
    return true;
}

} // namespace ArtGen

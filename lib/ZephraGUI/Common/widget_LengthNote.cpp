/*
 * Shows how much of its length limit the text box in use has taken up. Boxes are registered
 * through watch, which ties their focus and text signals to the note; the box focused last is the
 * current one, and only its changes reach the display.
 */
#include "ZephraGUI/Common/widget_LengthNote.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "klib/KVariant.h"

#include <QColor>

namespace ZEPHRA {

namespace {
    constexpr int32_t kNoteFont = 6;
    constexpr int32_t kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    const char* const kRoomColour = "#a6a6a6";
    const char* const kFullColour = "#f0a030";
} // namespace

Widget_LengthNote::Widget_LengthNote(QWidget* parent, const QRect& geometry)
    : UIWidgets::PALabel(parent)
{
    setObjectName(QStringLiteral("LengthNote"));
    setDebuggable(false);
    setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    setOpaquePaintEvent(false);
    setGeometry(geometry);
    setFontKey(kNoteFont);
    setAlignment(kLeftCentred);
    setTextColor(QColor(QLatin1String(kRoomColour)));
    setClickable(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Keeps a pointer to the box without owning it. The limit is only shown and compared here, not
// enforced on the box.
void Widget_LengthNote::watch(Widget_LineEdit& box, const QString& name, int limit)
{
    m_watched.push_back({ &box, name, limit });
    Widget_LineEdit* watched = &box;
    connect(&box, &Widget_LineEdit::focusIn, this, [this](Widget_LineEdit* focused) {
        m_current = focused;
        showIfCurrent(focused);
    });
    connect(&box, &Widget_LineEdit::textChanged, this, [this, watched](const QString&) { showIfCurrent(watched); });
}

void Widget_LengthNote::showIfCurrent(const Widget_LineEdit* box)
{
    // Drops text changes in a box that is not current, such as one filled by code, and those that
    // come before any box had the focus.
    if (box == nullptr || box != m_current)
        return;
    for (const Watched& each : m_watched) {
        if (each.box == box)
            showCount(each);
    }
}

void Widget_LengthNote::showCount(const Watched& watched)
{
    const int length = watched.box->text().length();
    setText(tr("%1: %2 of %3 characters").arg(watched.name).arg(length).arg(watched.limit));
    // The colour changes on reaching the limit, not past it: with a limit of 8, 7 characters keep
    // the normal colour and 8 take the other.
    setTextColor(QColor(QLatin1String(length >= watched.limit ? kFullColour : kRoomColour)));
    // The label only keeps what it shows; a key repaints the box typed into, not this note.
    update();
}

} // namespace ZEPHRA

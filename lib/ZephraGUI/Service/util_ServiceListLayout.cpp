/*
 * Builds the button properties, widget records and edit menu of the list screens and paints their
 * column headers. The button functions return their properties by value, and record() ties such a
 * property to a name, tag and rectangle through a plain pointer, so the caller has to keep the
 * property alive. headerButton() leaves the face of a header undrawn, and paintHeader() supplies
 * it from the button's state and text.
 */
#include "ZephraGUI/Service/util_ServiceListLayout.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QObject>
#include <QPainter>

namespace ZEPHRA {
namespace ServiceListLayout {

namespace {
    constexpr int32_t kHeaderFont = 12;
    constexpr int32_t kSortMarkY = 18;

    KVariant zero()
    {
        return KVariant(int32_t { 0 });
    }
} // namespace

// The two states are keyed by the values 0 for off and 1 for on, in that order.
UIWidgets::PAButtonProperty bankButton(const char* off, const char* offHandled, const char* on, const char* onHandled)
{
    return UIWidgets::PAButtonProperty { 2, false, nullptr, 0x84, 2,
        { { zero(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, off, offHandled },
            { KVariant(int32_t { 1 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, on, onHandled } },
        0 };
}

UIWidgets::PAButtonProperty commandButton(const char* caption, const char* icon)
{
    return UIWidgets::PAButtonProperty { 2, false, caption, 0x84, 2,
        { { zero(), 12, "#dadada", icon, icon, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_off",
              ":/Common/Button/bt_off_handled" },
            { KVariant(int32_t { 1 }), 12, "#dadada", icon, icon, UIWidgets::BackgroundNinePatch,
                ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" } },
        0 };
}

// Fills one state and has no background, because paintHeader() draws the face. The caption colour
// is written out again there, so change both together.
UIWidgets::PAButtonProperty headerButton(const char* caption)
{
    return UIWidgets::PAButtonProperty { 2, false, caption, 0x81, 1,
        { { zero(), kHeaderFont, "#9CA815", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr }, {} },
        0 };
}

// One shared constant, built on first use; its address stays valid, as a record pointing to it
// needs.
const Widget_ScrollBarProperty& scrollBar()
{
    static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical, zero(),
        UIWidgets::BackgroundColour, nullptr, zero(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, zero(), 0,
        "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
    return bar;
}

// properties is untyped, so the compiler cannot check that it fits type; the caller must pair them
// correctly.
ZephraWidgetRecord record(
    uint32_t type, const char* name, int32_t tag, const QRect& geometry, bool clickable, const void* properties)
{
    return ZephraWidgetRecord { type, name, tag, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
        nullptr, nullptr, nullptr, static_cast<uint8_t>(clickable ? 1 : 0), 0, 0, nullptr, nullptr, properties,
        nullptr };
}

EditMenu editMenu(const char* deleteSlot)
{
    // Qt looks up SLOT() strings at run time, so the receiver must declare menuCopy(), menuCut()
    // and menuPaste() as slots, and deleteSlot must be such a string too. The End record closes
    // the list and has to stay last.
    return EditMenu { {
        { ZephraContextMenuRecord::Item, "Copy", 1, 1, ":/Common/ContextMenu/icon_copy", SLOT(menuCopy()) },
        { ZephraContextMenuRecord::Item, "Cut", 0, 1, ":/Common/ContextMenu/icon_cut", SLOT(menuCut()) },
        { ZephraContextMenuRecord::Item, "Paste", 0, 1, ":/Common/ContextMenu/icon_paste", SLOT(menuPaste()) },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Delete", 0, 1, ":/Common/ContextMenu/icon_clear", deleteSlot },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    } };
}

void paintHeader(UIWidgets::PAButton& header, const HeaderLook& look, bool sorted, bool descending)
{
    const bool pressed = header.isPressed();
    // Qt allows painting on a widget only during its paint event, so this has to be called from
    // there.
    QPainter painter(&header);
    // Set before anything is drawn, so that face, image, text and sort mark dim together.
    if (!header.isEnabled())
        painter.setOpacity(0.3);
    UIWidgets::paintBackground(painter, header.rect(), UIWidgets::BackgroundColour,
        pressed ? QStringLiteral("#191919") : QStringLiteral("#242424"));
    // image alone decides whether a picture is drawn, so a look that sets it must also set
    // imageHandled for the pressed state.
    if (look.image != nullptr)
        UIWidgets::paintImage(
            painter, QPoint(0, look.imageY), QString::fromLatin1(pressed ? look.imageHandled : look.image));
    UIWidgets::paintText(painter, header.rect().adjusted(look.textInset, 0, 0, 0), header.text(), kHeaderFont,
        QColor(pressed ? QStringLiteral("#585858") : QStringLiteral("#9CA815")), look.textAlignment, -1, nullptr,
        false);
    if (!sorted)
        return;
    const QString mark = descending ? QStringLiteral(":/Service/Scene/scn_title_sort_down")
                                    : QStringLiteral(":/Service/Scene/scn_title_sort_up");
    // The pressed mark's name is the plain one plus "_handled", so both arrows need that second
    // image.
    UIWidgets::paintImage(painter, QPoint(look.markX, kSortMarkY), pressed ? mark + QStringLiteral("_handled") : mark);
}

} // namespace ServiceListLayout
} // namespace ZEPHRA

#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <cstdint>

class QLineEdit;
class QPainter;
class QWidget;

namespace UIWidgets {
class PAButton;
class PALineEdit;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_PopupEditMenu;

// What the text box and the address box share: their CLEAR button, background, text look, the
// select-on-focus delay and the touch edit bar.
namespace TextBoxParts {

    // The CLEAR button at the box's right end with that tag and strong focus; null (reported) when
    // it cannot be built.
    UIWidgets::PAButton* buildClearButton(UIWidgets::PAWidget& box, int32_t tag);
    // The box or a widget below it has the keyboard focus (also inside a graphics scene, where
    // the application's focus widget is the view).
    bool hasFocusWithin(const QWidget& box);
    // The nine-patch background, the selected one while focused.
    void paintBackground(QPainter& painter, const QRect& rect, bool focused);
    // The cached font of the number and white text in every colour group.
    void applyTextLook(QLineEdit& edit, int32_t fontKey);
    // Schedules the line edit's select-all: at once on the console and in the editor, after
    // 150 ms elsewhere.
    void selectAllOnFocus(UIWidgets::PALineEdit& lineEdit);
    // Opens a new touch edit bar for one line edit of the box over the view that holds the box,
    // replacing `popup`. 0 (nothing shown when the parent is no view), 0x80000000 without a
    // PAWidget parent.
    int32_t openEditPopup(UIWidgets::PAWidget& box, UIWidgets::PALineEdit& lineEdit, const QPoint& pos,
        int32_t selectionMode, QPointer<Widget_PopupEditMenu>& popup);

} // namespace TextBoxParts

} // namespace ZEPHRA

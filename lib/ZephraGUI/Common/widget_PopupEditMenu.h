#pragma once

#include "UI/GUISystem/gui_LocalPopup.h"

#include <QPointer>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALineEdit;
class View;
} // namespace UIWidgets

namespace ZEPHRA {

// The touch edit bar over a view: COPY, CUT and PASTE for one line edit, with a pointer under the
// button nearest the finger. A press outside the bar hides it. GUI thread only.
class Widget_PopupEditMenu : public UIWidgets::LocalPopup {
    Q_OBJECT
public:
    // Selection modes: after a drag the text is selected, after a long press it is not.
    static constexpr int32_t kAfterDrag = 0;
    static constexpr int32_t kAfterHold = 1;
    // Pointer positions: under the button of that tag.
    static constexpr int32_t kPointerLeft = 1;
    static constexpr int32_t kPointerCentre = 2;
    static constexpr int32_t kPointerRight = 3;
    static constexpr int kBarWidth = 228;
    static constexpr int kBarHeight = 62;

    // (x, y): the point under the finger on the text box's top edge, in the view.
    Widget_PopupEditMenu(UIWidgets::View* view, int x, int y, UIWidgets::PALineEdit* target, int32_t selectionMode);

    UIWidgets::PAWidget* base() const { return m_base; }
    int32_t pointerPosition() const { return m_pointer; }
    // The button of tag 1 (COPY), 2 (CUT) or 3 (PASTE); null for another tag.
    UIWidgets::PAButton* button(int32_t tag) const;

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);
    void menuMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void menuPaintEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

private:
    UIWidgets::PAButton* pressedButton() const;

    UIWidgets::PAWidget* m_base = nullptr;
    int32_t m_pointer = kPointerCentre;
    QPointer<UIWidgets::PALineEdit> m_target;
};

} // namespace ZEPHRA

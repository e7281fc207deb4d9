#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <cstdint>

class QLineEdit;

namespace UIWidgets {
class PAButton;
class PALineEdit;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_PopupEditMenu;

// What the text box and the address box share: the optional CLEAR button at the right end, the
// text-box background, the touch edit bar over the view that holds the box, and the forwarding of
// their line edits' press, hold, drag and focus-out. GUI thread only.
class Widget_TextBoxBase : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kNoClear = 0;

    // The widget or one below it has the keyboard focus; also inside a graphics scene, where the
    // application's focus widget is the view.
    static bool focusWithin(const QWidget& widget);

    ~Widget_TextBoxBase() override;

    virtual bool hasFocusWithin() const;
    // 0 when shown or when nothing is to be shown (the box's parent is no view); 0x80000000 when
    // the box is not active, the line edit is missing or the box has no PAWidget parent.
    virtual int32_t showEditPopup(UIWidgets::PALineEdit* lineEdit, const QPoint& pos, int32_t selectionMode);

    // Null when the box is built without it.
    UIWidgets::PAButton* clearButton() const { return m_clearButton; }
    // The touch edit bar last opened; null when none.
    Widget_PopupEditMenu* editPopup() const;

    // The box accepts the touch edit bar (pages clear it while the box is not their input).
    bool editActive = true;

public slots:
    void pressedLineEdit(UIWidgets::PALineEdit* pLineEdit);
    void holdReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos);
    void dragReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos);
    void focusOutLineEdit(UIWidgets::PALineEdit* pLineEdit);

protected:
    // Named, not opaque, strong focus, clickable, at the geometry; with a CLEAR tag the CLEAR
    // button (kNoClear: none).
    Widget_TextBoxBase(QWidget* parent, const QRect& geometry, const QString& objectName, int32_t clearTag);

    void repaintParent();
    // The cached font of the number and white text in every colour group.
    static void applyTextLook(QLineEdit& edit, int32_t fontKey);
    // Schedules the line edit's select-all: at once on the console and in the editor, after
    // 150 ms elsewhere.
    static void selectAllOnFocus(UIWidgets::PALineEdit& lineEdit);
    // The nine-patch background, the selected one while the focus is within.
    void paintEvent(QPaintEvent* event) override;

private:
    UIWidgets::PAButton* buildClearButton(int32_t tag);

    UIWidgets::PAButton* m_clearButton = nullptr;
    QPointer<Widget_PopupEditMenu> m_editPopup;
};

} // namespace ZEPHRA

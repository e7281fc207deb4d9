#pragma once

#include "UI/GUIWidget/gui_PALineEdit.h"

#include <QPoint>

class QMenu;

namespace ZEPHRA {

// The console's line edit: the framework line edit with the desktop edit menu that the editor
// opens for the mouse's right button. In the editor a right press never moves the cursor or the
// selection. GUI thread only.
class Widget_ZephraLineEdit : public UIWidgets::PALineEdit {
    Q_OBJECT
public:
    explicit Widget_ZephraLineEdit(QWidget* parent);
    ~Widget_ZephraLineEdit() override;

    // Runs the edit menu modally at the global position; a chosen entry gives the edit focus back,
    // a dismissed menu emits focusOut. False only when no menu can be made.
    bool showContextMenu(QWidget* parent, const QPoint& globalPos);
    // The edit menu is open.
    bool isMenuVisible() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void deleteSelectedText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool swallowedInEditor(const QEvent& event) const;

    QMenu* m_menu = nullptr;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QPaintEvent;

namespace UIWidgets {
class IGUISystem;
}

namespace ZEPHRA {

// The base of the editor's connection popups in "LayerEditorPopup": fills its layer, dims the
// editor behind it and keeps the main window's menus off while it is open; the control that had
// the focus when it opened has it again when it closes.
class View_EditorAbstractPopup : public ZephraView {
    Q_OBJECT
public:
    View_EditorAbstractPopup(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_EditorAbstractPopup() override;

    // The focus noted, the base open, the main window's central area filled, then the menus off.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    // The base close, the menus on, then the focus back where it was when the popup opened.
    int32_t eventClose() override;

    bool dimsBackground() const { return m_dim; }

signals:
    // The popup closed itself.
    void canceled();

protected:
    void paintEvent(QPaintEvent* event) override;

    // Where a panel of that size sits centred in an area of that size.
    static QRect centredPanel(const QSize& area, const QSize& panel);
    // The control with the focus in the editor window: the toolkit's own focus widget is the
    // graphics view that shows the window. Null when none.
    QWidget* editorFocus() const;
    // Closes whatever "LayerEditorPopup" shows (posted), then tells canceled.
    void closePopupLayer();
    // Asked to close since it was last opened; the posted close has not run yet.
    bool closePending() const { return m_closePending; }
    // Tells the connection panel that the user ends the link (so that it does not offer the
    // connect popup when the link drops), then sends "Disconnect" to "Sync".
    void requestDisconnect();

private:
    bool m_dim = true;
    bool m_closePending = false;
    // Outside the popup: a click on the control after the popup closed acts as the first one
    // before it opened would have.
    QPointer<QWidget> m_focusBeforeOpen;
};

// The application's GUI system; the null one when there is none.
UIWidgets::IGUISystem& connectionGUISystem();

// The user message {"CommandName": command} of kind 2, id 0, ready for more parameters.
// Sent to "Sync" with waiting; its result.
int32_t sendSyncCommand(const QString& command, const QVariantMap& texts = QVariantMap());

} // namespace ZEPHRA

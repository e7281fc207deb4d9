#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QPropertyAnimation>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALabel;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

// The base of the console's confirmation dialogs: dims its whole layer, slides a panel with an
// icon, a message and either Close or Cancel and OK up from the bottom edge, and hands the press
// to executeCancel or executeOk. Every press locks the buttons for a second, so a change is never
// applied twice. GUI thread only.
class View_AbstractConfirmation : public ZephraView {
    Q_OBJECT
public:
    // Button modes.
    static constexpr int32_t kCloseOnly = 0;
    static constexpr int32_t kCancelAndOk = 1;
    // Icon types.
    static constexpr int32_t kIconInfo = 0;
    static constexpr int32_t kIconWarning = 1;
    static constexpr int32_t kIconError = 2;

    View_AbstractConfirmation(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    // A confirmation is never recorded as a bookmark.
    bool isBookmarkable() const override;
    // Every key is the box's: Escape presses Cancel (Close on a box without a question), Return
    // and Enter press OK (Close), each only while that button can be pressed.
    bool answerKey(const QKeyEvent& key) override;

    virtual int32_t executeCancel();
    virtual int32_t executeOk();
    // Disabling gives the buttons back after 1000 ms.
    virtual void setButtonsEnabled(bool enable);

    int32_t setMessage(const QString& text);
    QString message() const;
    int32_t setButtonMode(int mode);
    int32_t buttonMode() const { return m_buttonMode; }
    void updateButtons();
    // 0 info, 1 warning, 2 error; any other type hides the icon.
    int32_t setIconType(int type);
    // Closes this view in "LayerConfirmation" at once. 0.
    int32_t closeView();

    UIWidgets::PAWidget* panel() const { return m_panel; }
    UIWidgets::PAButton* closeButton() const { return m_closeButton; }
    UIWidgets::PAButton* okButton() const { return m_okButton; }
    QPropertyAnimation& slideAnimation() { return m_slide; }

public Q_SLOTS:
    void cancel(UIWidgets::PAButton* pButton);
    void cancel();
    void done(UIWidgets::PAButton* pButton);
    void done();
    void timeoutButtonDisable();

protected:
    // Closes the view in another layer, for the dialogs registered there.
    int32_t closeViewIn(const QString& layerName);
    // "_RequestCloseView" and "_RequestCloseLayer": a view to close after OK; a view without a
    // layer is never closed.
    void readRequestClose(const QVariantMap& properties);
    // Posts the close of that view, when there is one.
    void closeRequestedView();
    void paintEvent(QPaintEvent* event) override;

private:
    QPropertyAnimation m_slide;
    UIWidgets::PAWidget* m_panel = nullptr;
    UIWidgets::PALabel* m_messageLabel = nullptr;
    UIWidgets::PALabel* m_iconLabel = nullptr;
    UIWidgets::PAButton* m_cancelButton = nullptr;
    UIWidgets::PAButton* m_closeButton = nullptr;
    UIWidgets::PAButton* m_okButton = nullptr;
    int32_t m_buttonMode = kCloseOnly;
    QString m_requestCloseView;
    QString m_requestCloseLayer;
};

} // namespace ZEPHRA

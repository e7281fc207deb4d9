#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QPropertyAnimation>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The base of the console's pop-in views: covers its layer, slides up from the bottom edge of the
// console screen when it opens and back down when it closes, and carries a title strip and the
// Cancel, OK and Close corner buttons. Subclasses apply what was entered in executeOk and
// executeCancel. GUI thread only.
class View_AbstractIncoming : public ZephraView {
    Q_OBJECT
public:
    // Button modes.
    static constexpr int32_t kCancelAndOk = 0;
    static constexpr int32_t kCancelOnly = 1;
    static constexpr int32_t kCloseOnly = 2;

    View_AbstractIncoming(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    // A pop-in is never recorded as a bookmark.
    bool isBookmarkable() const override;
    // Escape is the pop-in's Cancel (Close on a pop-in without Cancel): it closes the pop-in
    // alone. Every other key keeps its meaning.
    bool answerKey(const QKeyEvent& key) override;
    virtual int32_t executeCancel();
    virtual int32_t executeOk();

    // Any widget's "TitleLabel" child: an empty text hides it; a ":/..." text draws as an image. 0.
    static int32_t setTitle(QWidget& widget, const QString& text);
    int32_t setTitle(const QString& text);
    int32_t setButtonMode(int32_t mode);
    int32_t buttonMode() const { return m_buttonMode; }
    int32_t showButtons();
    // Closes whatever the view's own layer shows, posted. 0.
    int32_t closeView();

    QPropertyAnimation& slideAnimation() { return m_slide; }

public slots:
    void cancel(UIWidgets::PAButton* pButton);
    void done(UIWidgets::PAButton* pButton);
    void timeoutButtonDisable();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setButtonsClickable(bool clickable);
    // Runs the slide in its current direction from where it stands; its finished() goes to
    // `completion` only.
    int32_t runSlide(int32_t (UIWidgets::View::*completion)());

    QPropertyAnimation m_slide;
    int32_t m_buttonMode = kCancelAndOk;
    UIWidgets::PAButton* m_cancelButton = nullptr;
    UIWidgets::PAButton* m_okButton = nullptr;
    UIWidgets::PAButton* m_closeButton = nullptr;
};

} // namespace ZEPHRA

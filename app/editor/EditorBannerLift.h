#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QEvent;
class QWidget;

namespace ZEPHRA {

// The editor popups cover the whole editor area, the console screen and its system-message
// banner with it. While a popup is open the banner is moved onto a clear layer of the console
// screen's size above the popup, at the same place, so that its messages (a refused console
// among them) stay readable; closing the popup puts it back where it was among the console
// screen's views. The popup's own controls stay above the banner: the layer leaves their places
// out, so a press on a button under the banner's strip reaches the button, banner or not.
// GUI thread.
class EditorBannerLift : public QObject {
    Q_OBJECT
public:
    // bannerRect: where the banner shows, in console-screen coordinates (what stays clickable).
    EditorBannerLift(QWidget* editorArea, QWidget* consoleScreen, const QRect& bannerRect);
    ~EditorBannerLift() override;

    // Again while lifted: only back on top, clear of the (new) popup's controls. A null banner
    // does nothing.
    void lift(QWidget* banner, QWidget* popup);
    void drop();
    bool isLifted() const { return m_banner != nullptr; }
    QWidget* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The banner's strip less the places of the popup's controls.
    void updateMask();
    void watchPopup(QWidget* popup);

    QRect m_bannerRect;
    QPointer<QWidget> m_editorArea;
    QPointer<QWidget> m_consoleScreen;
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_banner;
    QPointer<QWidget> m_popup;
    // The console-screen view that lay just above the banner.
    QPointer<QWidget> m_above;
};

} // namespace ZEPHRA

#pragma once

#include "UI/GUIWidget/gui_PALabel.h"

#include <QString>
#include <QTimeLine>

#include <cstdint>

namespace ZEPHRA {

// A one-line label that cuts a too-wide text with ".." and, when its owner asks, runs the whole
// text through itself as a marquee (20 pixels per second, copies 50 pixels apart).
// GUI thread only.
class Widget_Label : public UIWidgets::PALabel {
    Q_OBJECT
public:
    explicit Widget_Label(QWidget* parent = nullptr);

    // Both store, then measure the text again.
    int32_t setText(const QString& text) override;
    int32_t setFontKey(int32_t fontKey) override;

    // 0x80000000 while scrolling; otherwise starts scrolling (on) when the text does not fit. 0.
    int32_t startScroll(bool on);
    // 0x80000000 when not scrolling.
    int32_t stopScroll();
    int32_t resetScroll();
    // 0..1 through one pass.
    double scrollPosition() const;
    // The fraction held to 0..1; a running scroll keeps running from there. 0.
    int32_t setScrollPosition(double fraction);

    const QString& elidedText() const { return m_elidedText; }
    int32_t scrollSpan() const { return m_scrollSpan; }
    bool isScrolling() const { return m_timeLine.state() == QTimeLine::Running; }
    const QTimeLine& timeLine() const { return m_timeLine; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measureText();

    QString m_elidedText;
    bool m_scrolling = false;
    int32_t m_scrollSpan = 0;
    QTimeLine m_timeLine;
};

} // namespace ZEPHRA

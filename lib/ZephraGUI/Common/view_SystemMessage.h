#pragma once

#include "UI/GUISystem/gui_View.h"

#include <QPointer>
#include <QPropertyAnimation>

#include <array>
#include <cstdint>

class QMouseEvent;
class QPaintEvent;

namespace ZEPHRA {

// The strip at the bottom of the console screen that shows the current warning of the low group
// (codes 0..9). It follows the console GUI system's two warning signals: it slides and fades in
// while such a warning is active and out once none is left, still showing the last text while it
// goes. A click removes the current warning; over a control of the screen below it the click
// reaches that control as well, so the banner never takes a click meant for a button it happens
// to cover. GUI thread only.
class View_SystemMessage : public UIWidgets::View {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
public:
    static constexpr int kWidth = 764;
    static constexpr int kHeight = 53;
    // Room for the text (UTF-8, zero-terminated).
    static constexpr size_t kMessageSize = 128;

    View_SystemMessage(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // Out of sight at the layer's bottom row. 0.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;

    double opacity() const { return m_opacity; }
    void setOpacity(double value);
    const char* messageText() const { return m_message.data(); }
    uint32_t messageCode() const { return m_code; }
    QPropertyAnimation& slideAnimation() { return m_slide; }

    // The first `limit` bytes of a UTF-8 text at most, never cutting a character.
    static size_t characterBoundary(const char* text, size_t limit);

signals:
    void opacityChanged();

public slots:
    void notifiedMessage();
    void closeMessage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Text and code of the current low-group warning; kept as they were when there is none.
    void readCurrentMessage();
    void startBoth();
    // In (forward) or out (backward), reversing a slide under way.
    void slideToward(QAbstractAnimation::Direction direction);
    // The control the click would reach without the banner, null over a view's bare ground.
    QWidget* controlBelow(const QPoint& point) const;
    // Hands the event on to the control below, in its coordinates.
    void passOn(QMouseEvent& event);

    double m_opacity = 0.0;
    QPropertyAnimation m_slide;
    QPropertyAnimation m_fade;
    std::array<char, kMessageSize> m_message {};
    uint32_t m_code = 0;
    int m_layerBottom = 0;
    // The control a press on the banner was handed to, until its release.
    QPointer<QWidget> m_pressedBelow;
};

} // namespace ZEPHRA

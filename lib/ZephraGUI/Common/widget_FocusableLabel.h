#pragma once

#include "UI/GUIWidget/gui_PALabel.h"

#include <QString>
#include <QTimeLine>

#include <array>
#include <cstdint>

namespace ZEPHRA {

// The look of one state of a focusable label.
struct FocusableLabelStateStyle {
    QString background;
    QString backgroundWhenHandled;
    int32_t backgroundType = 0;
    QString frame;
    QString frameWhenHandled;
    // Kept, not used in drawing.
    int32_t frameType = 0;
};

// A value field that takes focus on a tap: it shows the bound value on a text box, pulses a
// focus frame while focused, steps the value with the encoder and reports a second tap (on
// which views open an entry page). GUI thread only.
class Widget_FocusableLabel : public UIWidgets::PALabel {
    Q_OBJECT
public:
    static constexpr int32_t kStateCount = 3;

    // With a parent the label covers it and binds to the parent's parameter names.
    explicit Widget_FocusableLabel(QWidget* parent = nullptr);

    // 0, or 0x80000000 (nothing changed) for a state outside 0..2.
    int32_t setStateStyle(int32_t state, const QString& background, const QString& backgroundWhenHandled,
        int32_t backgroundType, const QString& frame, const QString& frameWhenHandled, int32_t frameType);
    const FocusableLabelStateStyle& stateStyle(int32_t state) const;
    // 0, or 0x80000000 (nothing changed) for a state outside 0..2.
    int32_t setStateIndex(int32_t state);
    int32_t stateIndex() const { return m_state; }

    // The bound value's text while the label shows the value, else its own text.
    QString text() const override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

    const QTimeLine& timeLine() const { return m_timeLine; }

signals:
    void releasedOnFocus(Widget_FocusableLabel* pLabel);
    void focusChanged(bool focused);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFrame(QPainter& painter, const FocusableLabelStateStyle& style);

    QTimeLine m_timeLine;
    bool m_pressedWhileFocused = false;
    int32_t m_state = 0;
    std::array<FocusableLabelStateStyle, kStateCount> m_styles;
    UIWidgets::LocalValue m_localValue;
};

} // namespace ZEPHRA

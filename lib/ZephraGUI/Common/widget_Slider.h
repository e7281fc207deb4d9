#pragma once

#include "UI/GUIWidget/gui_PASlider2.h"

#include <QTimeLine>

#include <cstdint>

namespace ZEPHRA {

// The slider of the console screens. Its kind dresses it: 0 plain bar, 1 standard slider,
// 2 graphic-EQ band fader, 3 pan knob, 4 pan inside a name plate, 5 level slider, 6 the editor
// strip's fader, 7 the fader thumbnail's fader. It adds a nominal mark on the groove, a pulsing
// focus highlight and encoder stepping (written with origin 36). GUI thread only.
class Widget_Slider : public UIWidgets::PASlider2 {
    Q_OBJECT
public:
    static constexpr uint32_t kEncoderOrigin = 36;

    Widget_Slider(QWidget* parent, int32_t pressDelay, int32_t kind);

    int32_t kind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    bool nominalMark() const { return m_nominalMark; }
    void setNominalMark(bool on) { m_nominalMark = on; }
    const QTimeLine& focusTimeLine() const { return m_timeLine; }

    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

    // Set by the owner of a pan slider for stereo channels; the owner repaints.
    uint8_t balanceDisplay = 0;

signals:
    // Spelled so: receivers connect by this name.
    void focuced(ZEPHRA::Widget_Slider& slider, bool focusIn);
    void paintSliderFocusKnob(ZEPHRA::Widget_Slider& slider, QPainter& painter, const QRect& knob);

protected:
    void paintGroove(QPainter& painter, const QRect& rect) override;
    void paintKnob(QPainter& painter, const QRect& rect) override;
    // The editor strip's knob (kind 6), `offset` pixels above the bottom of its travel.
    void paintStripKnob(QPainter& painter, int offset);
    // Where the model's value puts the strip's knob: its offset above the bottom of the travel.
    int stripKnobOffset() const;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The knob offset over `count` positions.
    int knobOffset(uint32_t count) const;
    // v x 0.7 + 0.3 of the focus pulse.
    double pulseFactor() const;
    void paintNominalMark(QPainter& painter);
    void paintPanKnob(QPainter& painter, const QRect& knob, bool onNamePlate);

    int32_t m_kind;
    bool m_nominalMark = false;
    QTimeLine m_timeLine;
};

} // namespace ZEPHRA

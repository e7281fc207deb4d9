#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace UIWidgets {
class HUIEncoderEvent;
}

namespace ZEPHRA {

class Widget_Slider;

// The Shift key over the focused band fader of a graphic EQ: released within 500 ms it is a tap
// (the owner switches what the encoder does), held that long it emits held() with the fader
// still known, for the owner to reset the band. GUI thread only.
class GEQShiftKey : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;

    explicit GEQShiftKey(QObject* parent);

    // Remembers the fader and starts the hold; nothing without a fader.
    void press(Widget_Slider* focused);
    // Stops the hold: true for a tap (a fader was remembered and the hold had not come).
    bool release();
    void cancel();
    bool isHeld() const { return m_timer.isActive(); }
    // The remembered fader: during held() the one to reset.
    Widget_Slider* fader() const { return m_fader; }

signals:
    void held();

private:
    void onHoldTime();

    QTimer m_timer;
    Widget_Slider* m_fader = nullptr;
};

// What the graphic-EQ editors do alike to one band fader. GUI thread only.
namespace GEQBandFader {

    // A double click resets the band; on the console a press counts as a double click.
    void prepare(Widget_Slider& fader);
    // Writes the band's nominal gain: the write's result, 0x80000000 while unbound.
    int32_t resetToNominal(Widget_Slider& fader);
    // The band's gain differs from its nominal value; false for no fader or an unbound one.
    bool isOffNominal(const Widget_Slider* fader);
    // Steps the gain by the encoder's turn (speed 1 at least) with the write origin; a refused
    // step changes nothing.
    int32_t stepGain(Widget_Slider& fader, const UIWidgets::HUIEncoderEvent& event, uint32_t origin);

} // namespace GEQBandFader

} // namespace ZEPHRA

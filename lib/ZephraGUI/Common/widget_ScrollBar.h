#pragma once

#include "UI/GUIWidget/gui_PASlider2.h"

#include <QPointer>
#include <QRect>

#include <cstdint>

namespace UIWidgets {
class PAScrollArea;
}

namespace ZEPHRA {

// The scroll bar of the console's lists: follows a buddy scroll area, sizes its knob to the
// visible part of the buddy's content and scrolls the buddy when dragged. Without a buddy (or
// while the buddy has no content) it is inert. It never uses the model. GUI thread only.
class Widget_ScrollBar : public UIWidgets::PASlider2 {
    Q_OBJECT
public:
    static constexpr int kLeastKnob = 30;

    // A knob thickness below 30 counts as 30.
    Widget_ScrollBar(QWidget* parent, int32_t pressDelay, const QRect& rect, int32_t orientation, int32_t knobThickness,
        UIWidgets::PAScrollArea* buddy);

    // Drops this bar's connections to the old buddy and follows the new one (or none). 0.
    int32_t setBuddy(UIWidgets::PAScrollArea* buddy);
    UIWidgets::PAScrollArea* buddy() const { return m_buddy; }
    // Sizes the knob to the visible part of the buddy's content; no knob when all is visible.
    void updateKnob();

public slots:
    void offsetChangedFromBuddy();
    void contentResizedBuddy();
    void offsetChangedOwn();

protected:
    void paintKnob(QPainter& painter, const QRect& rect) override;

private:
    bool isVertical() const { return orientation() == kVertical; }
    // Along the bar's axis; 0 without buddy content.
    int contentLength() const;
    int buddyLength() const;
    void connectBuddy();

    QPointer<UIWidgets::PAScrollArea> m_buddy;
};

} // namespace ZEPHRA

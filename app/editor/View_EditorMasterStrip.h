#pragma once

#include "editor/View_EditorChStrip.h"

#include <QRect>

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

// The master strip at the right end of the strip row: four strips taken from the last eight of
// the selected bank, a meter scale with "OVER", and CLEAR, which clears the active cue.
class View_EditorMasterStrip : public View_EditorAbstractChStrip {
    Q_OBJECT
public:
    static constexpr uint32_t kTargetSlot = 0;
    static constexpr uint32_t kActiveCueSlot = 1;
    static constexpr size_t kShownStrips = 4;

    View_EditorMasterStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t rebuildStrips() override;

    // The scale marks, from the top of a meter of `height` pixels.
    static int markOffset(int height, int mark);

public slots:
    void releasedCueClearButton(UIWidgets::PAButton* button);
    void paintMeterScaleEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UIWidgets::PAButton* m_clearButton = nullptr;
    UIWidgets::PAWidget* m_meterScale = nullptr;
    QRect m_clearGeometry;
    QRect m_meterScaleGeometry;
};

} // namespace ZEPHRA

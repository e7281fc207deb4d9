#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_Meter.h"

#include <QRect>
#include <QRegion>

#include <cstdint>

namespace UIWidgets {
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

// The module thumbnail of a channel's gate: the threshold as text and a four-state gate meter
// (off, open, reducing, closed to the range), repainted alone. GUI thread only.
class Widget_ModuleThumbGate : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    // The gate's reduction pictured as one of four images.
    class GateGrMeter : public Widget_Meter {
    public:
        enum State { Off, Low, Mid, High };

        GateGrMeter(QWidget* parent, bool chView);

        // Off while inactive; low while the level is at full scale; high once the reduction
        // reaches the range; mid between.
        static State stateFor(bool active, int32_t level, int32_t range);
        static const char* imageFor(State state, bool chView);

        void setRange(int32_t range) { m_range = range; }
        int32_t range() const { return m_range; }
        void setChView(bool chView) { m_chView = chView; }
        // Starts or stops the metering and remembers which.
        void setActive(bool active);
        bool isActive() const { return m_active; }

        void paintMeter(QPainter& painter, const QRect& rect) override;

    private:
        int32_t m_range = 0;
        bool m_chView;
        bool m_active = true;
    };

    Widget_ModuleThumbGate(QWidget* parent, int32_t style);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    GateGrMeter* meter() const { return m_meter; }
    const QRegion& meterRegion() const { return m_meterRegion; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    UIWidgets::LocalValue m_stepper;
    UIWidgets::PALabel* m_threshold = nullptr;
    GateGrMeter* m_meter = nullptr;
    QRect m_meterRect;
    QRegion m_meterRegion;
    // False for a channel without dynamics meters.
    bool m_metered = true;
};

} // namespace ZEPHRA

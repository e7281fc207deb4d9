#pragma once

#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"

#include <cstdint>

namespace ZEPHRA {

// The compressor module's display mode for the height its owner has for it: 0 up to 185 pixels,
// 1 up to 232, 2 above.
int32_t compThumbModeForHeight(int32_t height);

// The module thumbnail of a channel's compressor module (a compressor or a de-esser); the
// compressor in its one-knob mode shows the one-knob depth, which the screen encoder then steps.
// GUI thread only.
class Widget_ModuleThumbComp : public Widget_ModuleThumbDynamics {
    Q_OBJECT
public:
    Widget_ModuleThumbComp(QWidget* parent, int32_t style, int32_t displayMode);

    int32_t paintContent(QPainter& painter) override;

    int32_t displayMode() const { return m_displayMode; }

protected:
    void recomputeModule() override;
    uint32_t markerSlot() const override;
    void encoderTarget(ModelFramework::IModelData*& data, const Expression::IExpression*& expression) const override;

private:
    bool isCompressor() const;
    bool isOneKnobMode() const;

    UIWidgets::PABase* m_oneKnob = nullptr;
    int32_t m_displayMode;
};

// The module thumbnail of a channel's ducker (the gate module in its ducking type). GUI thread only.
class Widget_ModuleThumbDucker : public Widget_ModuleThumbDynamics {
    Q_OBJECT
public:
    Widget_ModuleThumbDucker(QWidget* parent, int32_t style);

protected:
    void recomputeModule() override;
    uint32_t markerSlot() const override;
};

} // namespace ZEPHRA

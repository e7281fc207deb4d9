#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QString>

#include <cstdint>

namespace Expression {
class IExpression;
}

namespace UIWidgets {
class PALabel;
}

namespace ZEPHRA {

// The module thumbnail of a channel's delay: the delay time in the display unit of the
// preferences (one value, or left and right for a stereo pair), the unit and the on state in the
// title; the screen encoder steps the time. GUI thread only.
class Widget_ModuleThumbDelay : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    // The display units of "/ConsoleSetup/Preference:0/Delay:0/Scale:0".
    enum Unit : int32_t { Meter = 0, Feet = 1, Millisecond = 2, Frame = 3, Sample = 4 };

    Widget_ModuleThumbDelay(QWidget* parent, int32_t style);

    // The unit's text and shared expression; any other value is the frame.
    static QString unitText(int32_t unit);
    static const Expression::IExpression* unitExpression(int32_t unit);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    int32_t paintContent(QPainter& painter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    UIWidgets::PALabel* title() const { return m_title; }
    UIWidgets::PALabel* value() const { return m_value; }
    UIWidgets::PALabel* leftValue() const { return m_left; }
    UIWidgets::PALabel* rightValue() const { return m_right; }
    UIWidgets::PALabel* unitLabel() const { return m_unit; }

private:
    bool isOn() const override;
    int32_t applyUnit();

    UIWidgets::LocalValue m_stepper;
    UIWidgets::PALabel* m_title = nullptr;
    UIWidgets::PALabel* m_value = nullptr;
    UIWidgets::PALabel* m_left = nullptr;
    UIWidgets::PALabel* m_right = nullptr;
    UIWidgets::PALabel* m_unit = nullptr;
    int32_t m_offsetY = 0;
};

} // namespace ZEPHRA

#pragma once

#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleComp.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <string>

namespace UIWidgets {
class PAButton;
}

// The compressor panel of input channel 1 in a shown window over a fake model: threshold -20 dB
// (scaling 100, -54 to 0 dB), output gain 0 dB, depth 0 to 100 at 0, compressor and one-knob
// off, the open module the compressor's. Needs the application.
class CompPanelModel {
public:
    static constexpr const char* kOpenModule = "/ConsoleStatus/GUI:0/Module:0";

    CompPanelModel();

    // A parameter below the input channel's "Comp:0/", for example "Bank:0/OneKnob:0/On:0".
    FakeModelData& comp(const std::string& name);
    FakeModelData& threshold() { return comp("Bank:0/Compressor:0/Threshold:0"); }
    FakeModelData& depth() { return comp("Bank:0/OneKnob:0/Depth:0"); }
    FakeModelData& oneKnob() { return comp("Bank:0/OneKnob:0/On:0"); }
    FakeModelData& openModule();
    // Sets the value and tells the observers, as the model's change tick does.
    static void change(FakeModelData& data, const KVariant& value, uint8_t origin = 0);
    UIWidgets::PAButton* button(const char* name) const;
    // A press and release on the button, as the user gives it.
    void click(const char* name) const;

    FakeCollection m_model;
    Expression::DefaultExpression m_linear { 30, 330 };
    Expression::ExpressionCollection m_expressions;
    UIWidgets::PAWidget m_window;
    ZEPHRA::Widget_SelChModuleComp* m_panel = nullptr;

private:
    std::string m_channel;
};

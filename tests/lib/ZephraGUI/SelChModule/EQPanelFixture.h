#pragma once

#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"

#include "expression/DefaultExpression.h"
#include "expression/ExpressionCollection.h"

#include <QMouseEvent>
#include <QTest>

#include <string>

// The EQ panel of input channel 1 over a fake model: bands at distinct places on the graph, the
// high-pass below 600 Hz, knob assign F, the open module the EQ's.
class EQPanelFixture : public CommonFixture {
protected:
    static constexpr const char* kKnobAssign = "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0";
    static constexpr const char* kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
    static constexpr const char* kBandSelect = "/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:3";

    EQPanelFixture();
    ~EQPanelFixture() override;

    // A parameter below "<channel>/PEQ:0/Bank:0/" of the first channel of the kind.
    FakeModelData& bank(const std::string& name, int32_t kind = ZEPHRA::ZephraChInfo::kInput);
    static std::string channelAddress(int32_t kind);
    // The EQ of one channel: bands at distinct places, the high-pass below 600 Hz.
    void addChannel(const std::string& channel);
    FakeModelData& parameter(const std::string& path);
    // Sets the value and tells the panel, as the model's change tick does.
    void change(FakeModelData& data, const KVariant& value, uint8_t origin = 0);

    UIWidgets::PAButton* handle(ZEPHRA::Widget_SelChModuleEQ::Handle index) { return m_panel->handle(index); }
    // Where the panel puts the handle's centre.
    QPoint centreOf(ZEPHRA::Widget_SelChModuleEQ::Handle index) { return handle(index)->pos() + QPoint(41, 44); }
    // Gives the handle keyboard focus and waits until the panel has it as its focused handle.
    void focus(ZEPHRA::Widget_SelChModuleEQ::Handle index);
    // Drives the graph's mouse handler as its delegate does (no input throttle).
    void graphMouse(QEvent::Type type, const QPoint& position);
    // Press, the press delay run out, then the moves (relative to the press), then release.
    void drag(const QPoint& from, const QPoint& by);
    UIWidgets::PAWidget* child(const char* name);

    FakeCollection m_model;
    // Every parameter converts linearly, as most of the console's do.
    Expression::DefaultExpression m_linear { 30, 330 };
    Expression::ExpressionCollection m_expressions;
    UIWidgets::PAWidget m_window;
    ZEPHRA::Widget_SelChModuleEQ* m_panel = nullptr;
};

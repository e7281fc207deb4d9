/*
 * Specialises the shared dynamics panel for one channel's gate or ducker. The constructor builds
 * the panel, which calls back into createCurve, and then binds slots 1 to 4. The type in slot 1
 * steers the rest: isGate decides what the alias in the addresses becomes and which shape
 * applyGateType gives the curve. When the type changes, modelValueChanged first rebinds the
 * parameters, then switches the curve, and finally brings the new values into curve and handle.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGate.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"
#include "ZephraGUI/Common/widget_GateCurve.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <cstring>
#include <iterator>

namespace ZEPHRA {

namespace {
    // The order must match the Slot enum, because the constructor numbers these names upwards from
    // SlotType.
    const char* const kSlotParameters[] = {
        "#SEL_CH/Gate:0/Bank:0/Type:0",
        "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0",
        "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Range:0",
        "#SEL_CH/Gate:0/On:0",
    };
    // These numbers are the curve's own slots, so the threshold is 1 here but 2 on the panel.
    const Widget_SelChModuleGateComp::CurveBinding kCurveBindings[] = {
        { 0, "/ConsoleSetup/Common:0/SelectedCH:0" },
        { 1, "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0" },
        { 2, "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Range:0" },
        { 3, "#SEL_CH/Gate:0/On:0" },
    };
    const char* const kGateTypeAlias = "#GATE_TYPE";
} // namespace

Widget_SelChModuleGate::Widget_SelChModuleGate(QWidget* parent)
    : Widget_SelChModuleGateComp(parent)
{
    setObjectName(QStringLiteral("Widget_SelChModuleGate"));
    setModuleId(kModuleId);
    setModuleViewName(QStringLiteral("View_SelChGate"));

    (void)buildPanel(SelChModuleLayout::gateTable(), SelChGateConstants::kOpenButton,
        SelChGateConstants::kOpenButtonWrapper, { "Dyn1On" }, SelChGateConstants::kParameterLabels,
        static_cast<int32_t>(std::size(SelChGateConstants::kParameterLabels)));
    // The switch writes with kOrigin, by which followOnSwitch tells a change made on this panel
    // from others.
    if (auto* on = findChild<UIWidgets::PAButton*>(QStringLiteral("Dyn1On")))
        on->setWriteFlag(kOrigin);
    uint32_t slot = SlotType;
    for (const char* name : kSlotParameters)
        (void)setParameterName(QString::fromLatin1(name), slot++, true);
}

Widget_SelChModuleGate::~Widget_SelChModuleGate() = default;

// Reached through buildPanel, which this class's constructor calls; from a base constructor the
// virtual call would run the base version and leave no curve.
int32_t Widget_SelChModuleGate::createCurve(UIWidgets::PABase* parent)
{
    auto* curve = new Widget_GateCurve(parent, kCurvePanelMode, Widget_GateCurve::Gate, kCurveDrawing);
    return adoptCurve(curve, kCurveBindings, static_cast<int32_t>(std::size(kCurveBindings)));
}

bool Widget_SelChModuleGate::isGate() const
{
    bool text = false;
    const KVariant type = parameterValue(SlotType);
    const char* name = type.getString(&text);
    return text && name != nullptr && std::strcmp(name, "GATE") == 0;
}

bool Widget_SelChModuleGate::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = Widget_SelChModuleGateComp::evaluateParameterAddress(widget, parameter);
    // The type's own address carries no alias, so isGate can read slot 1 while other addresses are
    // still being resolved. While ducking, #GATE_TYPE:0/Range:0 becomes Ducking:0/Range:0.
    if (parameter.contains(QLatin1String(kGateTypeAlias)))
        parameter.replace(QLatin1String(kGateTypeAlias), isGate() ? QStringLiteral("Gate") : QStringLiteral("Ducking"));
    return result;
}

int32_t Widget_SelChModuleGate::applyGateType()
{
    auto* gateCurve = qobject_cast<Widget_GateCurve*>(curve());
    if (gateCurve == nullptr)
        return UIWidgets::kResultFailed;
    const bool gate = isGate();
    const uint32_t type = gate ? Widget_GateCurve::Gate : Widget_GateCurve::Ducker;
    // An unchanged type skips the reload, so a caller that needs fresh values reloads them itself,
    // as modelValueChanged does with updateCurve.
    if (gateCurve->type() == type)
        return UIWidgets::kResultOk;
    gateCurve->setType(type);
    gateCurve->setLabel(gate ? QString() : QStringLiteral("Duck"));
    return gateCurve->reloadParameters();
}

int32_t Widget_SelChModuleGate::refreshPanel()
{
    int32_t result = Widget_SelChModuleGateComp::refreshPanel();
    // The results are OR-ed so that the sign bit of one failure survives in the combined result.
    result |= applyGateType();
    result |= setGrMeterOn(parameterBool(SlotOn));
    return result;
}

int32_t Widget_SelChModuleGate::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_SelChModuleGateComp::modelValueChanged(slot, modelData);
    if (result < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case SlotType:
        // Threshold, range and the labels move to the other type's collection.
        (void)rebindParameters(true);
        (void)applyGateType();
        // The other type has its own threshold and range, so the curve and the handle must be
        // refreshed too.
        [[fallthrough]];
    case SlotThreshold:
    case SlotRange:
        // The curve may hear of the change after the panel: it reads the value first.
        (void)updateCurve();
        (void)moveHandle(handle());
        break;
    case SlotOn:
        (void)followOnSwitch(SlotOn, modelData);
        break;
    default:
        return result;
    }
    update();
    return result;
}

int32_t Widget_SelChModuleGate::setThresholdFromHandle(UIWidgets::PAButton*, const QPoint& centre)
{
    int32_t level = 0;
    if (scaledLevelAt(centre, modelData(SlotThreshold), level) < 0)
        return UIWidgets::kResultFailed;
    (void)setParameterValue(KVariant(level), SlotThreshold);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGate::encoderHandle(PAWidget&, UIWidgets::HUIEncoderEvent& event, bool&)
{
    return stepSlotByEncoder(SlotThreshold, event);
}

} // namespace ZEPHRA

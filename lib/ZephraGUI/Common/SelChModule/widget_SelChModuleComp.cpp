/*
 * Runs the compressor panel on top of the shared gate/compressor base, adding the curve's bindings
 * and everything that depends on one-knob mode. Model changes reach modelValueChanged, which lets
 * the base act first and then updates the labels, the curve and the handle. User input goes the
 * other way: a dragged handle or an encoder step is written to the threshold slot, or to the depth
 * slot while one-knob is on. The mode is read from the model each time and not cached, so these
 * paths agree as soon as the switch changes.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleComp.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"
#include "ZephraGUI/Common/widget_CompCurve.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/Common/widget_ParameterLabel.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"

#include <QVariantMap>

#include <algorithm>
#include <iterator>

namespace ZEPHRA {

namespace {
    // Bound in this order, the knee last.
    const Widget_SelChModuleGateComp::CurveBinding kCurveBindings[] = {
        { 0, "/ConsoleSetup/Common:0/SelectedCH:0" },
        { 1, "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0" },
        { 2, "#SEL_CH/Comp:0/Bank:0/Compressor:0/Ratio:0" },
        { 4, "#SEL_CH/Comp:0/Bank:0/Compressor:0/Gain:0" },
        { 6, "#SEL_CH/Comp:0/On:0" },
        { 5, "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0" },
        { 3, "#SEL_CH/Comp:0/Bank:0/Compressor:0/Knee:0" },
    };
    const char* const kConfirmView = "View_ConfirmCompOneKnob";
    // The top step of a 0..100 depth lands one short of it.
    constexpr uint32_t kTopStepShort = 99;
    constexpr uint32_t kTopStep = 100;
} // namespace

Widget_SelChModuleComp::Widget_SelChModuleComp(QWidget* parent)
    : Widget_SelChModuleGateComp(parent)
{
    setObjectName(QStringLiteral("Widget_SelChModuleComp"));
    setModuleId(kModuleId);
    setModuleViewName(QStringLiteral("View_SelChComp"));

    (void)buildPanel(SelChModuleLayout::compTable(), SelChCompConstants::kOpenButton,
        SelChCompConstants::kOpenButtonWrapper, { "Dyn2On", "ButtonOneKnob" }, SelChCompConstants::kParameterLabels,
        static_cast<int32_t>(std::size(SelChCompConstants::kParameterLabels)));
    // Looked up by object name, so it must follow buildPanel, which creates the layout's children;
    // a layout without this button leaves the confirmation unconnected.
    if (auto* oneKnob = findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonOneKnob")))
        connect(oneKnob, &UIWidgets::PAButton::confirmStateChange, this, &Widget_SelChModuleComp::confirmStateChangeEvent);
    if (auto* on = findChild<UIWidgets::PAButton*>(QStringLiteral("Dyn2On")))
        on->setWriteFlag(kOrigin);
    // Slots are handed out by counting up from SlotOn, so the order of kSlotParameters must match
    // the Slot enum: the third name, the threshold, lands on slot 3. Slot 0 is left to the open
    // module.
    uint32_t slot = SlotOn;
    for (const char* name : SelChCompConstants::kSlotParameters)
        (void)setParameterName(QString::fromLatin1(name), slot++, true);
}

Widget_SelChModuleComp::~Widget_SelChModuleComp() = default;

int32_t Widget_SelChModuleComp::createCurve(UIWidgets::PABase* parent)
{
    auto* curve = new Widget_CompCurve(parent, kCurvePanelMode, Widget_CompCurve::Compressor, kCurveDrawing);
    // The numbers in kCurveBindings are separate from this panel's Slot values: the threshold is 1
    // there but slot 3 in the panel.
    return adoptCurve(curve, kCurveBindings, static_cast<int32_t>(std::size(kCurveBindings)));
}

// Counts as off while the slot has no model data, so an unbound panel behaves as in manual mode.
bool Widget_SelChModuleComp::isOneKnobOn() const
{
    return modelData(SlotOneKnobOn) != nullptr && parameterInt(SlotOneKnobOn) != 0;
}

void Widget_SelChModuleComp::enableLabels()
{
    const bool enabled = !isOneKnobOn();
    for (Widget_ParameterLabel* label : labels())
        label->setEnabled(enabled);
}

int32_t Widget_SelChModuleComp::refreshPanel()
{
    // The base refreshes first, then the labels and the meter are set from the current switches.
    // The results are joined with OR, so the sign bit of a failure in either one survives and the
    // sum still tests as negative.
    const int32_t result = Widget_SelChModuleGateComp::refreshPanel();
    enableLabels();
    return result | setGrMeterOn(parameterBool(SlotOn));
}

int32_t Widget_SelChModuleComp::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_SelChModuleGateComp::modelValueChanged(slot, modelData);
    // A failure in the base stops here, before any slot is handled or a repaint is asked for.
    if (result < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case SlotOn:
        (void)followOnSwitch(SlotOn, modelData);
        break;
    case SlotOneKnobOn:
        // The labels change state before focus is restored, so the choice of focus sees which of
        // them are enabled in the new mode.
        enableLabels();
        (void)restoreFocus();
        break;
    case SlotThreshold:
    case SlotGain:
    case SlotDepth:
        // The curve may hear of the change after the panel: it reads the value first.
        (void)updateCurve();
        (void)moveHandle(handle());
        break;
    default:
        // Slots not handled above return without the repaint below; the base has already dealt
        // with them.
        return result;
    }
    update();
    return result;
}

// Turns a threshold into a depth by finding its step on the threshold's own scale, divided into as
// many steps as the depth has, and counting that step back from the top. Nothing is written to the
// model, and depth is left untouched on failure.
int32_t Widget_SelChModuleComp::depthForThreshold(int32_t threshold, uint32_t& depth) const
{
    ModelFramework::IModelData* depthData = modelData(SlotDepth);
    ModelFramework::IModelData* thresholdData = modelData(SlotThreshold);
    const Expression::IExpression* conversion = expression(SlotThreshold);
    if (depthData == nullptr || thresholdData == nullptr || conversion == nullptr)
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    const int32_t steps = depthData->getMaximum(&error).getInteger() - depthData->getMinimum(&error).getInteger();
    // An empty or reversed depth range has no steps to divide the threshold's scale into, and the
    // count is cast to unsigned below.
    if (steps <= 0)
        return UIWidgets::kResultFailed;
    KVariant current;
    UIWidgets::ValueInfo info;
    (void)localValue().readValueInfo(current, info, thresholdData);
    uint32_t index = 0;
    if (conversion->toIndex(index, static_cast<uint32_t>(steps), KVariant(threshold), info) < 0)
        return UIWidgets::kResultFailed;
    if (index == kTopStepShort)
        index = kTopStep;
    // The direction is reversed because a lower threshold means more compression. With 100 steps,
    // index 30 gives depth 70, while index 99 has just been raised to 100 and gives 0.
    depth = static_cast<uint32_t>(steps) - index;
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleComp::setThresholdFromHandle(UIWidgets::PAButton*, const QPoint& centre)
{
    int32_t level = 0;
    if (scaledLevelAt(centre, modelData(SlotThreshold), level) < 0)
        return UIWidgets::kResultFailed;
    // The limits hold in both modes, since the depth is derived from the clamped value: a level of
    // 250 becomes 0 and -6000 becomes -5400.
    const int32_t threshold = std::clamp(level, kLowestThreshold, kHighestThreshold);
    if (!isOneKnobOn())
        return setParameterValue(KVariant(threshold), SlotThreshold) < 0 ? UIWidgets::kResultFailed
                                                                       : UIWidgets::kResultOk;
    uint32_t depth = 0;
    if (depthForThreshold(threshold, depth) < 0)
        return UIWidgets::kResultFailed;
    return setParameterValue(KVariant(depth), SlotDepth) < 0 ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleComp::encoderHandle(PAWidget&, UIWidgets::HUIEncoderEvent& event, bool&)
{
    // The slot is chosen anew for each event, so the encoder follows a change of mode without
    // being rebound.
    return stepSlotByEncoder(isOneKnobOn() ? SlotDepth : SlotThreshold, event);
}

// Runs before the button changes state. Refusing a user and asking for confirmation both set
// returnConsumed to false; switching off returns without touching it.
void Widget_SelChModuleComp::confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    if (pButton == nullptr)
        return;
    ZephraUserLevelFacade rights;
    if (!rights.isChPermitted(chInfo(), kOneKnobRightClass)) {
        // A refused user changes nothing.
        (void)rights.notifyPermissionDenied();
        returnConsumed = false;
        return;
    }
    ModelFramework::IModelData* oneKnob = modelData(SlotOneKnobOn);
    if (oneKnob == nullptr)
        return;
    // Done before the on/off test, so pressing the button opens this module whether one-knob is
    // being switched on or off.
    if (!isOpenModule())
        (void)setParameterValue(KVariant(kModuleId), SlotOpenModule);
    // One-knob is on at this point, so the press switches it off, which needs no confirmation.
    if (parameterInt(SlotOneKnobOn) != 0)
        return;
    // Only the confirmation switches one-knob on: without it (no address, no GUI system)
    // nothing switches.
    int32_t error = 0;
    const char* address = oneKnob->getPath(&error);
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (address != nullptr && error >= 0 && guiSystem != nullptr) {
        // The view is given the model address of the switch, through which it can write the value
        // itself once the user agrees.
        const QVariantMap properties { { QStringLiteral("_ModelAdrs"), QString::fromLatin1(address) } };
        (void)guiSystem->openView(QString::fromLatin1(kConfirmView), properties, true);
    }
    returnConsumed = false;
}

} // namespace ZEPHRA

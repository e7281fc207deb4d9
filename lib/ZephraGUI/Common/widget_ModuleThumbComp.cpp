/*
 * Implements the compressor and ducker thumbnails on top of a shared dynamics thumbnail, which
 * gets a layout table and two meter points from each constructor. The constructors also bind model
 * parameters to numbered slots, and the later methods read the state back through those slots. For
 * the compressor, the type and one-knob slots decide together whether the threshold or the depth
 * is shown, painted and offered to the encoder. The ducker has a single threshold and no such
 * modes.
 */
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"

#include <QPainter>

#include <cstring>

namespace ZEPHRA {

namespace {
    enum CompSlot : uint32_t {
        CompType = 3,
        CompOneKnobOn = 4,
        CompDepth = 5,
        CompThreshold = 6,
    };
    // The order must match CompSlot: the constructor numbers these from slot 2, giving on 2, type
    // 3, one-knob switch 4 and depth 5. The threshold is bound to slot 6 separately because
    // recomputeModule sets it again.
    const char* const kCompSlots[] = {
        "#SEL_CH/Comp:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/Type:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/Depth:0",
    };
    const char* const kCompThreshold = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0";
    const char* const kDeEsserThreshold = "#SEL_CH/Comp:0/Bank:0/DeEsser:0/Threshold:0";
    const char* const kCompressorType = "COMP";

    enum DuckerSlot : uint32_t { DuckerThreshold = 3 };
    const char* const kDuckerOn = "#SEL_CH/Gate:0/On:0";
    const char* const kDuckingThreshold = "#SEL_CH/Gate:0/Bank:0/Ducking:0/Threshold:0";

    constexpr uint32_t kSlotOn = 2;
    const char* const kOneKnobOn = ":/ModuleThumb/icon_1knob_on";
    const char* const kOneKnobOff = ":/ModuleThumb/icon_1knob_off";
    const char* const kCompGrOff[] = { ":/ModuleThumb/Comp/Comp_1_GR_off", ":/ModuleThumb/Comp/Comp_2_GR_off",
        ":/ModuleThumb/Comp/Comp_3_GR_off", ":/ChView/Comp/COMP_gr_off" };

    constexpr int32_t kCompKeyInPoint = 16;
    constexpr int32_t kCompGainReductionPoint = 17;
    constexpr int32_t kDuckerKeyInPoint = 11;
    constexpr int32_t kDuckerGainReductionPoint = 12;
    constexpr uint32_t kDepthFont = 10;
    constexpr int kDepthAlignment = 34;
    constexpr qreal kDimmedOpacity = 0.3;

    void preload(const char* image)
    {
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    }

    int32_t validMode(int32_t mode)
    {
        // A mode outside the range falls back to 0, so the base class and m_displayMode get the
        // same valid value.
        return mode >= 0 && mode < Widget_ModuleThumbDynamics::kModes ? mode : 0;
    }
} // namespace

int32_t compThumbModeForHeight(int32_t height)
{
    // Both limits are inclusive: 185 gives 0, 186 and 232 give 1, and 233 gives 2.
    if (height <= 185)
        return 0;
    return height <= 232 ? 1 : 2;
}

// The one-knob child is looked up by name once the base constructor has received the layout table,
// so the name here must match the table's. It is null if no such child exists, which
// recomputeModule allows for.
Widget_ModuleThumbComp::Widget_ModuleThumbComp(QWidget* parent, int32_t style, int32_t displayMode)
    : Widget_ModuleThumbDynamics(parent, style, QStringLiteral("Comp"), ModuleThumbCompLayout::table(), kCompKeyInPoint,
        kCompGainReductionPoint, validMode(displayMode))
    , m_oneKnob(findChild<UIWidgets::PABase*>(QStringLiteral("OneKnob")))
    , m_displayMode(validMode(displayMode))
{
    preloadImageRows({ 0, 1, 2, kChViewRow });
    for (const char* image : kCompGrOff)
        preload(image);
    preload(kOneKnobOn);
    uint32_t slot = kSlotOn;
    for (const char* name : kCompSlots)
        setParameterName(QString::fromLatin1(name), slot++, false);
    setParameterName(QString::fromLatin1(kCompThreshold), CompThreshold, false);
    setModuleViewName(QStringLiteral("View_SelChComp"));
}

bool Widget_ModuleThumbComp::isCompressor() const
{
    ModelFramework::IModelData* data = modelData(CompType);
    // Without type data the module counts as a de-esser, which also rules out the one-knob mode.
    if (data == nullptr)
        return false;
    int32_t error = 0;
    // The variant stays in a local while its text is compared, so the pointer is not taken from a
    // temporary.
    const KVariant type = data->getValue(0, nullptr, &error);
    const char* text = type.getString();
    return text != nullptr && std::strcmp(text, kCompressorType) == 0;
}

bool Widget_ModuleThumbComp::isOneKnobMode() const
{
    // The switch counts for the compressor type alone: a de-esser with the switch on still shows
    // its threshold.
    return isCompressor() && slotValue(CompOneKnobOn) != 0;
}

// Swaps the threshold label and marker against the one-knob area, so one of the two sets is
// visible at a time. The label is bound to the current type's threshold even while it is hidden.
void Widget_ModuleThumbComp::recomputeModule()
{
    const bool oneKnob = isOneKnobMode();
    if (UIWidgets::PALabel* label = thresholdLabel()) {
        label->setVisible(!oneKnob);
        (void)label->setParameterName(
            QString::fromLatin1(isCompressor() ? kCompThreshold : kDeEsserThreshold), 0, true);
    }
    if (marker() != nullptr)
        marker()->setVisible(!oneKnob);
    if (m_oneKnob != nullptr) {
        m_oneKnob->setVisible(oneKnob);
        (void)m_oneKnob->setBackground(
            KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, isOn() ? kOneKnobOn : kOneKnobOff);
    }
    // The marker follows the compressor's threshold for both types.
    (void)setParameterName(QString::fromLatin1(kCompThreshold), CompThreshold, false);
}

uint32_t Widget_ModuleThumbComp::markerSlot() const
{
    return slotValue(CompOneKnobOn) != 0 ? 0u : static_cast<uint32_t>(CompThreshold);
}

void Widget_ModuleThumbComp::encoderTarget(
    ModelFramework::IModelData*& data, const Expression::IExpression*& targetExpression) const
{
    if (!isOneKnobMode()) {
        Widget_ModuleThumbDynamics::encoderTarget(data, targetExpression);
        return;
    }
    // The expression is fetched only when the depth has data, so a missing depth gives the caller
    // null for both outputs.
    data = modelData(CompDepth);
    targetExpression = data != nullptr ? expression(CompDepth) : nullptr;
}

int32_t Widget_ModuleThumbComp::paintContent(QPainter& painter)
{
    if (isOneKnobMode()) {
        // The saved state keeps the dimmed opacity, pen and font from reaching the base class's
        // painting below.
        painter.save();
        if (!isOn())
            painter.setOpacity(kDimmedOpacity);
        painter.setPen(Qt::white);
        painter.setFont(UIWidgets::ResourceCache::instance().font(kDepthFont));
        const QRect area(isChViewStyle() ? 38 : 40, 3, 50, 24);
        // QString replaces %1 and keeps the last percent sign, so a depth of 50 is drawn as "50%".
        painter.drawText(area, kDepthAlignment, QStringLiteral("%1%").arg(slotValue(CompDepth)));
        painter.restore();
    }
    return Widget_ModuleThumbDynamics::paintContent(painter);
}

Widget_ModuleThumbDucker::Widget_ModuleThumbDucker(QWidget* parent, int32_t style)
    : Widget_ModuleThumbDynamics(parent, style, QStringLiteral("Ducker"), ModuleThumbCompLayout::duckerTable(),
        kDuckerKeyInPoint, kDuckerGainReductionPoint, 0)
{
    preloadImageRows({ 0, kChViewRow });
    // The same row numbers index the four gain-reduction images, so kChViewRow must stay below 4.
    preload(kCompGrOff[0]);
    preload(kCompGrOff[kChViewRow]);
    preload(kOneKnobOn);
    setParameterName(QString::fromLatin1(kDuckerOn), kSlotOn, false);
    setParameterName(QString::fromLatin1(kDuckingThreshold), DuckerThreshold, false);
    setModuleViewName(QStringLiteral("View_SelChGate"));
}

// Binds the label and the marker's slot to the same ducking threshold, so the read-out and the
// marker follow one value.
void Widget_ModuleThumbDucker::recomputeModule()
{
    if (UIWidgets::PALabel* label = thresholdLabel())
        (void)label->setParameterName(QString::fromLatin1(kDuckingThreshold), 0, true);
    (void)setParameterName(QString::fromLatin1(kDuckingThreshold), DuckerThreshold, false);
}

uint32_t Widget_ModuleThumbDucker::markerSlot() const
{
    return DuckerThreshold;
}

} // namespace ZEPHRA

/*
 * Shows one channel's gate: a threshold label built by the factory and a meter picture.
 * setThumbChInfo() aims the meter at the channel, rebinds the parameters and ends in recompute(),
 * which turns the On and Range parameters into the meter's active state and range and enables the
 * label to match. Parameter changes and show events lead to recompute() as well. Metering takes a
 * shorter path: updateOverlay() works on the meter's region alone, and paintOverlay() picks the
 * image from the level at that moment.
 */
#include "ZephraGUI/Common/widget_ModuleThumbGate.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    enum Slot : uint32_t { SlotOn = 2, SlotRange = 3 };
    const char* const kOn = "#SEL_CH/Gate:0/On:0";
    const char* const kRange = "#SEL_CH/Gate:0/Bank:0/Gate:0/Range:0";

    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    const QRect kMeterGeometry(20, 33, 55, 14);
    constexpr int32_t kMeterPoint = 12;
    constexpr int32_t kHorizontal = 1;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kBottom = -126;
    // A gate closed as far as it goes reads the bottom of the scale.
    constexpr int32_t kDeepestRange = -327;
    constexpr qreal kDimmedOpacity = 0.3;

    const char* const kImages[2][4] = {
        { ":/ModuleThumb/Gate/Gate_meter_off", ":/ModuleThumb/Gate/Gate_meter_low", ":/ModuleThumb/Gate/Gate_meter_mid",
            ":/ModuleThumb/Gate/Gate_meter_high" },
        { ":/ChView/Gate/Gate_meter_off", ":/ChView/Gate/Gate_meter_low", ":/ChView/Gate/Gate_meter_mid",
            ":/ChView/Gate/Gate_meter_high" },
    };
} // namespace

Widget_ModuleThumbGate::GateGrMeter::GateGrMeter(QWidget* parent, bool chView)
    : Widget_Meter(parent, 0, kMeterPoint, 0)
    , m_chView(chView)
{
}

// The tests run in order, so an inactive gate is Off at every level. More reduction is a lower
// number: with a range of -40, a level of 0 gives Low, -15 gives Mid, and -40 or below gives High.
Widget_ModuleThumbGate::GateGrMeter::State Widget_ModuleThumbGate::GateGrMeter::stateFor(
    bool active, int32_t level, int32_t range)
{
    if (!active)
        return Off;
    if (level >= 0)
        return Low;
    // A range of -327 lies below -126, so comparing the two would leave a fully closed gate at
    // Mid; the second test makes it High.
    if (range >= level || (level == kBottom && range == kDeepestRange))
        return High;
    return Mid;
}

const char* Widget_ModuleThumbGate::GateGrMeter::imageFor(State state, bool chView)
{
    // State indexes the columns of kImages, so the order off, low, mid, high must stay the same in
    // the enum and in both rows.
    return kImages[chView ? 1 : 0][state];
}

void Widget_ModuleThumbGate::GateGrMeter::setActive(bool active)
{
    m_active = active;
    (void)(active ? startMetering() : stopMetering());
}

void Widget_ModuleThumbGate::GateGrMeter::paintMeter(QPainter& painter, const QRect& rect)
{
    // Saving and restoring keeps the dimmed opacity from reaching whatever the caller paints next
    // with this painter.
    painter.save();
    if (!isEnabled())
        painter.setOpacity(kDimmedOpacity);
    // An inactive meter does not ask the accessor for a level. The value used instead has no
    // effect on the picture, because stateFor() returns Off first.
    const int32_t level = m_active ? accessor().relativeLevel() : kBottom;
    const QPixmap image = UIWidgets::ResourceCache::instance().pixmap(
        QString::fromLatin1(imageFor(stateFor(m_active, level, m_range), m_chView)));
    painter.drawPixmap(rect, image);
    painter.restore();
}

Widget_ModuleThumbGate::Widget_ModuleThumbGate(QWidget* parent, int32_t style)
    : Widget_AbstractModuleThumb(parent, 0)
{
    (void)setThumbStyle(style);
    // Both rows are registered whichever style is built, as setChView() can switch the meter to
    // the other row later.
    for (const auto& row : kImages) {
        for (const char* image : row)
            (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    }
    setObjectName(QStringLiteral("Gate"));
    resize(kThumbWidth, kThumbHeight);
    ZephraWidgetFactory factory;
    (void)factory.build(this, ModuleThumbCompLayout::gateTable());
    // The label is looked up by object name after build() has run. The result is null if nothing
    // has that name, so later uses test it.
    m_threshold = findChild<UIWidgets::PALabel*>(QStringLiteral("TextThreshold"));

    m_meter = new GateGrMeter(this, style == ThumbChView);
    (void)m_meter->setOrientation(kHorizontal);
    (void)m_meter->setLevelImage(UIWidgets::BackgroundColour, "#FFFF00");
    (void)m_meter->setBackgroundImage(UIWidgets::BackgroundColour, "#000000");
    m_meter->setPeakHold(false);
    m_meter->setGeometry(kMeterGeometry);
    (void)m_meter->setUpdateInterval(kMeterIntervalMs);
    // The meter widget, the rectangle paintOverlay() draws into and the region isOverlayRegion()
    // compares with all come from one geometry and must change together.
    m_meterRect = kMeterGeometry;
    m_meterRegion = QRegion(m_meterRect);

    setParameterName(QString::fromLatin1(kOn), SlotOn, false);
    setParameterName(QString::fromLatin1(kRange), SlotRange, false);
    setModuleViewName(QStringLiteral("View_SelChGate"));
}

int32_t Widget_ModuleThumbGate::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    // The answer is kept for paintOverlay(). The rebind has to come before recompute(), which
    // reads its values through the slots.
    m_metered = aimDynamicsMeters(*this, channel.getKind(), channel.getNumber());
    (void)rebindParameters(false);
    return recompute();
}

int32_t Widget_ModuleThumbGate::recompute()
{
    int32_t error = 0;
    ModelFramework::IModelData* on = modelData(SlotOn);
    // An unbound On parameter counts as off.
    const bool isOn = on != nullptr && on->getValue(0, nullptr, &error).getInteger() != 0;
    if (ModelFramework::IModelData* range = modelData(SlotRange)) {
        // The raw value is divided by its scaling and loses its fraction: -4050 with a scaling of
        // 100 becomes -40. If Range is unbound, the meter keeps the range it had.
        const int32_t scaling = range->getScaling(&error);
        // A scaling of 0 counts as 1, as the gate curve reads it.
        m_meter->setRange(range->getValue(0, nullptr, &error).getInteger() / (scaling != 0 ? scaling : 1));
    }
    m_meter->setActive(isOn);
    if (m_threshold != nullptr)
        m_threshold->setEnabled(isOn);
    update();
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbGate::isOverlayRegion(const QRegion& region)
{
    // Only an exact match counts, so a repaint that reaches beyond the meter is not taken for a
    // meter-only one.
    return region == m_meterRegion;
}

int32_t Widget_ModuleThumbGate::updateOverlay()
{
    repaintChangedMeters({ m_meter }, m_meterRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbGate::paintOverlay(QPainter& painter)
{
    // A channel without dynamics meters gets no picture here, not even the off image.
    if (m_metered)
        m_meter->paintMeter(painter, m_meterRect);
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbGate::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // The encoder steps the parameter behind the threshold label, with the label's own expression.
    // Without a label or its data, both are passed as null.
    ModelFramework::IModelData* threshold = m_threshold != nullptr ? m_threshold->modelData(0) : nullptr;
    return stepOnScreenEncoder(
        m_stepper, event, threshold, threshold != nullptr ? m_threshold->expression(0) : nullptr);
}

int32_t Widget_ModuleThumbGate::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // As the dynamics thumbnails: recompute directly so the encoder's focus stays.
    (void)recompute();
    return result;
}

void Widget_ModuleThumbGate::showEvent(QShowEvent* event)
{
    Widget_AbstractModuleThumb::showEvent(event);
    (void)recompute();
}

} // namespace ZEPHRA

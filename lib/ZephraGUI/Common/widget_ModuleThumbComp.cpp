#include "ZephraGUI/Common/widget_ModuleThumbComp.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbCompLayout.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QPainter>

#include <cstring>

namespace ZEPHRA {

namespace {
    enum Slot : uint32_t {
        SlotOn = 2,
        SlotType = 3,
        SlotOneKnobOn = 4,
        SlotDepth = 5,
        SlotThreshold = 6,
    };

    const char* const kCompThreshold = "#SEL_CH/Comp:0/Bank:0/Compressor:0/Threshold:0";
    const char* const kDeEsserThreshold = "#SEL_CH/Comp:0/Bank:0/DeEsser:0/Threshold:0";
    const char* const kSlotParameters[] = {
        "#SEL_CH/Comp:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/Type:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "#SEL_CH/Comp:0/Bank:0/OneKnob:0/Depth:0",
    };
    const char* const kCompressorType = "COMP";

    const char* const kOneKnobOn = ":/ModuleThumb/icon_1knob_on";
    const char* const kOneKnobOff = ":/ModuleThumb/icon_1knob_off";
    const char* const kMarkerOn = "#FFFFFF";
    const char* const kMarkerOff = "#979797";

    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    constexpr int32_t kModes = 3;
    constexpr uint32_t kScreenEncoder = 8;
    constexpr uint32_t kWriteFlags = 0;
    constexpr uint32_t kMarkerSteps = 69;
    constexpr int kMarkerX = 14;
    constexpr int kMarkerY = 31;
    constexpr uint32_t kDepthFont = 10;
    constexpr int kDepthAlignment = 34;
    constexpr qreal kDimmedOpacity = 0.3;

    constexpr int32_t kKeyInPoint = 16;
    constexpr int32_t kGainReductionPoint = 17;
    constexpr int32_t kNoMeters = 24;
    // The meter group of each channel kind.
    constexpr int32_t kMeterGroups[ZephraChInfo::kKindCount]
        = { 24, 24, 24, 0, 0, 1, 2, 24, 24, 3, 24, 24, 24, 6, 4, 0 };

    // Key-in level, background and off level, gain-reduction level and background.
    struct MeterImages {
        const char* keyInLevel;
        const char* keyInBackground;
        const char* keyInOff;
        const char* gainReductionLevel;
        const char* gainReductionBackground;
    };
    // The display modes 0..2, then the CH VIEW style.
    const MeterImages kMeterImages[kModes + 1] = {
        { ":/ModuleThumb/Comp/Comp_1_In_fg", ":/ModuleThumb/Comp/Comp_1_In_bg", ":/ModuleThumb/Comp/Comp_1_In_off",
            ":/ModuleThumb/Comp/Comp_1_GR_fg", ":/ModuleThumb/Comp/Comp_1_GR_bg" },
        { ":/ModuleThumb/Comp/Comp_2_In_fg", ":/ModuleThumb/Comp/Comp_2_In_bg", ":/ModuleThumb/Comp/Comp_2_In_off",
            ":/ModuleThumb/Comp/Comp_2_GR_fg", ":/ModuleThumb/Comp/Comp_2_GR_bg" },
        { ":/ModuleThumb/Comp/Comp_3_In_fg", ":/ModuleThumb/Comp/Comp_3_In_bg", ":/ModuleThumb/Comp/Comp_3_In_off",
            ":/ModuleThumb/Comp/Comp_3_GR_fg", ":/ModuleThumb/Comp/Comp_3_GR_bg" },
        { ":/ChView/Comp/COMP_in_fg", ":/ChView/Comp/COMP_in_bg", ":/ChView/Comp/COMP_in_off",
            ":/ChView/Comp/COMP_gr_fg", ":/ChView/Comp/COMP_gr_bg" },
    };
    const char* const kExtraImages[] = { ":/ModuleThumb/Comp/Comp_1_GR_off", ":/ModuleThumb/Comp/Comp_2_GR_off",
        ":/ModuleThumb/Comp/Comp_3_GR_off", ":/ChView/Comp/COMP_gr_off", kOneKnobOn };

    void preload(const char* image)
    {
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    }

    QRect rectIn(const QWidget* widget, const QWidget* ancestor)
    {
        return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
    }
} // namespace

int32_t compThumbModeForHeight(int32_t height)
{
    if (height <= 185)
        return 0;
    return height <= 232 ? 1 : 2;
}

Widget_ModuleThumbComp::Widget_ModuleThumbComp(QWidget* parent, int32_t style, int32_t displayMode)
    : Widget_AbstractModuleThumb(parent, 0)
    , m_displayMode(displayMode >= 0 && displayMode < kModes ? displayMode : 0)
{
    (void)setThumbStyle(style);
    for (const MeterImages& row : kMeterImages) {
        for (const char* image :
            { row.keyInLevel, row.keyInBackground, row.keyInOff, row.gainReductionLevel, row.gainReductionBackground })
            preload(image);
    }
    for (const char* image : kExtraImages)
        preload(image);

    setObjectName(QStringLiteral("Comp"));
    resize(kThumbWidth, kThumbHeight);
    ZephraWidgetFactory factory;
    (void)factory.build(this, ModuleThumbCompLayout::table());
    m_oneKnob = findChild<UIWidgets::PABase*>(QStringLiteral("OneKnob"));
    m_threshold = findChild<UIWidgets::PALabel*>(QStringLiteral("TextThreshold"));
    m_marker = findChild<UIWidgets::PABase*>(QStringLiteral("BaseThreshold"));
    m_keyIn = findChild<Widget_Meter*>(QStringLiteral("MeterKeyIn"));
    m_gainReduction = findChild<Widget_Meter*>(QStringLiteral("MeterGR"));

    const MeterImages& images = kMeterImages[meterImageRow()];
    const auto dress
        = [this](Widget_Meter* meter, int32_t point, const char* level, const char* background, QRect& area) {
              if (meter == nullptr)
                  return;
              (void)meter->setMeterPoint(0, point, ZephraMeterPool::getMeterIndex(0, point), 0);
              meter->setPeakHold(false);
              (void)meter->setLevelImage(UIWidgets::BackgroundImage, level);
              (void)meter->setBackgroundImage(UIWidgets::BackgroundImage, background);
              area = rectIn(meter, this);
              m_meterRegion += area;
          };
    dress(m_keyIn, kKeyInPoint, images.keyInLevel, images.keyInBackground, m_keyInRect);
    dress(m_gainReduction, kGainReductionPoint, images.gainReductionLevel, images.gainReductionBackground,
        m_gainReductionRect);
    if (m_gainReduction != nullptr)
        (void)m_gainReduction->setInverted(true);

    for (uint32_t slot = SlotOn; slot <= SlotDepth; ++slot)
        setParameterName(QString::fromLatin1(kSlotParameters[slot - SlotOn]), slot, false);
    setParameterName(QString::fromLatin1(kCompThreshold), SlotThreshold, false);
    setModuleViewName(QStringLiteral("View_SelChComp"));
}

int32_t Widget_ModuleThumbComp::meterImageRow() const
{
    return isChViewStyle() ? kModes : m_displayMode;
}

int32_t Widget_ModuleThumbComp::slotValue(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    if (data == nullptr)
        return 0;
    int32_t error = 0;
    return data->getValue(0, nullptr, &error).getInteger();
}

bool Widget_ModuleThumbComp::isOn() const
{
    return slotValue(SlotOn) != 0;
}

bool Widget_ModuleThumbComp::isCompressor() const
{
    ModelFramework::IModelData* data = modelData(SlotType);
    if (data == nullptr)
        return false;
    int32_t error = 0;
    const KVariant type = data->getValue(0, nullptr, &error);
    const char* text = type.getString();
    return text != nullptr && std::strcmp(text, kCompressorType) == 0;
}

bool Widget_ModuleThumbComp::isOneKnobMode() const
{
    return isCompressor() && slotValue(SlotOneKnobOn) != 0;
}

void Widget_ModuleThumbComp::aimMeters(int32_t kind, int32_t number)
{
    for (Widget_Meter* meter : findChildren<Widget_Meter*>()) {
        if (kind < 0 || kind >= ZephraChInfo::kKindCount) {
            meter->hide();
            continue;
        }
        const int32_t group = kMeterGroups[kind];
        const int32_t point = meter->accessor().meterPoint();
        (void)meter->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), number);
        meter->show();
    }
}

int32_t Widget_ModuleThumbComp::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    aimMeters(channel.getKind(), channel.getNumber());
    // The names follow the channel through the owner's "#SEL_CH": bind them again.
    (void)rebindParameters(false);
    return recompute();
}

int32_t Widget_ModuleThumbComp::recompute()
{
    const bool on = isOn();
    const MeterImages& images = kMeterImages[meterImageRow()];
    if (m_keyIn != nullptr)
        (void)m_keyIn->setLevelImage(UIWidgets::BackgroundImage, on ? images.keyInLevel : images.keyInOff);
    if (m_gainReduction != nullptr)
        (void)(on ? m_gainReduction->startMetering() : m_gainReduction->stopMetering());
    if (m_threshold != nullptr)
        m_threshold->setEnabled(on);
    m_markerColour = QColor(QLatin1String(on ? kMarkerOn : kMarkerOff));
    if (m_marker != nullptr)
        (void)m_marker->setBackground(
            KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundColour, on ? kMarkerOn : kMarkerOff);

    const bool compressor = isCompressor();
    const bool oneKnob = isOneKnobMode();
    if (m_threshold != nullptr) {
        m_threshold->setVisible(!oneKnob);
        (void)m_threshold->setParameterName(
            QString::fromLatin1(compressor ? kCompThreshold : kDeEsserThreshold), 0, true);
    }
    if (m_marker != nullptr)
        m_marker->setVisible(!oneKnob);
    if (m_oneKnob != nullptr) {
        m_oneKnob->setVisible(oneKnob);
        (void)m_oneKnob->setBackground(
            KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, on ? kOneKnobOn : kOneKnobOff);
    }
    (void)setParameterName(QString::fromLatin1(kCompThreshold), SlotThreshold, false);
    update();
    return UIWidgets::kResultOk;
}

void Widget_ModuleThumbComp::placeMarker()
{
    if (m_threshold == nullptr || m_marker == nullptr || slotValue(SlotOneKnobOn) != 0)
        return;
    ModelFramework::IModelData* threshold = modelData(SlotThreshold);
    if (threshold == nullptr)
        return;
    const uint32_t step = m_stepper.valueIndex(threshold, expression(SlotThreshold), kMarkerSteps);
    m_marker->move(kMarkerX + int(step), kMarkerY);
}

int32_t Widget_ModuleThumbComp::paintContent(QPainter& painter)
{
    if (isOneKnobMode()) {
        painter.save();
        if (!isOn())
            painter.setOpacity(kDimmedOpacity);
        painter.setPen(Qt::white);
        painter.setFont(UIWidgets::ResourceCache::instance().font(kDepthFont));
        const QRect area(isChViewStyle() ? 38 : 40, 3, 50, 24);
        painter.drawText(area, kDepthAlignment, QStringLiteral("%1%").arg(slotValue(SlotDepth)));
        painter.restore();
    }
    placeMarker();
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbComp::isOverlayRegion(const QRegion& region)
{
    return region == m_meterRegion;
}

int32_t Widget_ModuleThumbComp::updateOverlay()
{
    update(m_meterRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbComp::paintOverlay(QPainter& painter)
{
    if (m_keyIn != nullptr && m_keyIn->isVisible())
        m_keyIn->paintMeter(painter, m_keyInRect);
    if (m_gainReduction != nullptr && m_gainReduction->isVisible())
        m_gainReduction->paintMeter(painter, m_gainReductionRect);
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbComp::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    if (event == nullptr || static_cast<uint32_t>(event->panelId().index1()) != kScreenEncoder)
        return false;
    ModelFramework::IModelData* target = nullptr;
    const Expression::IExpression* targetExpression = nullptr;
    if (isOneKnobMode()) {
        target = modelData(SlotDepth);
        targetExpression = target != nullptr ? expression(SlotDepth) : nullptr;
    } else if (m_threshold != nullptr) {
        target = m_threshold->modelData(0);
        targetExpression = target != nullptr ? m_threshold->expression(0) : nullptr;
    }
    if (target == nullptr)
        return true;
    const auto steps = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // A refused step changes nothing; the thumbnail repaints from the model.
    (void)m_stepper.stepValue(target, targetExpression, event->delta(), steps, event->stepMode(), kWriteFlags);
    return true;
}

int32_t Widget_ModuleThumbComp::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // Hiding to re-run the show-time recompute would drop the encoder's focus: recompute directly.
    (void)recompute();
    return result;
}

void Widget_ModuleThumbComp::showEvent(QShowEvent* event)
{
    Widget_AbstractModuleThumb::showEvent(event);
    (void)recompute();
}

} // namespace ZEPHRA

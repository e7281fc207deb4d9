/*
 * Draws an automixer thumbnail: on state, group letter and weight bar as content, with a gain
 * meter and a level lamp as an overlay. A channel change rebinds the three parameters, aims both
 * meters at the channel's number and calls recompute, which also runs on model changes and on
 * showing. paintContent reads the parameters at paint time, whereas the gain meter holds its own
 * image and has to be told about the on state. The meters are repainted through one fixed region,
 * so their movement can be told apart from a change of content.
 */
#include "ZephraGUI/Common/widget_ModuleThumbAutoMixer.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "klib/KVariant.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    enum Slot : uint32_t { SlotOn = 2, SlotGroup = 3, SlotWeight = 4 };
    const char* const kOnPath = "#SEL_CH/AutoMixer:0/On:0";
    const char* const kGroupPath = "#SEL_CH/AutoMixer:0/Group:0";
    const char* const kWeightPath = "#SEL_CH/AutoMixer:0/Weight:0";
    const char* const kThumbBackground = ":/ModuleThumb/AutoMixer/automixer_bg";
    const char* const kSelChBackground = ":/SelChView/Automixer/automixer_bg";
    const char* const kLogo = ":/ModuleThumb/AutoMixer/automixer_vordalogo";
    const char* const kLogoOff = ":/ModuleThumb/AutoMixer/automixer_vordalogo_gray";
    const char* const kGainBase = ":/ModuleThumb/AutoMixer/automixer_gain_lvlmtr_base";
    const char* const kGainOn = ":/ModuleThumb/AutoMixer/automixer_gain_lvlmtr_value";
    const char* const kGainOff = ":/ModuleThumb/AutoMixer/automixer_gain_lvlmtr_value_dis";
    const char* const kWeightBase = ":/ModuleThumb/AutoMixer/automixer_weight_base";
    const char* const kLampBase = ":/ModuleThumb/AutoMixer/automixer_led_level_base";
    const char* const kLampGreen = ":/ModuleThumb/AutoMixer/automixer_led_level_green";
    const char* const kLampRed = ":/ModuleThumb/AutoMixer/automixer_led_level_red";

    constexpr int kWidth = 97;
    constexpr int kHeight = 84;
    constexpr int kSelChOffsetY = 4;
    constexpr int32_t kMeterGroup = 24;
    constexpr int32_t kMeterPoint = 22;
    constexpr int32_t kGainMeterType = 7;
    constexpr int32_t kLetterFont = 1;
    constexpr int32_t kGreenLampFrom = -90;
    constexpr int32_t kWeightFloor = -3000;
    // Counted from the floor, so the weight scale runs from -3000 to 1500.
    constexpr int32_t kWeightSpan = 4500;
    // The weight of an unbound slot.
    constexpr int32_t kNoWeight = -10000;
    constexpr qreal kDimmedOpacity = 0.3;

    // Both meters share the group and point and differ in how they show the level; the position
    // selects the channel.
    void aimAt(Widget_Meter& meter, int32_t position)
    {
        (void)meter.setMeterPoint(
            kMeterGroup, kMeterPoint, ZephraMeterPool::getMeterIndex(kMeterGroup, kMeterPoint), position);
    }
} // namespace

Widget_ModuleThumbAutoMixer::LevelMeter::LevelMeter(QWidget* parent)
    : Widget_Meter(parent, kMeterGroup, kMeterPoint, 0)
{
}

const char* Widget_ModuleThumbAutoMixer::LevelMeter::imageFor(int32_t level)
{
    // Levels below -90 leave the lamp dark, -90 to -1 light it green, and 0 or more turns it red.
    if (level < kGreenLampFrom)
        return kLampBase;
    return level < 0 ? kLampGreen : kLampRed;
}

void Widget_ModuleThumbAutoMixer::LevelMeter::paintMeter(QPainter& painter, const QRect& rect)
{
    // The dimmed opacity must not carry over to whatever is painted next with the same painter, as
    // in paintOverlay.
    painter.save();
    if (!isEnabled())
        painter.setOpacity(kDimmedOpacity);
    painter.drawPixmap(rect,
        UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(imageFor(accessor().relativeLevel()))));
    painter.restore();
}

Widget_ModuleThumbAutoMixer::Widget_ModuleThumbAutoMixer(QWidget* parent, int32_t style)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("AutoMixer"));
    (void)setThumbStyle(style);
    // The offset has to be settled here, before the meter rectangles are computed from it. In this
    // style the widget keeps the size it was given.
    if (style == ThumbSelCh)
        m_offsetY = kSelChOffsetY;
    else
        resize(kWidth, kHeight);
    (void)setPixmapCache(true);

    m_levelLamp = new LevelMeter(this);
    (void)m_levelLamp->setOrientation(UIWidgets::PAMeter::kVertical);
    // The attribute would promise Qt that the meter fills its whole rectangle; without it the
    // background shows through the image.
    m_levelLamp->setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_levelLamp->setPeakHold(false);
    // The rectangle is kept because paintOverlay draws the lamp at this place through the
    // thumbnail's own painter. With the ThumbSelCh style its top is 4 + 41 = 45.
    m_lampRect = QRect(m_offsetX + 16, m_offsetY + 41, 14, 8);
    m_levelLamp->setGeometry(m_lampRect);

    m_gainMeter = new Widget_Meter(this, kMeterGroup, kMeterPoint, 0);
    m_gainRect = QRect(m_offsetX + 49, m_offsetY + 6, 12, 69);
    (void)m_gainMeter->setOrientation(UIWidgets::PAMeter::kVertical);
    (void)m_gainMeter->setBackgroundImage(UIWidgets::BackgroundImage, kGainBase);
    (void)m_gainMeter->setMeterType(kGainMeterType, m_gainRect.x(), m_gainRect.y(), m_gainRect.width(), m_gainRect.height());
    m_gainMeter->setPeakHold(false);
    m_gainMeter->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Must cover both meter rectangles exactly, since isOverlayRegion compares whole regions.
    // Recompute it if either rectangle changes.
    m_meterRegion = QRegion(m_lampRect) + QRegion(m_gainRect);

    m_background = QString::fromLatin1(style == ThumbSelCh ? kSelChBackground : kThumbBackground);
    for (const char* image : { kLogo, kLogoOff })
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    setParameterName(QString::fromLatin1(kOnPath), SlotOn, false);
    setParameterName(QString::fromLatin1(kGroupPath), SlotGroup, false);
    setParameterName(QString::fromLatin1(kWeightPath), SlotWeight, false);
    setModuleViewName(QStringLiteral("View_ServiceAutoMixer"));
}

// Groups other than 0 and 1, including the -1 that group() gives for an unbound slot, show a
// question mark.
QString Widget_ModuleThumbAutoMixer::groupLetter(int32_t group)
{
    if (group == 0)
        return QStringLiteral("a");
    return group == 1 ? QStringLiteral("b") : QStringLiteral("?");
}

// Gives the y of the bar's upper edge. For a bar from y 19 with height 55, bottom() is 73: weight
// -3000 gives 73, weight 0 gives 73 - 54 * 3000 / 4500 = 37, and 1500 gives 19.
int Widget_ModuleThumbAutoMixer::weightBarTop(const QRect& bar, int32_t weight)
{
    // Weights below the floor count as empty, and so does kNoWeight.
    const int32_t filled = weight < kWeightFloor ? 0 : weight - kWeightFloor;
    // Multiplying before the integer division keeps the fraction; dividing first would give 0 for
    // weights below the top of the scale.
    return bar.bottom() - (bar.height() - 1) * filled / kWeightSpan;
}

int32_t Widget_ModuleThumbAutoMixer::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    (void)rebindParameters(false);
    // The meters do not take part in the parameter binding, so they are moved to the new channel
    // separately.
    aimAt(*m_gainMeter, channel.getNumber());
    aimAt(*m_levelLamp, channel.getNumber());
    return recompute();
}

bool Widget_ModuleThumbAutoMixer::isOn() const
{
    return modelData(SlotOn) != nullptr && parameterInt(SlotOn) != 0;
}

int32_t Widget_ModuleThumbAutoMixer::group() const
{
    // -1 means no group: either the slot has no model data or its value is invalid.
    const KVariant value = parameterValue(SlotGroup);
    return modelData(SlotGroup) != nullptr && value.isValid() ? static_cast<int32_t>(value.getInteger()) : -1;
}

QString Widget_ModuleThumbAutoMixer::backgroundImage() const
{
    // Group 1 has the green background; group 0 and an unknown group share the gray one.
    return m_background + (group() == 1 ? QStringLiteral("_green") : QStringLiteral("_gray"));
}

// Pushes the on state into the gain meter and requests a repaint. The other values are read again
// in paintContent, so nothing else needs updating here.
int32_t Widget_ModuleThumbAutoMixer::recompute()
{
    (void)m_gainMeter->setLevelImage(UIWidgets::BackgroundImage, isOn() ? kGainOn : kGainOff);
    return invalidate();
}

bool Widget_ModuleThumbAutoMixer::isOverlayRegion(const QRegion& region)
{
    // The match must be exact: a region that covers just one meter, or more than both, does not
    // count as overlay.
    return region == m_meterRegion;
}

int32_t Widget_ModuleThumbAutoMixer::updateOverlay()
{
    // Passes the same region that isOverlayRegion tests for.
    repaintChangedMeters({ m_gainMeter, m_levelLamp }, m_meterRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbAutoMixer::paintOverlay(QPainter& painter)
{
    // The meters are drawn with the thumbnail's painter, at the rectangles that make up
    // m_meterRegion.
    m_gainMeter->paintMeter(painter, m_gainRect);
    m_levelLamp->paintMeter(painter, m_lampRect);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbAutoMixer::paintContent(QPainter& painter)
{
    const UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    const int ox = m_offsetX;
    const int oy = m_offsetY;
    painter.drawPixmap(ox + 1, oy, cache.pixmap(backgroundImage()));
    painter.drawPixmap(ox + 11, oy + 6, cache.pixmap(QString::fromLatin1(isOn() ? kLogo : kLogoOff)));

    // Antialiasing is wanted for the rounded box and its letter; it is switched off again below so
    // that the weight bar keeps hard edges.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF letterBox(ox + 12, oy + 60, 22, 13);
    const QColor ground(QStringLiteral("#585858"));
    painter.setPen(ground);
    painter.setBrush(ground);
    painter.drawRoundedRect(letterBox, 6, 6);
    painter.setPen(QColor(QStringLiteral("#dfdfdf")));
    painter.setFont(cache.font(kLetterFont));
    painter.drawText(letterBox, Qt::AlignCenter, groupLetter(group()));
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.drawPixmap(ox + 70, oy + 19, cache.pixmap(QString::fromLatin1(kWeightBase)));
    const QRect bar(ox + 75, oy + 19, 4, 55);
    // An unbound slot gets a weight far below the floor, which leaves a single line at the bottom
    // of the bar.
    const int32_t weight = modelData(SlotWeight) != nullptr ? parameterInt(SlotWeight) : kNoWeight;
    const int top = weightBarTop(bar, weight);
    painter.fillRect(QRect(QPoint(bar.left(), top), QPoint(bar.right(), bar.bottom())), QColor(QStringLiteral("#6e6e6e")));
    painter.setPen(QColor(QStringLiteral("#808080")));
    // The lighter line marks the weight itself and is drawn over the fill's top row.
    painter.drawLine(bar.left(), top, bar.right(), top);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbAutoMixer::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The base class handles the change first, and its result is the one returned, whatever
    // recompute gives.
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // What the show handling does, without hiding the thumbnail.
    (void)recompute();
    return result;
}

void Widget_ModuleThumbAutoMixer::showEvent(QShowEvent* event)
{
    // The gain meter's image is brought in line with the on state whenever the thumbnail is shown.
    Widget_AbstractModuleThumb::showEvent(event);
    (void)recompute();
}

} // namespace ZEPHRA

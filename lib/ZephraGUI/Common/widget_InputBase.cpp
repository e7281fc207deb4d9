/*
 * Draws one side of the selected channel's input panel and keeps its parameter bindings in step
 * with the channel and its patched source. The background widget stores a new channel, hands it to
 * the gain thumbnail and then binds its own slots. Both widgets bind the source slot first,
 * because the source read from it decides which head-amp parameters the other slots point at; when
 * that slot changes, each widget repeats the work for itself. The input meter is refreshed apart
 * from the rest, through the thumbnail's overlay methods, so a new level does not redraw the gain
 * finder or the text.
 */
#include "ZephraGUI/Common/widget_InputBase.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr int32_t kMeterPoint = 2;
    constexpr int32_t kMeterType = 3;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kGainFont = 10;
    constexpr int32_t kGainTextFlags = 1;

    bool isHeadAmpSide(int32_t side)
    {
        return side == 0 || side == 1;
    }

    // A slot without model data yields a default PatchInfo, so callers can ask for the source
    // before anything is bound.
    PatchInfo sourceOf(const UIWidgets::PAWidget& widget, uint32_t slot)
    {
        if (widget.modelData(slot) == nullptr)
            return PatchInfo();
        return PatchInfo(static_cast<uint32_t>(widget.parameterInt(slot)));
    }

    QString dantePath(const char* pattern, const PatchInfo& source)
    {
        return QString::fromLatin1(pattern).arg(source.getValue().getNumber());
    }

    QString sourcePath(const PatchInfo& source, const char* tail)
    {
        return QString::fromStdString(source.getName(PatchInfo::kNameAddress)) + QLatin1String(tail);
    }

    // Meter group and position of a channel's input meter; false for kinds without one.
    bool inputMeterOf(const ZephraChInfo& channel, int32_t& group, int32_t& position)
    {
        // Set before the kind is checked, so a false result still leaves the channel number here;
        // callers must test the result first.
        position = channel.getNumber();
        switch (channel.getKind()) {
        case ZephraChInfo::kInput:
            group = 0;
            return true;
        case ZephraChInfo::kInput2:
            group = 0;
            // The second input kind follows the first in the same meter group: with 40 input
            // channels, its channel number 3 reads position 43.
            position += ZephraChInfo::getInputChCount();
            return true;
        case ZephraChInfo::kStereoInput:
            group = 1;
            return true;
        case ZephraChInfo::kFxReturn:
            group = 2;
            return true;
        default:
            return false;
        }
    }
} // namespace

// ---- head-amp gain thumbnail ----------------------------------------------------------------

Widget_ModuleThumbHAGain_TROV::Widget_ModuleThumbHAGain_TROV(QWidget* parent, int32_t side)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Widget_ModuleThumbHAGain %1").arg(side));
    resize(80, 65);
    (void)setThumbStyle(ThumbSelCh);
    setModuleViewName(QStringLiteral("View_SelChInput"));
    (void)setOpenProperties({ { QStringLiteral("_SelChLR"), side } });

    m_gainFinder = new Widget_GainFinder(this, 1);
    // The two sides mirror each other: side 0 has the finder on the left and the meter at x 66,
    // side 1 has the meter at x 9 and the finder to its right.
    m_gainFinder->move(side == 0 ? QPoint(6, 4) : QPoint(25, 4));
    m_meterRect = side == 0 ? QRect(66, 12, 5, 44) : QRect(9, 12, 5, 44);
    // The same rectangle serves for the meter, for the update request and for recognising the
    // overlay repaint, so the three must stay equal.
    m_overlayRegion = QRegion(m_meterRect);
    m_inputMeter = new Widget_Meter(this, 0, kMeterPoint, 0);
    (void)m_inputMeter->setOrientation(UIWidgets::PAMeter::kVertical);
    (void)m_inputMeter->setLevelImage(UIWidgets::BackgroundImage, ":/SelChView/Input/input_meter_fg");
    (void)m_inputMeter->setBackgroundImage(UIWidgets::BackgroundImage, ":/SelChView/Input/input_meter_bg");
    (void)m_inputMeter->setMeterType(
        kMeterType, m_meterRect.x(), m_meterRect.y(), m_meterRect.width(), m_meterRect.height());
    m_inputMeter->setPeakHold(false);
    m_inputMeter->setAttribute(Qt::WA_OpaquePaintEvent, true);
    (void)m_inputMeter->setUpdateInterval(kMeterIntervalMs);
    setParameterName(QStringLiteral("#SEL_CH/Patch:0/Source:0"), SlotSource, false);
    (void)setPixmapCache(true);
}

PatchInfo Widget_ModuleThumbHAGain_TROV::source() const
{
    return sourceOf(*this, SlotSource);
}

// While the remote head-amp slot is unbound, the remote device counts as having no enabled head
// amp.
bool Widget_ModuleThumbHAGain_TROV::hasHeadAmp() const
{
    return sourceHasHeadAmp(source(), modelData(SlotRemoteHeadAmp) != nullptr && parameterInt(SlotRemoteHeadAmp) != 0);
}

// Binds again from the source outwards. The parameters come first, since the source is read
// through a slot they bind; the remote enable slot is bound only for a Dante input, and recompute
// comes last because it needs both to choose the gain address.
void Widget_ModuleThumbHAGain_TROV::rebind()
{
    (void)rebindParameters(false);
    const PatchInfo patch = source();
    if (patch.getValue().getKind() == PatchValue::kDanteInput)
        (void)setParameterName(
            dantePath("/Status/Dante:0/RemoteDevice:%1/HeadAmp:0/Enable:0", patch), SlotRemoteHeadAmp, false);
    (void)recompute();
}

int32_t Widget_ModuleThumbHAGain_TROV::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    rebind();
    return UIWidgets::kResultOk;
}

// Points the gain slot, the finder and the meter at what the present source offers. With a head
// amp the gain address is the source's own name plus "/HeadAmp:0/Gain:0"; without one it is the
// channel's name plus "/Input:0/Gain:0". The same flag goes to the finder, so the picture and the
// encoder follow the same gain.
int32_t Widget_ModuleThumbHAGain_TROV::recompute()
{
    const bool headAmp = hasHeadAmp();
    const QString gain = headAmp
        ? sourcePath(source(), "/HeadAmp:0/Gain:0")
        : QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Input:0/Gain:0");
    (void)setParameterName(gain, SlotGain, false);
    (void)m_gainFinder->setChannel(chInfo(), headAmp);
    int32_t group = 0;
    int32_t position = 0;
    // The meter point is set only for a valid channel of a kind that has an input meter, as group
    // and position mean nothing otherwise.
    if (chInfo().isValid() && inputMeterOf(chInfo(), group, position))
        (void)m_inputMeter->setMeterPoint(
            group, kMeterPoint, ZephraMeterPool::getMeterIndex(group, kMeterPoint), position);
    return invalidate();
}

// A new source can change every address, so it binds all again. A change of the remote enable
// value leaves its own address as it was and only the choice of gain has to be made again.
int32_t Widget_ModuleThumbHAGain_TROV::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    if (slot == SlotSource)
        rebind();
    else if (slot == SlotRemoteHeadAmp)
        (void)recompute();
    (void)invalidate();
    return result;
}

bool Widget_ModuleThumbHAGain_TROV::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    ModelFramework::IModelData* gain = modelData(SlotGain);
    // The expression is asked for only when the gain slot has model data; otherwise the stepper
    // gets null for both.
    return stepOnScreenEncoder(m_stepper, event, gain, gain != nullptr ? expression(SlotGain) : nullptr);
}

bool Widget_ModuleThumbHAGain_TROV::isOverlayRegion(const QRegion& region)
{
    // The match is exact: a region that merely contains or touches the meter is not the overlay
    // and takes the full paint.
    return region == m_overlayRegion;
}

int32_t Widget_ModuleThumbHAGain_TROV::updateOverlay()
{
    // A repaint is requested only when the meter reports a reading to show, so a still meter costs
    // no painting.
    if (m_inputMeter->takeReading())
        update(m_overlayRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbHAGain_TROV::paintOverlay(QPainter& painter)
{
    m_inputMeter->paintMeter(painter, m_meterRect);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbHAGain_TROV::paintContent(QPainter& painter)
{
    ModelFramework::IModelData* gain = modelData(SlotGain);
    if (gain == nullptr)
        return UIWidgets::kResultFailed;
    QString text;
    (void)m_stepper.valueText(text, gain, expression(SlotGain), kGainTextFlags);
    const QRect finder = m_gainFinder->geometry();
    painter.setPen(Qt::white);
    painter.setFont(UIWidgets::ResourceCache::instance().font(kGainFont));
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it and 2 more leave a gap. A finder at y 4 and 40 high ends at row 43, and the text starts
    // at 46.
    painter.drawText(QRect(finder.x(), finder.bottom() + 1 + 2, finder.width(), 16), Qt::AlignCenter, text);
    return UIWidgets::kResultOk;
}

// ---- input background -----------------------------------------------------------------------

Widget_InputBase_TROV::Widget_InputBase_TROV(QWidget* parent, int32_t side)
    : UIWidgets::PABase(parent)
    , m_side(side)
{
    setObjectName(QStringLiteral("Widget_InputBase%1").arg(side));
    resize(80, 92);
    // Qt does not clear the area behind an opaque widget, so paintEvent has to fill the whole
    // rectangle before any early return.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // For any other side m_gainThumb stays null, and the later methods use that null as the sign
    // that there is nothing but the fill.
    if (!isHeadAmpSide(side))
        return;
    m_phantomPos = side == 0 ? QPoint(6, 69) : QPoint(8, 69);
    m_phasePos = side == 0 ? QPoint(50, 69) : QPoint(52, 69);
    m_gainThumb = new Widget_ModuleThumbHAGain_TROV(this, side);
    m_gainThumb->move(0, 0);
    m_gainThumb->setTag(side);
    connect(m_gainThumb, &Widget_AbstractModuleThumb::paintBackground, this,
        &Widget_InputBase_TROV::paintHAGainBackground);
    // The input panel takes the presses when it has the slot.
    if (parent != nullptr && parent->metaObject()->indexOfSlot("onHAGainMouse(UIWidgets::PAButton*)") >= 0)
        connect(m_gainThumb, SIGNAL(released(UIWidgets::PAButton*)), parent, SLOT(onHAGainMouse(UIWidgets::PAButton*)));
    setParameterName(QStringLiteral("#SEL_CH/Patch:0/Source:0"), SlotSource, false);
    setParameterName(QStringLiteral("/Setup/HAControl:0/On:0"), SlotHeadAmpControl, false);
    setParameterName(QStringLiteral("#SEL_CH/Input:0/Phase:0"), SlotPhase, false);
}

void Widget_InputBase_TROV::paintHAGainBackground(Widget_AbstractModuleThumb&, QPainter& painter)
{
    painter.drawPixmap(0, 0, UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/SelChView/Input/ipt_bg")));
}

// The order matters: the channel is stored first because evaluateParameterAddress reads it while
// slots are bound, and the head-amp slots come after the general rebinding because they depend on
// the source bound there.
int32_t Widget_InputBase_TROV::setChInfo(const ZephraChInfo& channel)
{
    m_chInfo = channel;
    if (m_gainThumb == nullptr)
        return UIWidgets::kResultOk;
    (void)m_gainThumb->setThumbChInfo(channel);
    (void)rebindParameters(false);
    rebindHeadAmp();
    (void)m_gainThumb->recompute();
    (void)m_gainThumb->invalidate();
    update();
    return UIWidgets::kResultOk;
}

bool Widget_InputBase_TROV::isGainFocused() const
{
    // Blinking stands for the focus here, as setGainFocus sets it together with the keyboard
    // focus.
    return m_gainThumb != nullptr && m_gainThumb->isBlinking();
}

int32_t Widget_InputBase_TROV::setGainFocus(bool focus)
{
    if (m_gainThumb == nullptr)
        return UIWidgets::kResultFailed;
    (void)m_gainThumb->setBlinking(focus);
    if (focus)
        return m_gainThumb->takeFocus();
    m_gainThumb->clearFocus();
    return UIWidgets::kResultOk;
}

// Returns true, with the address untouched, while no valid channel is set, and false once the
// address is ready. For a channel named "/Ch:4", "#SEL_CH/Input:0/Phase:0" becomes
// "/Ch:4/Input:0/Phase:0"; an address without the placeholder passes unchanged.
bool Widget_InputBase_TROV::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (!m_chInfo.isValid())
        return true;
    parameter.replace(QStringLiteral("#SEL_CH"), QString::fromStdString(m_chInfo.getName(ZephraChInfo::kNameAddress)),
        Qt::CaseInsensitive);
    return false;
}

PatchInfo Widget_InputBase_TROV::source() const
{
    return sourceOf(*this, SlotSource);
}

void Widget_InputBase_TROV::rebindHeadAmp()
{
    bindHeadAmpSlots(*this, source(),
        HeadAmpSlots { HeadAmpSlots::kNoSlot, SlotPhantom, SlotRemoteHeadAmp, SlotDantePortStatus, SlotRemote48VMaster },
        false);
}

int32_t Widget_InputBase_TROV::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    // Only a new source moves the other addresses; a change in any other slot just needs the
    // repaint below.
    if (slot == SlotSource) {
        (void)rebindParameters(false);
        rebindHeadAmp();
    }
    update();
    return UIWidgets::kResultOk;
}

bool Widget_InputBase_TROV::isOn(uint32_t slot) const
{
    // An unbound slot reads as off, so the indicators can be painted before their parameters
    // exist.
    return modelData(slot) != nullptr && parameterInt(slot) != 0;
}

bool Widget_InputBase_TROV::showsPhantom() const
{
    return m_gainThumb != nullptr && m_chInfo.isValid() && sourceHasHeadAmp(source(), isOn(SlotRemoteHeadAmp));
}

void Widget_InputBase_TROV::paintEvent(QPaintEvent*)
{
    const UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#2b2b2b")));
    if (m_gainThumb == nullptr || !m_chInfo.isValid())
        return;
    painter.drawPixmap(m_phasePos,
        cache.pixmap(QStringLiteral(":/SelChView/Input/input_phase_")
            + (isOn(SlotPhase) ? QStringLiteral("on_orange") : QStringLiteral("off"))));
    if (!showsPhantom())
        return;
    painter.save();
    painter.drawPixmap(m_phantomPos,
        cache.pixmap(QStringLiteral(":/SelChView/Input/input_48V_")
            + (isOn(SlotPhantom) ? QStringLiteral("on") : QStringLiteral("off"))));
    painter.restore();
}

} // namespace ZEPHRA

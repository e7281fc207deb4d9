/*
 * Draws the input section of one channel and binds it to whatever source is patched there. The
 * patch source decides nearly everything: rebindAll() derives the head amp and Dante parameter
 * names from it, and hasHeadAmp() then chooses between head amp gain and digital gain for both
 * painting and the encoder. A new channel, a show event and any parameter change all run
 * rebindAll(), which ends in recompute() to aim the meter and invalidate the picture.
 * paintContent() reads the slots afresh and draws only the parts within the clip, while the meter
 * is handled apart through the overlay methods.
 */
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kMeterPoint = 2;
    constexpr int32_t kMeterType = 3;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kLabelFont = 2;
    constexpr int32_t kGainFont = 4;
    constexpr int32_t kPatchLabelName = 4;
    constexpr int32_t kCentrePosition = 180;

    // Positions of one display style.
    struct Layout {
        // The arc image is placed at the top left of arcBox, and the arc itself is drawn inside it
        // with a margin. The points are the top left corners of their images.
        QRect arcBox;
        QRect gainText;
        QPoint phase;
        QPoint phantom;
        QPoint indicator;
    };
    const Layout kChViewLayout { QRect(20, 6, 54, 58), QRect(32, 28, 30, 14), QPoint(57, 65), QPoint(14, 65),
        QPoint(6, 0) };
    const Layout kBarLayout { QRect(15, 12, 54, 58), QRect(27, 34, 30, 14), QPoint(59, 75), QPoint(16, 75),
        QPoint(5, 7) };
    const QRect kPatchLabelBox(15, 0, 54, 14);

    QPixmap arcImage()
    {
        return UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/ModuleThumb/Input/input_arc_bg"));
    }

    QString dantePath(const char* pattern, const PatchInfo& source)
    {
        // The source's number replaces %1: with number 3, "InputPort:%1" becomes "InputPort:3".
        return QString::fromLatin1(pattern).arg(source.getValue().getNumber());
    }
} // namespace

bool sourceHasHeadAmp(const PatchInfo& source, bool remoteHeadAmp)
{
    const int32_t kind = source.getValue().getKind();
    // The remote flag counts for Dante sources only, so a value left from an earlier Dante source
    // does not affect a built-in input.
    return kind == PatchValue::kBuiltInInput || (kind == PatchValue::kDanteInput && remoteHeadAmp);
}

void bindHeadAmpSlots(UIWidgets::PAWidget& widget, const PatchInfo& source, const HeadAmpSlots& bound, bool repaint)
{
    // Slots left as they are may still be bound to an earlier source. Widget_ModuleThumbInput_TROV
    // copes with this by testing the source's kind before it uses them, and other callers need to
    // do the same.
    const int32_t kind = source.getValue().getKind();
    if (kind != PatchValue::kBuiltInInput && kind != PatchValue::kDanteInput)
        return;
    const QString address = QString::fromStdString(source.getName(PatchInfo::kNameAddress));
    // Only the gain slot may be kNoSlot here; the other members are used as given and need real
    // slot numbers.
    if (bound.gain != HeadAmpSlots::kNoSlot)
        (void)widget.setParameterName(address + QStringLiteral("/HeadAmp:0/Gain:0"), bound.gain, repaint);
    (void)widget.setParameterName(address + QStringLiteral("/HeadAmp:0/48V:0"), bound.phantom, repaint);
    if (kind != PatchValue::kDanteInput)
        return;
    (void)widget.setParameterName(
        dantePath("/Status/Dante:0/RemoteDevice:%1/HeadAmp:0/Enable:0", source), bound.remoteHeadAmp, repaint);
    (void)widget.setParameterName(
        dantePath("/Status/Dante:0/InputPort:%1/Patch:0/Status:0", source), bound.portStatus, repaint);
    (void)widget.setParameterName(
        dantePath("/Status/Dante:0/RemoteDevice:%1/48VMaster:0", source), bound.phantomMaster, repaint);
}

Widget_ModuleThumbInput_TROV::Widget_ModuleThumbInput_TROV(QWidget* parent, int32_t style)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Input"));
    resize(97, 108);
    setModuleViewName(QStringLiteral("View_SelChInput"));
    // In CH VIEW m_meter stays null and its rectangle and region stay empty, so code that uses the
    // meter has to allow for that.
    if (style != ThumbChView) {
        m_meterRect = QRect(75, 21, 5, 44);
        m_meterRegion = QRegion(m_meterRect);
        m_meter = new Widget_Meter(this, 0, kMeterPoint, 0);
        m_meter->setObjectName(QStringLiteral("HA"));
        (void)m_meter->setOrientation(UIWidgets::PAMeter::kVertical);
        (void)m_meter->setLevelImage(UIWidgets::BackgroundImage, ":/ModuleThumb/Input/input_meter_fg");
        (void)m_meter->setBackgroundImage(UIWidgets::BackgroundImage, ":/ModuleThumb/Input/input_meter_bg");
        (void)m_meter->setMeterType(
            kMeterType, m_meterRect.x(), m_meterRect.y(), m_meterRect.width(), m_meterRect.height());
        m_meter->setAttribute(Qt::WA_OpaquePaintEvent, true);
        (void)m_meter->setUpdateInterval(kMeterIntervalMs);
    }
    setParameterName(QStringLiteral("#SEL_CH/Patch:0/Source:0"), SlotSource, false);
    setParameterName(QStringLiteral("/Setup/HAControl:0/On:0"), SlotHeadAmpControl, false);
    setParameterName(QStringLiteral("#SEL_CH/Input:0/Phase:0"), SlotPhase, false);
    setParameterName(QStringLiteral("#SEL_CH/Input:0/Gain:0"), SlotDigitalGain, false);
    setParameterName(QStringLiteral("/Status/Dante:0/DanteInformation:0/Sync:0"), SlotSync, false);
    (void)setPixmapCache(true);
}

PatchInfo Widget_ModuleThumbInput_TROV::source() const
{
    // An unbound source slot gives a default PatchInfo instead of a read through a missing
    // parameter.
    return modelData(SlotSource) != nullptr ? PatchInfo(static_cast<uint32_t>(parameterInt(SlotSource))) : PatchInfo();
}

bool Widget_ModuleThumbInput_TROV::isSlotOn(uint32_t slot) const
{
    // An unbound slot counts as off.
    return modelData(slot) != nullptr && parameterInt(slot) != 0;
}

bool Widget_ModuleThumbInput_TROV::hasHeadAmp() const
{
    return sourceHasHeadAmp(source(), isSlotOn(SlotRemoteHeadAmp));
}

int32_t Widget_ModuleThumbInput_TROV::indicator() const
{
    const PatchInfo patch = source();
    // Returning here also keeps a port status still bound from an earlier Dante source from
    // showing on another kind of source.
    if (patch.getValue().getKind() != PatchValue::kDanteInput)
        return NoIndicator;
    // Unbound status slots are passed on as 0.
    const int32_t portStatus = modelData(SlotPortStatus) != nullptr ? parameterInt(SlotPortStatus) : 0;
    const int32_t sync = modelData(SlotSync) != nullptr ? parameterInt(SlotSync) : 0;
    // The same rule as the gain finder's.
    return Widget_GainFinder::statusOf(patch.getValue().getKind(), portStatus, sync);
}

void Widget_ModuleThumbInput_TROV::bindHeadAmpParameters()
{
    bindHeadAmpSlots(*this, source(),
        HeadAmpSlots { SlotHeadAmpGain, SlotPhantom, SlotRemoteHeadAmp, SlotPortStatus, SlotPhantomMaster }, true);
}

void Widget_ModuleThumbInput_TROV::rebindAll()
{
    // The names depend on the source, so they are set before rebindParameters() runs; recompute()
    // comes last to work with the new bindings.
    bindHeadAmpParameters();
    (void)rebindParameters(false);
    (void)recompute();
}

int32_t Widget_ModuleThumbInput_TROV::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    rebindAll();
    return UIWidgets::kResultOk;
}

void Widget_ModuleThumbInput_TROV::showEvent(QShowEvent* event)
{
    Widget_AbstractModuleThumb::showEvent(event);
    rebindAll();
}

int32_t Widget_ModuleThumbInput_TROV::recompute()
{
    // Without a meter there is nothing to aim, and invalidating the picture is enough.
    if (m_meter == nullptr || thumbStyle() == ThumbChView)
        return invalidate();
    // The meter group follows the channel kind. Other kinds keep -1, and the meter then stays on
    // the point it had.
    int32_t group = -1;
    switch (chInfo().getKind()) {
    case ZephraChInfo::kInput:
        group = 0;
        break;
    case ZephraChInfo::kStereoInput:
        group = 1;
        break;
    case ZephraChInfo::kFxReturn:
        group = 2;
        break;
    default:
        break;
    }
    // For stereo input number 3, the meter is set to group 1 with the index looked up for that
    // group, and 3 as the channel number.
    if (group >= 0)
        (void)m_meter->setMeterPoint(
            group, kMeterPoint, ZephraMeterPool::getMeterIndex(group, kMeterPoint), chInfo().getNumber());
    return invalidate();
}

int32_t Widget_ModuleThumbInput_TROV::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // What the show handling does, run directly so that focus stays.
    rebindAll();
    return result;
}

bool Widget_ModuleThumbInput_TROV::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // This is the same choice as in paintContent(), so the encoder turns the gain that the arc
    // shows.
    const uint32_t slot = hasHeadAmp() ? SlotHeadAmpGain : SlotDigitalGain;
    ModelFramework::IModelData* gain = modelData(slot);
    return stepOnScreenEncoder(m_value, event, gain, gain != nullptr ? expression(slot) : nullptr);
}

bool Widget_ModuleThumbInput_TROV::isOverlayRegion(const QRegion& region)
{
    // The null test matters in CH VIEW: m_meterRegion is empty there, and an empty region passed
    // in would compare equal to it.
    return m_meter != nullptr && region == m_meterRegion;
}

int32_t Widget_ModuleThumbInput_TROV::updateOverlay()
{
    repaintChangedMeters({ m_meter }, m_meterRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbInput_TROV::paintOverlay(QPainter& painter)
{
    if (m_meter != nullptr)
        m_meter->paintMeter(painter, m_meterRect);
    return UIWidgets::kResultOk;
}

// Qt measures arc angles in degrees counterclockwise from three o'clock. The analog arc always
// ends at 240, the lower left, and grows back from there over the top: e = 90 gives start 180 and
// span 60, e = 180 gives 90 and 150, and e = 330 gives -60 and 300.
void Widget_ModuleThumbInput_TROV::gainArc(int32_t e, bool analog, int& startDegrees, int& spanDegrees)
{
    if (analog) {
        startDegrees = 270 - e;
        spanDegrees = e - 30;
        return;
    }
    // The digital arc starts at the top and grows to either side of the centre: e = 90 gives a
    // span of 90 to the left, e = 270 gives -90 to the right, and e = 180 gives 0.
    startDegrees = 90;
    spanDegrees = kCentrePosition - e;
}

void Widget_ModuleThumbInput_TROV::paintGainArc(QPainter& painter, int32_t e, bool analog)
{
    const Layout& layout = isChViewStyle() ? kChViewLayout : kBarLayout;
    const QRect& box = layout.arcBox;
    painter.drawPixmap(box.topLeft(), arcImage());
    // The margins turn the 54 by 58 box into a 44 by 44 square, so the arc is part of a circle.
    // They also leave room for the pen, which is 8 wide and reaches 4 pixels beyond the square on
    // each side.
    const QRect arc(box.x() + 5, box.y() + 7, box.width() - 10, box.height() - 14);
    painter.setRenderHint(QPainter::Antialiasing, true);
    int start = 0;
    int span = 0;
    gainArc(e, analog, start, span);
    // An arc of zero span would not mark the centre, so a line is drawn instead. It runs 4 pixels
    // above and below the top of the circle, the same band the wide pen would cover.
    if (!analog && span == 0) {
        painter.setPen(QPen(QBrush(Qt::gray), 1, Qt::SolidLine, Qt::SquareCap));
        const int x = arc.x() + arc.width() / 2;
        painter.drawLine(x, arc.y() - 4, x, arc.y() + 4);
    } else {
        painter.setPen(QPen(QBrush(Qt::white), 8, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        // drawArc() takes sixteenths of a degree: a span of 150 is passed as 2400.
        painter.drawArc(arc, start * 16, span * 16);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void Widget_ModuleThumbInput_TROV::paintPatchLabel(QPainter& painter)
{
    if (modelData(SlotSource) == nullptr)
        return;
    const PatchInfo patch = source();
    // A Dante source on any mixer type other than kDanteMixerType is still named, but in grey and
    // struck out.
    const bool unavailable
        = patch.getValue().getKind() == PatchValue::kDanteInput && ZephraChInfo::getMixerType() != kDanteMixerType;
    // This is a copy, so the strikeout does not change the font held by the cache.
    QFont font = UIWidgets::ResourceCache::instance().font(kLabelFont);
    font.setStrikeOut(unavailable);
    painter.setFont(font);
    painter.setPen(unavailable ? QColor(Qt::gray) : QColor(Qt::white));
    painter.drawText(kPatchLabelBox, Qt::AlignCenter, QString::fromStdString(patch.getName(kPatchLabelName)));
}

int32_t Widget_ModuleThumbInput_TROV::paintContent(QPainter& painter)
{
    const Layout& layout = isChViewStyle() ? kChViewLayout : kBarLayout;
    // Only the parts the paint reaches are drawn: a meter beside the thumb repaints a ring along
    // the thumb's edge on every tick, and reaches none of them.
    const QRegion reached = painter.hasClipping() ? painter.clipRegion() : QRegion(rect());
    // The image is fetched before the test because its size decides the area it covers.
    const auto drawReached = [&painter, &reached](const QPoint& at, const char* path) {
        const QPixmap image = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
        if (reached.intersects(QRect(at, image.size())))
            painter.drawPixmap(at, image);
    };
    painter.save();
    // A long source name runs beyond its box: the label's whole row counts.
    if (!isChViewStyle() && reached.intersects(QRect(0, kPatchLabelBox.y(), width(), kPatchLabelBox.height())))
        paintPatchLabel(painter);
    // The phase mark appears only once its parameter is bound; off has an image of its own.
    if (modelData(SlotPhase) != nullptr)
        drawReached(layout.phase,
            isSlotOn(SlotPhase) ? ":/ModuleThumb/Input/input_phase_on_orange" : ":/ModuleThumb/Input/input_phase_off");
    // Read once, so that the gain slot, the form of the arc and the 48V mark agree within one
    // paint.
    const bool analog = hasHeadAmp();
    // The arc, its image and the gain text centred under it (a few digits) lie within the arc's box.
    const QRect gainArea = layout.arcBox.united(QRect(layout.arcBox.topLeft(), arcImage().size()));
    if (reached.intersects(gainArea)) {
        const uint32_t gainSlot = analog ? SlotHeadAmpGain : SlotDigitalGain;
        ModelFramework::IModelData* gain = modelData(gainSlot);
        const Expression::IExpression* gainExpression = gain != nullptr ? expression(gainSlot) : nullptr;
        // The arc goes first because its background image covers the place of the gain text and
        // would paint over it.
        paintGainArc(painter, static_cast<int32_t>(m_value.valuePosition(gain, gainExpression)), analog);
        QString text;
        (void)m_value.valueText(text, gain, gainExpression, 0);
        painter.setPen(Qt::white);
        painter.setFont(UIWidgets::ResourceCache::instance().font(kGainFont));
        painter.drawText(layout.gainText, Qt::AlignCenter, text);
    }
    // Testing analog as well keeps a 48V slot still bound from an earlier source from showing once
    // the source has no head amp.
    if (analog && modelData(SlotPhantom) != nullptr)
        drawReached(layout.phantom,
            isSlotOn(SlotPhantom) ? ":/ModuleThumb/Input/input_48V_on" : ":/ModuleThumb/Input/input_48V_off");
    const int32_t shown = indicator();
    // ErrorIndicator selects the error image, and any other value except NoIndicator selects the
    // warning.
    if (shown != NoIndicator)
        drawReached(layout.indicator,
            shown == ErrorIndicator ? ":/ModuleThumb/Input/input_ind_error" : ":/ModuleThumb/Input/input_ind_warning");
    painter.restore();
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA

/*
 * Draws a small meter that shows either one coloured segment for the input level or a status image
 * in its place. setChannel points the meter and the parameter addresses at a channel;
 * refreshStatus then derives the status from the patch source, its port status and the Dante sync
 * state. Changes in those three parameters lead back to refreshStatus, which asks for a repaint
 * when the status differs. The constructor registers the images in the shared cache, and
 * paintEvent only reads them from there.
 */
#include "ZephraGUI/Common/widget_GainFinder.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/ZephraMeterPool.h"

#include <QPainter>

#include <iterator>

namespace ZEPHRA {

namespace {
    constexpr int32_t kMeterPoint = 22;
    constexpr int32_t kHeadAmpPoint = 1;
    constexpr int32_t kDigitalPoint = 3;
    constexpr int32_t kUpdateMs = 100;
    // Below the lowest segment's floor of -60, so segmentOf gives -1 and no segment is drawn.
    constexpr int32_t kNoLevel = -126;
    constexpr int32_t kDanteStatusOk = 1;
    constexpr int32_t kDanteStatusError = 3;
    constexpr int32_t kSyncLocked = 7;
    constexpr int32_t kSyncLockedToo = 11;

    struct Segment {
        int32_t from; // lowest relative level of the segment
        int x;
        const char* suffix;
    };
    // Highest first: the first segment whose floor the level reaches is drawn.
    const Segment kSegments[] = {
        { -9, 40, "/Input/ipt_meter_red_short" },
        { -15, 32, "/Input/ipt_meter_orange_long" },
        { -21, 20, "/Input/ipt_meter_green" },
        { -30, 12, "/Input/ipt_meter_orange_long" },
        { -60, 5, "/Input/ipt_meter_orange_short" },
    };
    constexpr int32_t kSegmentCount = static_cast<int32_t>(std::size(kSegments));

    // Maps a channel kind to its meter group; -1 marks kinds that have none, for which setChannel
    // leaves the meter point as it was.
    int32_t meterGroupOf(int32_t kind)
    {
        switch (kind) {
        case ZephraChInfo::kInput:
            return 0;
        case ZephraChInfo::kStereoInput:
            return 1;
        case ZephraChInfo::kFxReturn:
            return 2;
        default:
            return -1;
        }
    }

    // Registers the image and returns its size, which the constructor keeps so that painting can
    // centre the image without measuring it again.
    QSize loaded(const QString& path)
    {
        UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
        (void)cache.registerPixmap(path, true);
        return cache.pixmap(path).size();
    }

    QPoint centred(const QSize& outer, const QSize& inner)
    {
        return QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
    }
} // namespace

Widget_GainFinder::Widget_GainFinder(QWidget* parent, int32_t variant)
    : Widget_Meter(parent, 0, kMeterPoint, 0)
    , m_variant(variant)
    , m_prefix(QStringLiteral(":/SelChView"))
{
    setObjectName(QStringLiteral("Widget_GainFinder"));
    // Tells Qt not to clear the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(49, 41);
    (void)setUpdateInterval(kUpdateMs);
    for (const Segment& segment : kSegments)
        (void)loaded(image(segment.suffix));
    m_background = image("/Input/ipt_meter_bg");
    m_backgroundSize = loaded(m_background);
    m_virtualIndicator = image("/Input/ipt_ind_virtual_b");
    m_virtualSize = loaded(m_virtualIndicator);
    m_errorIndicator = image("/Input/ipt_ind_error_b");
    m_errorSize = loaded(m_errorIndicator);
    // Only the source and sync addresses are fixed here. The port status address depends on the
    // patch source, so refreshStatus sets it.
    setParameterName(QStringLiteral("#SEL_CH/Patch:0/Source:0"), SlotSource, false);
    setParameterName(QStringLiteral("/Status/Dante:0/DanteInformation:0/Sync:0"), SlotSync, false);
}

QString Widget_GainFinder::image(const char* suffix) const
{
    return m_prefix + QLatin1String(suffix);
}

// Counts from the lowest segment up, the reverse of the table's order. A level of -12 misses -9
// and reaches -15 at index 1, which gives 3; -9 and above give 4.
int32_t Widget_GainFinder::segmentOf(int32_t level)
{
    for (int32_t i = 0; i < kSegmentCount; ++i)
        if (level >= kSegments[i].from)
            return kSegmentCount - 1 - i;
    return -1;
}

int32_t Widget_GainFinder::statusOf(int32_t patchKind, int32_t portStatus, int32_t sync)
{
    // Port status and sync matter only for a Dante input; other sources show their level whatever
    // those two hold.
    if (patchKind != PatchValue::kDanteInput)
        return StatusLevel;
    if (portStatus == kDanteStatusOk)
        return sync == kSyncLocked || sync == kSyncLockedToo ? StatusVirtual : StatusLevel;
    return portStatus == kDanteStatusError ? StatusError : StatusVirtual;
}

int32_t Widget_GainFinder::setChannel(const ZephraChInfo& channel, bool headAmp)
{
    // Stored before the rebind, because evaluateParameterAddress puts this channel's name into the
    // addresses. The status is refreshed last, so that it is read from the new channel's source.
    m_channel = channel;
    const int32_t group = meterGroupOf(channel.getKind());
    if (group >= 0) {
        const int32_t point = headAmp ? kHeadAmpPoint : kDigitalPoint;
        (void)setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), channel.getNumber());
    }
    (void)rebindParameters(false);
    return refreshStatus();
}

int32_t Widget_GainFinder::refreshStatus()
{
    const uint32_t source = modelData(SlotSource) != nullptr ? static_cast<uint32_t>(parameterInt(SlotSource)) : 0;
    const PatchInfo patch(source);
    (void)setParameterName(QStringLiteral("/Status/%1/Patch:0/Status:0")
                               .arg(QString::fromStdString(patch.getName(PatchInfo::kNameAddressWithoutRoot))),
        SlotPortStatus, false);
    // Without data the port status counts as 0. For a Dante input that is neither OK nor an error,
    // so statusOf gives StatusVirtual.
    const int32_t portStatus = modelData(SlotPortStatus) != nullptr ? parameterInt(SlotPortStatus) : 0;
    const int32_t sync = modelData(SlotSync) != nullptr ? parameterInt(SlotSync) : 0;
    const int32_t status = statusOf(patch.getValue().getKind(), portStatus, sync);
    if (status != m_status) {
        m_status = status;
        update();
    }
    return UIWidgets::kResultOk;
}

bool Widget_GainFinder::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    // Replaces the #SEL_CH placeholder with the channel's address name; addresses without it pass
    // through unchanged.
    parameter.replace(
        QLatin1String("#SEL_CH"), QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    return true;
}

int32_t Widget_GainFinder::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    // Source, port status and sync all feed the same status, so a change in any of the three works
    // it out afresh.
    if (slot <= SlotSync)
        return refreshStatus();
    return UIWidgets::kResultOk;
}

void Widget_GainFinder::paintEvent(QPaintEvent*)
{
    const UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#2b2b2b")));
    painter.drawPixmap(centred(size(), m_backgroundSize), cache.pixmap(m_background));
    // A status image takes the place of the level, so both status branches return before the meter
    // is read.
    if (m_status == StatusVirtual) {
        painter.drawPixmap(centred(size(), m_virtualSize), cache.pixmap(m_virtualIndicator));
        return;
    }
    if (m_status == StatusError) {
        painter.drawPixmap(centred(size(), m_errorSize), cache.pixmap(m_errorIndicator));
        return;
    }
    // The meter is read only while its timer runs; otherwise the background stays empty.
    const int32_t level = isTimerRunning() ? accessor().relativeLevel() : kNoLevel;
    const int32_t segment = segmentOf(level);
    if (segment < 0)
        return;
    // Undoes the reversed count of segmentOf: segment 3 becomes index 1, the long orange image at
    // x 32.
    const Segment& shown = kSegments[kSegmentCount - 1 - segment];
    painter.drawPixmap(shown.x, 0, cache.pixmap(image(shown.suffix)));
}

} // namespace ZEPHRA

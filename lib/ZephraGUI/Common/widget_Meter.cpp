/*
 * Connects a painted meter to the meter pool and dresses it by type. The accessor, a member of the
 * widget, fetches levels and peaks by block index and position at each read. Choosing a type sets
 * size, lamp images and level table in one pass, growing the widget beyond the bar when the lamp
 * needs room. From the resulting geometry and images the widget works out whether it covers its
 * whole area, and sets its opaque flag accordingly; this is repeated when it is shown or its
 * enabled state changes.
 */
#include "ZephraGUI/Common/widget_Meter.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"

#include "ZephraCore/ZephraMeterPool.h"
#include "meterpool/MeterGroup.h"

#include <QEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    const METERPOOL::MeterGroup* groupOf(int32_t blockIndex)
    {
        // Has to come before the cast, which would turn -1 into 4294967295.
        if (blockIndex < 0)
            return nullptr;
        return ZephraMeterPool::getInstance().group(static_cast<uint32_t>(blockIndex));
    }

    bool validPosition(int32_t position)
    {
        return position >= 0;
    }
} // namespace

Widget_Meter::ZephraMeterAccessor::ZephraMeterAccessor(int32_t meterGroup, int32_t meterPoint, int32_t position)
    : ZephraMeterAccessor(meterGroup, meterPoint, ZephraMeterPool::getMeterIndex(meterGroup, meterPoint), position)
{
}

Widget_Meter::ZephraMeterAccessor::ZephraMeterAccessor(
    int32_t meterGroup, int32_t meterPoint, int32_t blockIndex, int32_t position)
    : m_meterGroup(meterGroup)
    , m_meterPoint(meterPoint)
    , m_blockIndex(blockIndex)
    , m_position(position)
{
}

uint8_t Widget_Meter::ZephraMeterAccessor::levelByte() const
{
    const METERPOOL::MeterGroup* group = groupOf(m_blockIndex);
    if (group == nullptr || !validPosition(m_position))
        return 0;
    return group->level(static_cast<uint32_t>(m_position));
}

// Byte 0 gives -126, 126 gives 0, and everything from 127 to 255 gives 1.
int32_t Widget_Meter::ZephraMeterAccessor::relativeLevel() const
{
    const uint8_t byte = levelByte();
    return byte >= UIWidgets::PAMeter::kOver ? 1 : static_cast<int32_t>(byte) - UIWidgets::PAMeter::kFullScale;
}

// Negative levels wrap: -126 is returned as 130 and -1 as 255, so the caller has to read the byte
// as signed.
uint8_t Widget_Meter::ZephraMeterAccessor::read()
{
    return static_cast<uint8_t>(relativeLevel());
}

uint8_t Widget_Meter::ZephraMeterAccessor::level()
{
    return levelByte();
}

uint8_t Widget_Meter::ZephraMeterAccessor::peak()
{
    const METERPOOL::MeterGroup* group = groupOf(m_blockIndex);
    if (group == nullptr || !validPosition(m_position))
        return 0;
    return group->peak(static_cast<uint32_t>(m_position));
}

Widget_Meter::Widget_Meter(QWidget* parent, int32_t meterGroup, int32_t meterPoint, int32_t position)
    : PAMeter(parent)
    , m_accessor(meterGroup, meterPoint, position)
{
    setAccessor(&m_accessor);
}

int32_t Widget_Meter::setMeterPoint(int32_t meterGroup, int32_t meterPoint, int32_t blockIndex, int32_t position)
{
    // Assigned in place, so the address handed over in the constructor stays the same.
    m_accessor = ZephraMeterAccessor(meterGroup, meterPoint, blockIndex, position);
    return setAccessor(&m_accessor);
}

// The bar keeps the place the caller gave, and the lamp is added outside it. Type 3 at y 100 is
// first 5 by 44; its offset of -8 then moves the widget to y 92 with a height of 52, and the bar
// offset of 8 puts the bar back at 100. The steps must keep this order, as the lamp step starts
// from the position and size already set.
int32_t Widget_Meter::setMeterType(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (type < 0 || type >= kTypeCount)
        return UIWidgets::kResultFailed;
    m_meterType = type;
    const MeterStyle& style = meterStyle(type);
    // A second call never keeps the lamp of the type before.
    m_barOffset = QPoint();
    m_overImage.clear();
    m_overOffImage.clear();
    move(x, y);
    // A type without a table or a size of its own takes the caller's w and h.
    if (style.levelTable != nullptr && style.tableLength != 0 && style.width != 0 && style.height != 0)
        resize(style.width, style.height);
    else
        resize(w, h);
    setPeakHold(style.peakHold);
    setOverFrame(style.over);
    // The lamp images are named after the level image: "x_fg" leads to "x_over_fg" and
    // "x_over_bg". If the name has no "_fg", both names stay empty, the geometry is not extended
    // and paintOverFrame draws nothing.
    const char* source = levelLayer().background;
    if (style.over && source != nullptr) {
        const QString levelSource = QString::fromUtf8(source);
        const int at = levelSource.lastIndexOf(QLatin1String("_fg"));
        if (at >= 0) {
            const QString prefix = levelSource.left(at);
            m_overImage = prefix + QStringLiteral("_over_fg");
            m_overOffImage = prefix + QStringLiteral("_over_bg");
            m_barOffset = QPoint(-style.overOffsetX, -style.overOffsetY);
            setGeometry(this->x() + style.overOffsetX, this->y() + style.overOffsetY, width() - style.overOffsetX,
                height() - style.overOffsetY);
        }
    }
    setPositionTable(style.levelTable, style.tableLength);
    noteCoverage();
    update();
    return UIWidgets::kResultOk;
}

bool Widget_Meter::paintsEveryPixel() const
{
    // A disabled meter paints translucent.
    if (!isEnabled())
        return false;
    const QRect bar = meterRect(rect());
    if (!backgroundCovers(bar))
        return false;
    if (bar == rect())
        return true;
    // The lamp takes the rows above the bar.
    if (bar.left() != 0 || bar.right() != rect().right() || bar.bottom() != rect().bottom() || m_overImage.isEmpty())
        return false;
    // The bar's top equals the number of rows above it, so for type 3 both images must cover 5 by
    // 8. Both are checked because either may be the one shown.
    const QSize lamp(width(), bar.top());
    return imageCovers(m_overImage, lamp) && imageCovers(m_overOffImage, lamp);
}

void Widget_Meter::noteCoverage()
{
    // A subclass with its own Q_OBJECT has a different meta object and is left out here.
    if (metaObject() != &staticMetaObject)
        return;
    // Only a mark of its own is taken back: a meter its record marks opaque stays so.
    if (paintsEveryPixel()) {
        // Set only if the flag was off until now. Once set it stays set on later calls, when the
        // flag is already on because of this function.
        m_markedOpaque = m_markedOpaque || !isOpaquePaintEvent();
        setOpaquePaintEvent(true);
    } else if (m_markedOpaque) {
        setOpaquePaintEvent(false);
        m_markedOpaque = false;
    }
}

void Widget_Meter::showEvent(QShowEvent* event)
{
    // The factory applies its record's flags after the type: the cover is noted again here.
    noteCoverage();
    PAMeter::showEvent(event);
}

void Widget_Meter::changeEvent(QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::EnabledChange)
        noteCoverage();
    PAMeter::changeEvent(event);
}

// Only the left and top edges move; the right and bottom edges stay on those of the given
// rectangle.
QRect Widget_Meter::meterRect(const QRect& rect) const
{
    return rect.adjusted(m_barOffset.x(), m_barOffset.y(), 0, 0);
}

void Widget_Meter::paintOverFrame(QPainter& painter, const QRect&, bool over)
{
    const QString& image = over ? m_overImage : m_overOffImage;
    if (!image.isEmpty())
        UIWidgets::paintImage(painter, QPoint(0, 0), image);
}

} // namespace ZEPHRA

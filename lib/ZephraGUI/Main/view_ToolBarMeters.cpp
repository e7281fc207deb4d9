/*
 * Shows channel levels as small vertical bars with an over lamp above each, repainting as little
 * as possible. The constructor loads level tables, positions and pictures; refreshSources() then
 * picks the meter pool block each group reads, and until it has run the groups have no block. On a
 * tick, takeChanges() encodes what would be visible as one byte per meter, compares it with the
 * previous encoding and returns the region that differs. paint() draws the meters touching the
 * exposed region, reading the levels from the pool again.
 */
#include "ZephraGUI/Main/view_ToolBarMeters.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "meterpool/MeterGroup.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using namespace ToolBarLayout;

    // The order is that of kImagePaths, and the constructor loads m_images by the same index, so
    // enumerators and paths have to be changed together.
    enum MeterImage { kLit, kLitStereo, kOver, kOverStereo, kUnlit, kUnlitStereo, kOverOff, kOverOffStereo };
    const char* const kImagePaths[] = { ":/ToolBar/toolbar_meter_mono", ":/ToolBar/toolbar_meter_stereo",
        ":/ToolBar/toolbar_meter_over_mono", ":/ToolBar/toolbar_meter_over_stereo", ":/ToolBar/toolbar_meter_mono_off",
        ":/ToolBar/toolbar_meter_stereo_off", ":/ToolBar/toolbar_meter_over_mono_off",
        ":/ToolBar/toolbar_meter_over_stereo_off" };
    constexpr int32_t kMeterPixels = 32;
    constexpr int32_t kMeterTop = 12;
    constexpr int32_t kMeterBottom = 44;
    constexpr int32_t kOverTop = 5;
    constexpr int32_t kOverHeight = 4;
    constexpr uint8_t kOverLevel = 127;
    // Beside the lit height (at most kMeterPixels) in a meter's picture byte.
    constexpr int32_t kOverBit = 0x40;

    // The widths fit the layout's spacing: the sides of a stereo pair are 5 pixels apart, leaving
    // 1 free, and mono meters are 7 apart, leaving 2.
    int32_t meterWidth(bool stereo)
    {
        return stereo ? 4 : 5;
    }

    // The rows of a meter from its over lamp to the bottom of its bar.
    QRect placeOf(int32_t x, bool stereo)
    {
        // The + 1 includes the bottom row: the height is 40, covering rows 5 to 44.
        return QRect(x, kOverTop, meterWidth(stereo), kMeterBottom + 1 - kOverTop);
    }

    // The lit height of a level: the table's entry, its last one past its end, 0 without a table.
    int32_t litHeight(const std::vector<uint16_t>& table, uint8_t level)
    {
        if (table.empty())
            return 0;
        const size_t index = std::min(static_cast<size_t>(level), table.size() - 1);
        // The cap keeps `kMeterPixels - b` in paintGroup() from going negative and keeps the
        // height clear of kOverBit.
        return std::min<int32_t>(table[index], kMeterPixels);
    }

    std::vector<uint16_t> levelTableOf(int32_t meterType)
    {
        const MeterStyle& style = Widget_Meter::meterStyle(meterType);
        if (style.levelTable == nullptr)
            return {};
        return std::vector<uint16_t>(style.levelTable, style.levelTable + style.tableLength);
    }

    // The block is looked up on each use and not stored. Callers treat null as a group without
    // meters.
    const METERPOOL::MeterGroup* blockOf(int32_t index)
    {
        return ZephraMeterPool::getInstance().group(static_cast<uint32_t>(index));
    }
} // namespace

ToolBarMeters::ToolBarMeters()
{
    // Index 0 serves mono groups and index 1 stereo groups; readPicture() and paintGroup() select
    // by the source's stereo flag.
    m_levelTables[0] = levelTableOf(1);
    m_levelTables[1] = levelTableOf(2);
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        // Positions are computed only here, so they keep the channel counts in force at
        // construction.
        m_positions[static_cast<size_t>(group)] = ToolBarLayout::meterPositions(group);
        m_blocks[static_cast<size_t>(group)] = ZephraMeterPool::kNoCategory;
    }
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    for (size_t i = 0; i < m_images.size(); ++i) {
        const QString path = QString::fromLatin1(kImagePaths[i]);
        cache.registerPixmap(path, true);
        m_images[i] = cache.pixmap(path);
    }
}

int32_t ToolBarMeters::refreshSources(int32_t inputSetting, int32_t outputSetting)
{
    int32_t result = UIWidgets::kResultOk;
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        const MeterSource& source = meterSource(group);
        const int32_t setting = source.outputSide ? outputSetting : inputSetting;
        const int32_t point
            = source.fixedPoint >= 0 ? source.fixedPoint : ZephraMeterPool::pointOfSetting(source.outputSide, setting);
        // A group whose setting has no point keeps its former block, and the loop goes on. A bad
        // input setting thus gives a failed result while the output groups still switch.
        if (point < 0) {
            result = UIWidgets::kResultFailed;
            continue;
        }
        m_blocks[static_cast<size_t>(group)] = ZephraMeterPool::getMeterIndex(source.poolGroup, point);
    }
    return result;
}

QRegion ToolBarMeters::takeChanges(int32_t services, const QRect& key)
{
    // Offline, in silence and between two lit pixels nothing moves: no change, and no repaint.
    readPicture(services, m_reading, m_places);
    if (m_reading == m_picture)
        return QRegion();
    QRegion changed;
    // A block that appears or disappears changes the number of bytes, after which equal indexes no
    // longer mean the same meter. The whole key is then repainted.
    const bool sameLayout = m_reading.size() == m_picture.size();
    for (size_t i = 0; i < m_reading.size(); ++i) {
        if (sameLayout && m_reading[i] == m_picture[i])
            continue;
        const QRect& place = m_places[i];
        // An empty place marks a byte for the service selection or a group's kind, which belongs
        // to no single meter. A real meter's place is never empty.
        if (!sameLayout || place.isEmpty()) {
            changed = key;
            break;
        }
        changed += place;
    }
    // The new picture becomes the reference for the next call; without this the same change would
    // be reported on each tick. Swapping also keeps both buffers for reuse.
    m_picture.swap(m_reading);
    return changed;
}

void ToolBarMeters::readPicture(int32_t services, std::vector<uint8_t>& picture, std::vector<QRect>& places) const
{
    picture.clear();
    places.clear();
    const auto add = [&picture, &places](int32_t byte, const QRect& place) {
        picture.push_back(static_cast<uint8_t>(byte));
        places.push_back(place);
    };
    add(services, QRect());
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        const MeterSource& source = meterSource(group);
        // This byte is written even for a group without a block. It tells undrawn (0), mono (1)
        // and stereo (2) apart.
        add(source.drawn ? (source.stereo ? 2 : 1) : 0, QRect());
        const METERPOOL::MeterGroup* block = blockOf(m_blocks[static_cast<size_t>(group)]);
        if (!source.drawn || block == nullptr)
            continue;
        const std::vector<uint16_t>& table = m_levelTables[source.stereo ? 1 : 0];
        const std::vector<int32_t>& positions = m_positions[static_cast<size_t>(group)];
        for (size_t i = 0; i < positions.size(); ++i) {
            const uint8_t level = block->level(static_cast<uint32_t>(i));
            // The lit height is stored, not the level, so two levels of equal height count as no
            // change. A full bar with its lamp on is 32 | 0x40 = 0x60; the height never reaches
            // the lamp's bit.
            add(litHeight(table, level) | (level >= kOverLevel ? kOverBit : 0), placeOf(positions[i], source.stereo));
        }
    }
}

void ToolBarMeters::paint(QPainter& painter, const QRegion& exposed) const
{
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        if (meterSource(group).drawn)
            paintGroup(painter, group, exposed);
    }
}

void ToolBarMeters::paintGroup(QPainter& painter, int32_t group, const QRegion& exposed) const
{
    const std::vector<int32_t>& positions = m_positions[static_cast<size_t>(group)];
    const METERPOOL::MeterGroup* block = blockOf(m_blocks[static_cast<size_t>(group)]);
    if (positions.empty() || block == nullptr || !block->hasLevels() || block->count() == 0)
        return;
    const bool stereo = meterSource(group).stereo;
    const int32_t width = meterWidth(stereo);
    const std::vector<uint16_t>& table = m_levelTables[stereo ? 1 : 0];
    const QPixmap& unlit = m_images[stereo ? kUnlitStereo : kUnlit];
    const QPixmap& lit = m_images[stereo ? kLitStereo : kLit];
    const QPixmap& overOff = m_images[stereo ? kOverOffStereo : kOverOff];
    const QPixmap& over = m_images[stereo ? kOverStereo : kOver];
    for (size_t i = 0; i < positions.size(); ++i) {
        const int32_t x = positions[i];
        // A meter frame repaints only the meters that changed: the others' pixels are there already.
        if (!exposed.intersects(placeOf(x, stereo)))
            continue;
        const uint8_t level = block->level(static_cast<uint32_t>(i));
        // With b = 10 the unlit part fills rows 12 to 33 and the lit part rows 34 to 44. Each is
        // cut from the matching rows of its picture, so the markings stay in place as the level
        // moves. The lit part is one row taller than b, and at b = 0 row 44 is left undrawn.
        const int32_t b = litHeight(table, level);
        if (b < kMeterPixels) {
            const QRect target(x, kMeterTop, width, kMeterPixels - b);
            if (unlit.isNull())
                painter.fillRect(target, Qt::gray);
            else
                painter.drawPixmap(target, unlit, QRect(0, 0, width, kMeterPixels - b));
        }
        if (b > 0) {
            const QRect target(x, kMeterBottom - b, width, b + 1);
            if (lit.isNull())
                painter.fillRect(target, Qt::yellow);
            else
                painter.drawPixmap(target, lit, QRect(0, kMeterPixels - b, width, b + 1));
        }
        // The lamp is drawn in both states, since the off picture has to cover an earlier lit one.
        // The threshold must stay the one used in readPicture(), or a lamp change would bring no
        // repaint.
        const bool isOver = level >= kOverLevel;
        const QPixmap& lamp = isOver ? over : overOff;
        const QRect lampArea(x, kOverTop, width, kOverHeight);
        if (lamp.isNull())
            painter.fillRect(lampArea, isOver ? QColor(Qt::magenta) : QColor(Qt::gray));
        else
            painter.drawPixmap(lampArea, lamp, QRect(0, 0, width, kOverHeight));
    }
}

} // namespace ZEPHRA

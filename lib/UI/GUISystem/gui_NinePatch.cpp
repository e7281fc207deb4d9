/*
 * Paints a pixmap over a rectangle of another size without scaling it. Each axis is split on its
 * own into runs by runsOfAxis(), and paintNinePatch() draws every pairing of a row run with a
 * column run. The three-patch functions only choose margins that use up one axis of the pixmap,
 * and the Image functions fetch the pixmap from ResourceCache by path; all of them end in
 * paintNinePatch().
 */
#include "UI/GUISystem/gui_NinePatch.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <vector>

namespace UIWidgets {

namespace {

    // One run along an axis: where it lands, where it comes from in the pixmap, how long it is.
    struct Run {
        int target;
        int source;
        int length;
    };

    // The runs of one axis: the leading margin, whole tiles of the centre piece, the cut last tile,
    // the trailing margin. An empty centre piece (zero or negative) is not tiled at all.
    std::vector<Run> runsOfAxis(int extent, int sourceExtent, int lead, int trail)
    {
        // Margins that do not fit are replaced by two halves, the odd pixel going to the trailing
        // one: an extent of 15 with margins 10 and 10 gives 7 and 8. Nothing is left between them
        // to tile.
        if (extent < lead + trail) {
            lead = extent / 2;
            trail = extent - lead;
        }
        // An extent of 105 with a source of 30 and margins of 10 gives a tile of 10 and a middle
        // of 85: eight whole tiles, a cut one of 5 at 90, and the trailing margin at 95 taken from
        // source 20. The test for a positive tile also guards the division and the remainder
        // against zero.
        const int tile = sourceExtent - lead - trail;
        std::vector<Run> runs;
        runs.push_back({ 0, 0, lead });
        if (tile > 0) {
            const int middle = extent - lead - trail;
            const int wholeTiles = middle / tile;
            for (int i = 0; i < wholeTiles; ++i)
                runs.push_back({ lead + i * tile, lead, tile });
            runs.push_back({ lead + wholeTiles * tile, lead, middle % tile });
        }
        runs.push_back({ extent - trail, sourceExtent - trail, trail });
        return runs;
    }

} // namespace

int32_t paintNinePatch(QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t left, int32_t right,
    int32_t top, int32_t bottom)
{
    // Tested before the pixmap, so a negative margin is reported even when there is nothing to
    // draw.
    if (left < 0 || right < 0 || top < 0 || bottom < 0)
        return kResultFailed;
    if (pixmap.isNull())
        return kResultOk;
    const std::vector<Run> columns = runsOfAxis(rect.width(), pixmap.width(), left, right);
    const std::vector<Run> rows = runsOfAxis(rect.height(), pixmap.height(), top, bottom);
    for (const Run& row : rows) {
        // Empty runs have to be skipped: drawPixmap() takes a source width or height of 0 as
        // everything up to the pixmap's edge, not as nothing.
        if (row.length <= 0)
            continue;
        for (const Run& column : columns) {
            if (column.length <= 0)
                continue;
            painter.drawPixmap(rect.x() + column.target, rect.y() + row.target, pixmap, column.source, row.source,
                column.length, row.length);
        }
    }
    return kResultOk;
}

int32_t paintNinePatchImage(
    QPainter& painter, const QRect& rect, const QString& path, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    return paintNinePatch(painter, rect, ResourceCache::instance().pixmap(path), left, right, top, bottom);
}

int32_t paintHorizontalThreePatch(
    QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t left, int32_t right)
{
    // The two margins add up to the full height, so no centre row remains to be tiled: a height of
    // 15 splits into 7 and 8. In a taller rectangle the halves sit at top and bottom with nothing
    // drawn between them.
    const int32_t top = pixmap.height() / 2;
    return paintNinePatch(painter, rect, pixmap, left, right, top, pixmap.height() - top);
}

int32_t paintHorizontalThreePatchImage(
    QPainter& painter, const QRect& rect, const QString& path, int32_t left, int32_t right)
{
    return paintHorizontalThreePatch(painter, rect, ResourceCache::instance().pixmap(path), left, right);
}

int32_t paintVerticalThreePatch(
    QPainter& painter, const QRect& rect, const QPixmap& pixmap, int32_t top, int32_t bottom)
{
    // The same split across the width: the margins use up all columns, so only the rows are tiled.
    const int32_t left = pixmap.width() / 2;
    return paintNinePatch(painter, rect, pixmap, left, pixmap.width() - left, top, bottom);
}

int32_t paintVerticalThreePatchImage(
    QPainter& painter, const QRect& rect, const QString& path, int32_t top, int32_t bottom)
{
    return paintVerticalThreePatch(painter, rect, ResourceCache::instance().pixmap(path), top, bottom);
}

} // namespace UIWidgets

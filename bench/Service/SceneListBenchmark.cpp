// One frame of a scrolling scene list: an offset step of the 100-row table with its scene cells
// (cells handed on to the rows coming into view) and the repaint of the list's window. Beside it
// its floor: a hand-drawn list that paints the same visible rows (background, number, title,
// fade time and time stamp) straight into the same window.
#include <benchmark/benchmark.h>

#include "OffscreenApplication.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/ZephraTable.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/widget_SceneListCell.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>
#include <vector>

namespace {

constexpr int32_t kRows = 100;
constexpr int kRowHeight = ZEPHRA::Widget_SceneListCell::kHeight;
constexpr int kWidth = 576;
constexpr int kHeight = 230;
// Offsets are multiples of this step, because the walk starts at 0 and moves by whole steps.
constexpr int kStep = 12;

// Both benchmarks take their data from here, so the table and its floor show the same text. The
// flags run on different cycles: fading is on for rows 0, 3, 6 and so on, protection for rows 0,
// 4, 8 and so on, so row 0 and every twelfth row after it have both.
std::vector<ZEPHRA::SceneItemCache> sceneRows()
{
    std::vector<ZEPHRA::SceneItemCache> rows(kRows);
    for (int32_t row = 0; row < kRows; ++row) {
        ZEPHRA::SceneItemCache& item = rows[static_cast<size_t>(row)];
        item.sceneKey = ZEPHRA::makeSceneItemKey(0, row);
        item.title = ZEPHRA::textVariant(("Song " + std::to_string(row) + " with a long title").c_str());
        item.fadeText = ZEPHRA::textVariant("1.5s");
        item.fadingOn = row % 3 == 0;
        item.timeStampText = ZEPHRA::textVariant("2026/12/15\n10:45:00");
        item.protectState = row % 4 == 0 ? ZEPHRA::SceneItemCache::kProtected : ZEPHRA::SceneItemCache::kUnprotected;
    }
    rows[3].setSelected(true);
    return rows;
}

// Serves the table from its own vector. Cells are handed raw pointers into rows, so the vector
// must not be resized or replaced while a table uses it, and this object has to outlive the table.
class SceneRows : public ZEPHRA::ZephraTable::ICallBack {
public:
    UIWidgets::PATableCell* createCell(UIWidgets::PATable*, int32_t row, QWidget* parent) override
    {
        // Only the upper end is checked, so the caller must pass a row of 0 or more. A row past
        // the end gets no cell.
        if (row >= kRows)
            return nullptr;
        return new ZEPHRA::Widget_SceneListCell(parent, row, &rows[static_cast<size_t>(row)]);
    }
    void updateCell(UIWidgets::PATable*, int32_t row, UIWidgets::PATableCell* cell) override
    {
        // The downcast holds as long as the cells come from createCell, which makes no other type.
        // A reused cell is pointed at its new row's item, or at null once the row lies past the
        // end.
        static_cast<ZEPHRA::Widget_SceneListCell*>(cell)->setItem(
            row, row < kRows ? &rows[static_cast<size_t>(row)] : nullptr);
    }
    int32_t cellLength(UIWidgets::PATable*, int32_t) override { return kRowHeight; }
    int32_t setRowSelected(ZEPHRA::ZephraTable*, int32_t row, bool selected) override
    {
        // The selection lives in the item itself, so isRowSelected and the cell showing that item
        // read the same state.
        rows[static_cast<size_t>(row)].setSelected(selected);
        return 0;
    }
    bool isRowSelected(ZEPHRA::ZephraTable*, int32_t row) override
    {
        return rows[static_cast<size_t>(row)].isSelected();
    }

    std::vector<ZEPHRA::SceneItemCache> rows = sceneRows();
};

// Next offset of a walk down and back up the list.
int nextOffset(int offset, int& direction)
{
    // The largest offset at which the window is still filled: there the bottom of the last row
    // meets the bottom of the window.
    const int range = kRows * kRowHeight - kHeight;
    if (offset + direction * kStep < 0 || offset + direction * kStep > range)
        direction = -direction;
    // A step that would leave the range is turned round and taken at once, so no frame repeats the
    // previous offset. From 0 going up, -12 is refused and the result is 12. At the lower end the
    // walk may turn up to 11 pixels short of the range.
    return offset + direction * kStep;
}

// The declaration order matters. The application must exist before the first QWidget, and the
// table, declared last of the three, is destroyed before the rows it reads and before its parent,
// which it leaves on destruction, so the parent does not delete it a second time.
void BM_SceneListScrollFrame(benchmark::State& state)
{
    offscreenApplication();
    QWidget parent;
    parent.resize(kWidth, kHeight);
    SceneRows rows;
    ZEPHRA::ZephraTable table(&parent, UIWidgets::PAScrollArea::kVertical, kRows, &rows);
    table.setGeometry(parent.rect());
    table.refreshCells();
    parent.show();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int offset = 0;
    int direction = 1;
    for (auto _ : state) {
        offset = nextOffset(offset, direction);
        table.setOffsetValue(offset);
        table.offsetChanged();
        // render() paints synchronously into the image, so the repaint falls inside the timed
        // iteration instead of waiting for the event loop.
        table.render(&frame);
    }
}
BENCHMARK(BM_SceneListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_FloorHandDrawnSceneList(benchmark::State& state)
{
    offscreenApplication();
    // The same rows and the same nextOffset walk as in the table benchmark, so both go through the
    // same sequence of offsets.
    const std::vector<ZEPHRA::SceneItemCache> rows = sceneRows();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const QColor grey(QStringLiteral("#808080"));
    int offset = 0;
    int direction = 1;
    for (auto _ : state) {
        offset = nextOffset(offset, direction);
        QPainter painter(&frame);
        // The integer division finds the topmost row that is at least partly visible, and the loop
        // stops at the first row starting at or below the window's bottom edge.
        for (int row = offset / kRowHeight; row < kRows && row * kRowHeight < offset + kHeight; ++row) {
            const ZEPHRA::SceneItemCache& item = rows[static_cast<size_t>(row)];
            // Negative for a row cut off at the top, for example -12 for row 0 at offset 12 if a
            // row is taller than that. The painter clips the rest.
            const int top = row * kRowHeight - offset;
            UIWidgets::paintImage(painter, QPoint(0, top), QStringLiteral(":/Service/Scene/scn_cell"));
            UIWidgets::paintText(painter, QRect(38, top, 44, kRowHeight), QString::fromUtf8(item.sceneKey.getString()),
                12, grey, 0xA4, -1, nullptr, false);
            UIWidgets::paintText(painter, QRect(95, top, 260, kRowHeight), QString::fromUtf8(item.title.getString()),
                12, grey, 0x81, -1, nullptr, false);
            // Painted for every visible row: fadingOn, protectState and the selection are not read
            // here, so the floor leaves out whatever a cell draws for them.
            UIWidgets::paintText(painter, QRect(364, top + 4, 51, 20), QString::fromUtf8(item.fadeText.getString()), 6,
                grey, 0x81, 14, nullptr, false);
            UIWidgets::paintText(painter, QRect(479, top + 3, 97, 43),
                QString::fromUtf8(item.timeStampText.getString()), 6, grey, 0x81, 16, nullptr, false);
        }
    }
}
BENCHMARK(BM_FloorHandDrawnSceneList)->Unit(benchmark::kMicrosecond);

} // namespace

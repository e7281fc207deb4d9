// One offset step of a 500-row console table (cells handed on and laid out, the queued clean-up
// run), beside its floor: a plain scroll area over the same content with the same number of
// cells, moved by the same step.
#include <benchmark/benchmark.h>

#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PATableCell.h"
#include "ZephraGUI/Common/ZephraTable.h"

#include <QApplication>
#include <QWidget>

#include <vector>

namespace {

constexpr int32_t kRows = 500;
constexpr int kRowHeight = 50;
constexpr int kStep = 20;

// An existing platform setting wins over offscreen. The argument variables are static because Qt
// refers to them for as long as the application lives.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_CommonViews";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class Rows : public ZEPHRA::ZephraTable::ICallBack {
public:
    UIWidgets::PATableCell* createCell(UIWidgets::PATable*, int32_t row, QWidget* parent) override
    {
        // Rows past the end get no cell.
        if (row >= kRows)
            return nullptr;
        auto* cell = new ZEPHRA::ZephraTableCell(parent, row, nullptr);
        cell->resize(ZEPHRA::ZephraTable::kContentWidth, kRowHeight);
        return cell;
    }
    void updateCell(UIWidgets::PATable*, int32_t row, UIWidgets::PATableCell* cell) override
    {
        // A reused cell only needs its new row number. The cast holds because createCell makes no
        // other type of cell.
        static_cast<ZEPHRA::ZephraTableCell*>(cell)->setRow(row);
    }
    int32_t cellLength(UIWidgets::PATable*, int32_t) override { return kRowHeight; }
};

// Next offset of a walk down and back up the list.
int nextOffset(int offset, int& direction, int range)
{
    // Turns round before a step would leave 0 to range. With a range of 24566, a step down from
    // 24560 would reach 24580, so the walk goes back to 24540.
    if (offset + direction * kStep < 0 || offset + direction * kStep > range)
        direction = -direction;
    return offset + direction * kStep;
}

void BM_TableOffsetStep(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(ZEPHRA::ZephraTable::kContentWidth, 434);
    // Declared before the table, which keeps a pointer to it, so it outlives the table.
    Rows rows;
    ZEPHRA::ZephraTable table(&parent, UIWidgets::PAScrollArea::kVertical, kRows, &rows);
    // Lays out the first cells before timing starts.
    table.refreshCells();
    // The last valid offset: 500 * 50 - 434 = 24566.
    const int range = kRows * kRowHeight - 434;
    int offset = 0;
    int direction = 1;
    for (auto _ : state) {
        offset = nextOffset(offset, direction, range);
        // The offset has to be stored first, because offsetChanged takes no argument and works
        // from the table's own value.
        table.setOffsetValue(offset);
        table.offsetChanged();
    }
}
BENCHMARK(BM_TableOffsetStep);

void BM_FloorScrollAreaStep(benchmark::State& state)
{
    application();
    QWidget parent;
    parent.resize(ZEPHRA::ZephraTable::kContentWidth, 434);
    UIWidgets::PAScrollArea area(&parent);
    area.setOrientation(UIWidgets::PAScrollArea::kVertical);
    area.setGeometry(parent.rect());
    UIWidgets::PAWidget content;
    content.resize(ZEPHRA::ZephraTable::kContentWidth, kRows * kRowHeight);
    std::vector<UIWidgets::PATableCell*> cells;
    // Ten cells are enough for a 434 pixel window: at offset 40 it reaches to 474 and touches rows
    // 0 to 9. The content is their parent and deletes them, so the vector only borrows them.
    for (int row = 0; row < 10; ++row) {
        cells.push_back(new UIWidgets::PATableCell(&content));
        cells.back()->setGeometry(0, row * kRowHeight, ZEPHRA::ZephraTable::kContentWidth, kRowHeight);
    }
    area.setContent(&content);
    const int range = kRows * kRowHeight - 434;
    int offset = 0;
    int direction = 1;
    for (auto _ : state) {
        offset = nextOffset(offset, direction, range);
        area.setOffsetValue(offset);
        // The same cells follow the window, as the table's do.
        const int first = offset / kRowHeight;
        // At offset 120 the first row is 2, so the ten cells move to 100, 150 and on to 550.
        for (int index = 0; index < 10; ++index)
            cells[static_cast<size_t>(index)]->move(0, (first + index) * kRowHeight);
    }
}
BENCHMARK(BM_FloorScrollAreaStep);

} // namespace

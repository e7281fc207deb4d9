#pragma once

#include "UI/GUIWidget/gui_PATable.h"
#include "UI/GUIWidget/gui_PATableCell.h"

#include <QList>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace UIWidgets {
class HUIButtonEvent;
}

namespace ZEPHRA {

class ItemCache;

// A cell of a console table: the row it shows and the owner's record of that row.
class ZephraTableCell : public UIWidgets::PATableCell {
    Q_OBJECT
public:
    ZephraTableCell(QWidget* parent, int32_t row, ItemCache* item);

    virtual int32_t setItemData(ItemCache* item);
    virtual ItemCache* itemData() const;
    virtual int32_t setRow(int32_t row);
    virtual int32_t row() const;
    // Where a scrolling title stands; cells without one answer 0.
    virtual double textScrollPosition() const;
    virtual int32_t setTextScrollPosition(double position);

private:
    int32_t m_row;
    ItemCache* m_item;
};

// The console's long list of fixed-height rows: only the rows in view (and at most one more)
// have cells, handed from rows that leave the view to rows that enter it. The owner keeps the
// rows' data and the selection of rows without a cell through the callback. Vertical in every
// use; GUI thread only.
class ZephraTable : public UIWidgets::PATable {
    Q_OBJECT
public:
    class ICallBack : public UIWidgets::PATable::ICallBack {
    public:
        // Stores the selection of a row that has no cell. 0 by default.
        virtual int32_t setRowSelected(ZephraTable* table, int32_t row, bool selected);
        virtual bool isRowSelected(ZephraTable* table, int32_t row);
    };

    // Content width across the rows.
    static constexpr int32_t kContentWidth = 770;

    ZephraTable(QWidget* parent, int32_t orientation, int32_t rowCount, ICallBack* callback);

    // -1 rebuilds the cells in view without changing anything else; below -1: 0x80000001.
    int32_t setCellCount(int32_t count) override;
    int32_t deselect(int32_t row) override;
    int32_t deselectAll() override;
    int32_t select(int32_t row, bool multiple) override;
    int32_t selectedIndexes(QList<int32_t>& rows) const override;
    int32_t selectedIndex() const override;
    // The cell showing `row`, or null.
    UIWidgets::PATableCell* cell(int32_t row) const override;
    // The list counts, places and steps through rows, whether they have a cell or not.
    int32_t cellCount() const override;
    int32_t cellOffset(int32_t row) const override;
    int32_t indexAtOffset(int32_t offset) const override;
    int32_t layoutCells() override;

    uint32_t rowCount() const { return m_rowCount; }
    int32_t rowHeight() const { return m_rowHeight; }
    int32_t firstVisibleRow() const { return m_firstVisibleRow; }
    // Cells alive, in list order.
    int32_t liveCellCount() const { return static_cast<int32_t>(m_cells.size()); }
    virtual int32_t resizeContent();
    virtual int32_t refreshCells();
    virtual int32_t rowToOffset(int32_t row) const;
    virtual int32_t offsetToRow(int32_t offset) const;

    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;

signals:
    void delegatePanelButtonPress(UIWidgets::HUIButtonEvent& event, bool& isConsume);

public slots:
    // Queued after every offset change (same name as the scroll area's signal, connected by
    // member pointer): drops the cells that left the view.
    void offsetChanged();

protected:
    int32_t offsetAboutToChange(int32_t newOffset) override;

private:
    struct Range {
        int32_t first;
        int32_t last;
        bool contains(int32_t row) const { return row >= first && row <= last; }
    };

    Range rangeAt(int32_t offset) const;
    ZephraTableCell* cellShowing(int32_t row) const;
    ZephraTableCell* firstCellOutside(const Range& range, const Range* other) const;
    // Asks the callback for a new cell; a non-table cell goes back to it.
    void createCellFor(int32_t row);
    void deleteCellsOutside(const Range& range);
    void takeOverBaseCells();
    void setRowState(int32_t row, bool selected);
    bool isRowSelected(int32_t row) const;
    void chooseDecay();

    ICallBack* m_callback;
    uint32_t m_rowCount;
    int32_t m_rowHeight = 1;
    int32_t m_firstVisibleRow = 0;
    std::vector<QPointer<ZephraTableCell>> m_cells;
};

} // namespace ZEPHRA

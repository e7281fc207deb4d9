#pragma once

#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/ZephraTable.h"
#include "ZephraGUI/Service/ItemCacheList.h"

#include <cstdint>

namespace ZEPHRA {

// The part of a list screen's row provider that only needs its rows: fixed row height, cells
// deleted when the table lets them go, and the selection kept in the rows themselves. The rows
// outlive the table. GUI thread only.
template <typename Row>
class ItemListRows : public ZephraTable::ICallBack {
public:
    ItemListRows(ItemCacheListT<Row>& rows, int32_t rowHeight)
        : m_rows(rows)
        , m_rowHeight(rowHeight)
    {
    }

    int32_t destroyCell(UIWidgets::PATable*, int32_t, UIWidgets::PATableCell* cell) override
    {
        delete cell;
        return UIWidgets::kResultOk;
    }
    int32_t cellLength(UIWidgets::PATable*, int32_t) override { return m_rowHeight; }
    int32_t setRowSelected(ZephraTable*, int32_t row, bool selected) override
    {
        if (row < 0 || row >= m_rows.rowCount())
            return UIWidgets::kResultFailed;
        m_rows.row(row).setSelected(selected);
        return UIWidgets::kResultOk;
    }
    bool isRowSelected(ZephraTable*, int32_t row) override
    {
        return row >= 0 && row < m_rows.rowCount() && m_rows.row(row).isSelected();
    }

protected:
    // A pressed row becomes the only selected one, unless it is already.
    void selectPressedRow(ZephraTable* table, int32_t row)
    {
        int32_t position = -1;
        m_rows.selectedItem(position);
        if (table != nullptr && row != position)
            table->select(row, false);
    }

private:
    ItemCacheListT<Row>& m_rows;
    int32_t m_rowHeight;
};

} // namespace ZEPHRA

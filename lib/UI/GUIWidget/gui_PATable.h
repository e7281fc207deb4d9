#pragma once

#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QList>
#include <QPointer>

#include <cstdint>
#include <vector>

namespace UIWidgets {

class PATableCell;

// A scroll area whose content is a row (orientation 1) or column of cells made by the owner's
// callback, with single or multiple selection and encoder navigation. The cells live in the
// content base; the table deletes them only when the count shrinks. GUI thread only.
class PATable : public PAScrollArea {
    Q_OBJECT
public:
    // Implemented by the table's owner.
    class ICallBack {
    public:
        virtual ~ICallBack() = default;
        // The new cell under `parent`, or null.
        virtual PATableCell* createCell(PATable* table, int32_t index, QWidget* parent) = 0;
        virtual void updateCell(PATable* table, int32_t index, PATableCell* cell) = 0;
        // Deletes the cell. 0.
        virtual int32_t destroyCell(PATable* table, int32_t index, PATableCell* cell);
        // The cell's length along the table.
        virtual int32_t cellLength(PATable* table, int32_t index) = 0;
    };

    // A negative count makes no cells; the callback is not owned.
    PATable(QWidget* parent, int32_t orientation, int32_t cellCount, ICallBack* callback);
    // Deletes the cells waiting in the parking.
    ~PATable() override;

    // Cells wholly outside the window wait in `parking`, a widget outside this window's tree (a
    // render of the window walks every widget below it, hidden ones too), and come back before
    // the content moves them into view. A cell keeps its place and its shown state; the one that
    // holds the keyboard focus stays in the content. Null brings every cell back. The table may
    // lie inside the parking and go with it: it keeps the parking only as a plain widget, whose
    // identity stays sound while the parking's own destructor deletes its children.
    void setParking(QWidget* parking);
    bool isParked(const PATableCell* cell) const;

    // Grows or shrinks the cells to `count` and updates the rest; a negative count keeps the
    // count and updates every cell. 0.
    virtual int32_t setCellCount(int32_t count);
    // 0x80000000 without a cell at the index.
    virtual int32_t deselect(int32_t index);
    virtual int32_t deselectAll();
    // Highlights the cell, clearing the others unless `multiple`. 0, or 0x80000000 without a cell
    // at the index.
    virtual int32_t select(int32_t index, bool multiple);
    // Every highlighted index, in order. 0.
    virtual int32_t selectedIndexes(QList<int32_t>& indexes) const;
    // The first highlighted index, or -1.
    virtual int32_t selectedIndex() const;
    virtual PATableCell* cell(int32_t index) const;
    virtual int32_t cellCount() const;
    // Replaces the entry of an existing index. 0, or 0x80000001 for an index outside the list.
    virtual int32_t setCell(int32_t index, PATableCell* cell, bool relayout);
    // Forgets the cells without deleting them. 0.
    virtual int32_t clearCells();
    virtual int32_t updateVisibleCells();
    virtual int32_t layoutCells();
    // Appends a new cell for every index of the requested count, then lays out. 0.
    virtual int32_t createCells();
    // 0 without a cell.
    virtual int32_t cellOffset(int32_t index) const;
    // How many cells from the first it takes to reach `offset`.
    virtual int32_t indexAtOffset(int32_t offset) const;

    int32_t requestedCellCount() const { return m_cellCount; }
    PAWidget& contentBase() { return m_contentBase; }

    bool panelEncoderEvent(HUIEncoderEvent* event) override;

protected:
    int32_t offsetAboutToChange(int32_t newOffset) override;
    void resizeEvent(QResizeEvent* event) override;

signals:
    void changeSelected();

public slots:
    void slotSetSelected(int32_t index, bool multiple);
    void slotSetSelected(int32_t index);

private:
    int32_t lengthOf(int32_t index) const;
    PATableCell* newCell(int32_t index);
    void updateCells();
    void chooseFlickDecay();
    // Moves the selection one step backwards or forwards and scrolls it into view.
    void stepSelection(bool forwards, int32_t acceleration);
    void scrollIntoView(int32_t index);
    // Parks the cells outside the window at `offset` and brings back those inside it.
    void placeCells(int32_t offset);
    void park(PATableCell* cell);
    void unpark(PATableCell* cell);

    int32_t m_cellCount = 0;
    int32_t m_cellOrientation = kHorizontal;
    ICallBack* m_callback = nullptr;
    PAWidget m_contentBase;
    std::vector<QPointer<PATableCell>> m_cells;
    QPointer<QWidget> m_parking;
};

} // namespace UIWidgets

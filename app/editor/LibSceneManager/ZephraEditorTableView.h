#pragma once

#include <QHeaderView>
#include <QIcon>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableView>

class QMimeData;

namespace ZEPHRA {

// The table of a pane of the "Manage Library/Scene" window: whole rows selected, a check-box
// column whose header selects or clears every row, drags of the selected rows with the
// manager's drag data, drop actions chosen by Shift (move) and Ctrl (copy), and signals for
// Return and for double-clicks on folders and project files. The models decide what may be
// dropped where.
class ZephraEditorTableView : public QTableView {
    Q_OBJECT
public:
    explicit ZephraEditorTableView(QWidget* parent = nullptr);

    void setCheckColumn(int column) { m_checkColumn = column; }
    int checkColumn() const { return m_checkColumn; }
    // The PC pane draws the band of the folder row under a drag.
    void setHighlightFolders(bool highlight) { m_highlightFolders = highlight; }
    QRect dropRect() const { return m_dropRect; }
    // At least one row is selected and every row is.
    bool allRowsSelected() const;
    // The model's drag data of the selected cells, row by row; null without a selection.
    QMimeData* selectionDragData() const;

    // Exactly Shift moves, exactly Ctrl copies; anything else is Qt::LinkAction, no choice.
    static Qt::DropAction keyboardAction(Qt::KeyboardModifiers modifiers);
    // The system icon of the last entry with a path; an empty icon without one.
    static QIcon dragIcon(const QMimeData* data);

signals:
    void pressEnter(QModelIndex index);
    void doubleClickedItem(QModelIndex index);

public slots:
    void onSectionClicked(int logicalIndex);
    void onSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

    // Whether the band of the row under a drag is drawn (a folder row here).
    virtual bool highlightsRow(const QModelIndex& index) const;
    // What no chosen action means over that row: a move onto a folder, else a copy.
    virtual Qt::DropAction noChoiceAction(const QModelIndex& index) const;

private:
    static bool isFolderRow(const QModelIndex& index);

    int m_checkColumn = 0;
    bool m_dragging = false;
    QRect m_dropRect;
    bool m_highlightFolders = false;
    bool m_doubleClicked = true;
};

// The console pane's table: plain mouse handling (no folders to enter), every row under a drag
// highlighted and no chosen action meaning a copy.
class ZephraEditorTableViewMixer : public ZephraEditorTableView {
    Q_OBJECT
public:
    explicit ZephraEditorTableViewMixer(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool highlightsRow(const QModelIndex& index) const override;
    Qt::DropAction noChoiceAction(const QModelIndex& index) const override;
};

// The panes' header: as high as a row, a check box over section 0 and the models' header
// pictures (Qt::BackgroundRole) drawn centred.
class ZephraEditorTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The two panes of a tab side by side with a drawn handle.
class ZephraEditorSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ZephraEditorSplitter(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

class ZephraEditorSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The height of the panes' rows and headers.
int managerRowHeight();

} // namespace ZEPHRA

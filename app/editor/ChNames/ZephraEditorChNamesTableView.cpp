/*
 * Shows the channel names model as a table and replaces the toolkit's own selection handling.
 * Mouse and key input becomes a CellActionRequest, which applyCellAction carries out: it selects,
 * may edit or toggle, and then signals the page. The selection anchor lives in the model, while
 * the last request is kept here, because it decides how the next Shift or Ctrl action is read.
 * Title labels over the header select whole groups of columns, and link icons mark stereo pairs.
 * buildParts has to run before setActions, since the menu is connected to the header it creates.
 */
#include "editor/ChNames/ZephraEditorChNamesTableView.h"

#include "editor/ChNames/ZephraEditorChNamesChIdIndicator.h"
#include "editor/ChNames/ZephraEditorChNamesColorMarkDelegate.h"
#include "editor/ChNames/ZephraEditorChNamesIconMenuDelegate.h"
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesNameEditorDelegate.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"
#include "editor/ChNames/ZephraEditorChNamesTableHeader.h"
#include "editor/ChNames/ZephraEditorChNamesTableLabel.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace ZEPHRA {

namespace {

    using Model = ZephraEditorChNamesModel;

    const char* const kStyleSheet = "QTableView { border : 1px solid black; gridline-color: gray; "
                                    "selection-color: #3b99fc; selection-background-color: lightgray; }";

    // The title labels in creation order: text, first and last section, text-box height.
    const struct {
        const char* text;
        int first;
        int last;
        int boxHeight;
        int32_t columnType;
    } kTitleLabels[] = {
        { "CH", 0, 0, 30, Model::kChannelColumn },
        { "NAME", 2, 2, 30, Model::kNameColumn },
        { "ICON", 1, 1, 30, Model::kIconColumn },
        { "Color", 3, 11, 15, Model::kColorColumn },
    };

} // namespace

ZephraEditorChNamesTableView::ZephraEditorChNamesTableView(ZephraEditorChNamesModel* model, QWidget* page)
    : QTableView(page)
{
    setModel(model);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The page scrolls in answer to finishedActionCell, since it must allow for the columns that
    // the frozen table covers.
    setAutoScroll(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Turns off the view's own selecting, so that selectCells alone decides what a click or key
    // selects.
    setSelectionMode(QAbstractItemView::NoSelection);
    // A key typed on a name cell starts its editor with that key, as in any table of the toolkit.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // Tab is handled in event() instead.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    m_linkControl.initialize(&m_fields);
}

ZephraEditorChNamesTableView::~ZephraEditorChNamesTableView() = default;

// The title labels are measured against the header and live in its viewport, so they come last.
// The scroll bars must be replaced before the page connects to them, because Qt deletes the former
// bars.
void ZephraEditorChNamesTableView::buildParts()
{
    createDelegates();
    setupScrollBars();
    createHeader();
    createTitleLabels();
}

int32_t ZephraEditorChNamesTableView::createDelegates()
{
    // A view does not own its delegates; the parent given here deletes them with the table.
    setItemDelegateForColumn(0, new ZephraEditorChNamesChIdIndicator(this));
    setItemDelegateForColumn(1, new ZephraEditorChNamesIconMenuDelegate(this));
    auto* names = new ZephraEditorChNamesNameEditorDelegate(this);
    setItemDelegateForColumn(2, names);
    // Lets Tab pressed inside the name editor move on just as Tab on the table does.
    connect(names, &ZephraEditorChNamesNameEditorDelegate::closeEditorBy, this,
        &ZephraEditorChNamesTableView::actCellActionForTab);
    // One delegate serves all the colour columns.
    auto* colourMarks = new ZephraEditorChNamesColorMarkDelegate(this);
    for (int column = Model::kFirstColorColumn; column < Model::kColumnCount; ++column)
        setItemDelegateForColumn(column, colourMarks);
    return 0;
}

void ZephraEditorChNamesTableView::setupScrollBars()
{
    setVerticalScrollBar(new QScrollBar(Qt::Vertical, this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBar(new QScrollBar(Qt::Horizontal, this));
    // The page calculates with this bar's value in pixels, so it must not scroll by item.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

int32_t ZephraEditorChNamesTableView::createHeader()
{
    m_header = new ZephraEditorChNamesTableHeader(this);
    m_header->setPalette(QPalette(Qt::lightGray));
    setHorizontalHeader(m_header);
    verticalHeader()->hide();
    return 0;
}

void ZephraEditorChNamesTableView::createTitleLabels()
{
    // The labels are stored in the order of kTitleLabels, and later calls match the two by
    // position. A label that could not be made is kept as null, so the positions still agree.
    for (const auto& entry : kTitleLabels)
        m_titleLabels.push_back(
            createTitleLabel(entry.first, entry.last, QString::fromLatin1(entry.text), entry.boxHeight));
}

ZephraEditorChNamesTableLabel* ZephraEditorChNamesTableView::createTitleLabel(
    int firstSection, int lastSection, const QString& text, int boxHeight)
{
    // The header gives -1 as the position of a section it does not have, so the model must already
    // be set and have these columns.
    const int left = m_header->sectionPosition(firstSection);
    const int right = m_header->sectionPosition(lastSection) + m_header->sectionSize(lastSection);
    if (left < 0 || right < 0 || right < left)
        return nullptr;
    auto* label = new ZephraEditorChNamesTableLabel(m_header->viewport());
    label->setTextBoxHeight(boxHeight);
    label->setText(text);
    placeTitleLabel(label, left, right);
    label->setLabelFont(Model::labelFont(columnType(firstSection)));
    label->show();
    label->raise();
    connect(label, &ZephraEditorChNamesTableLabel::columnsIsSelected, this,
        &ZephraEditorChNamesTableView::onClickTitleLabel);
    connect(label, &QWidget::customContextMenuRequested, this, &ZephraEditorChNamesTableView::onCustomMenuRequested);
    return label;
}

int32_t ZephraEditorChNamesTableView::placeTitleLabel(ZephraEditorChNamesTableLabel* label, int left, int right)
{
    if (label == nullptr || left < 0 || right < left)
        return kFailed;
    const int height = m_header->sizeHint().height();
    // The full-height titles follow the header; "Color" keeps the upper half over the colours.
    label->setTextBoxHeight(label->height() == label->textBoxHeight() ? height : height / 2);
    // Section positions ignore scrolling, while column 0's viewport position includes it: scrolled
    // by 50, a title at 120 is placed at 120 - 50 = 70.
    label->setGeometry(left + columnViewportPosition(0), m_header->viewport()->y(), right - left, height);
    return 0;
}

int32_t ZephraEditorChNamesTableView::updateTitleLabelPositions()
{
    if (m_header == nullptr)
        return kFailed;
    for (int i = 0; i < m_titleLabels.size(); ++i) {
        const auto& entry = kTitleLabels[i];
        placeTitleLabel(m_titleLabels[i], m_header->sectionPosition(entry.first),
            m_header->sectionPosition(entry.last) + m_header->sectionSize(entry.last));
    }
    return 0;
}

void ZephraEditorChNamesTableView::hideTitleLabel(int32_t type)
{
    if (ZephraEditorChNamesTableLabel* label = titleLabel(type))
        label->hide();
}

ZephraEditorChNamesTableLabel* ZephraEditorChNamesTableView::titleLabel(int32_t type) const
{
    for (int i = 0; i < m_titleLabels.size(); ++i) {
        if (kTitleLabels[i].columnType == type)
            return m_titleLabels[i];
    }
    return nullptr;
}

int32_t ZephraEditorChNamesTableView::setActions(const ChNamesActionBlock& actions)
{
    // Checked as a whole before storing, so a null entry leaves the former actions in place, and
    // later code can use an action without testing it.
    for (QAction* each : actions) {
        if (each == nullptr)
            return kFailed;
    }
    m_actions = actions;
    return createContextMenu();
}

// Meant to run once per table, as another run would connect the slots again.
int32_t ZephraEditorChNamesTableView::createContextMenu()
{
    m_contextMenu = new QMenu(this);
    // The menu only refers to the actions and does not own them. The page gives the same block to
    // both of its tables.
    for (QAction* each : m_actions)
        m_contextMenu->addAction(each);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZephraEditorChNamesTableView::onCustomMenuRequested);
    connect(m_header, &QWidget::customContextMenuRequested, this, &ZephraEditorChNamesTableView::onCustomMenuRequested);
    connect(action(ChNames::kLinkPreviousAction), &QAction::triggered, this, &ZephraEditorChNamesTableView::setStLink);
    connect(action(ChNames::kLinkNextAction), &QAction::triggered, this, &ZephraEditorChNamesTableView::setStLink);
    return 0;
}

ZephraEditorChNamesModel* ZephraEditorChNamesTableView::chNamesModel() const
{
    return qobject_cast<ZephraEditorChNamesModel*>(model());
}

int32_t ZephraEditorChNamesTableView::columnType(int column) const
{
    return chNamesModel() != nullptr ? Model::columnType(column) : Model::kNoColumn;
}

// Appends the columns in ascending order, which selectCells relies on when it takes the first and
// last as the bounds. The channel column belongs to no group here and gives kFailed.
int32_t ZephraEditorChNamesTableView::columnsOfType(QVector<int>& columns, int32_t type) const
{
    switch (type) {
    case Model::kIconColumn:
        columns.push_back(1);
        return 0;
    case Model::kNameColumn:
        columns.push_back(2);
        return 0;
    case Model::kColorColumn:
        for (int column = Model::kFirstColorColumn; column < Model::kColumnCount; ++column)
            columns.push_back(column);
        return 0;
    default:
        return kFailed;
    }
}

ZephraChInfo ZephraEditorChNamesTableView::channelOfIndex(const QModelIndex& index) const
{
    const ZephraEditorChNamesModel* names = chNamesModel();
    return names != nullptr ? names->chInfo(index) : ZephraChInfo();
}

ZephraChInfo ZephraEditorChNamesTableView::channelAt(int row, int column) const
{
    return model() != nullptr ? channelOfIndex(model()->index(row, column)) : ZephraChInfo();
}

// ---- Requests ----------------------------------------------------------------------------------

ZephraEditorChNamesTableView::CellActionRequest ZephraEditorChNamesTableView::makeRequest(
    const QModelIndex& target, Qt::KeyboardModifiers modifiers, bool actionFlag) const
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    CellActionRequest request;
    // Mode 3 starts a new selection, 4 (Ctrl) adds to it and 5 (Shift) stretches it from the
    // anchor. After a whole-column selection, or in another column than the current one, the
    // modifiers are ignored and a new selection starts.
    if (m_lastRequest.shape == 2 || target.column() != currentIndex().column())
        request.mode = 3;
    else if (shift)
        request.mode = ctrl ? 3 : 5;
    else
        request.mode = ctrl && !(modifiers & Qt::KeypadModifier) ? 4 : 3;
    // Shape 3 runs on to the last column, so a click on a channel takes its whole row; shape 4
    // stays within the target's column.
    request.shape = columnType(target.column()) == Model::kChannelColumn ? 3 : 4;
    // Adding and stretching do not mix: a Ctrl click (4) followed by a Shift click (5) starts anew
    // with 3. After a plain click the last mode is 3, so Shift or Ctrl keeps its meaning.
    if (m_lastRequest.mode != 0 && m_lastRequest.mode != 3
        && (request.mode != m_lastRequest.mode || request.shape != m_lastRequest.shape))
        request.mode = 3;
    const bool plain = !shift && !ctrl;
    // Compared before applyCellAction moves the current index. A first click on an icon or name
    // therefore selects it, and a second click on the same cell opens the editor.
    request.edit = plain && (target.column() == 1 || target.column() == 2) && actionFlag && target == currentIndex();
    // Unlike editing, this does not need the cell to be current, so the first click already
    // toggles.
    request.toggle = plain && (model()->flags(target) & Qt::ItemIsUserCheckable) && actionFlag;
    return request;
}

// Does the work of every cell action in a fixed order: select, edit, toggle, remember, signal. The
// page's slots read the current index when finishedActionCell arrives, so the selection has to be
// done by then.
int32_t ZephraEditorChNamesTableView::applyCellAction(const QModelIndex& target, const CellActionRequest& request)
{
    if (!target.isValid())
        return kFailed;
    selectCells(target, request.mode, request.shape);
    if (request.edit == 1 && state() != QAbstractItemView::EditingState)
        edit(target);
    if (request.toggle == 1) {
        // The user role holds the present check state: 0 becomes Checked, anything else Unchecked.
        // A cell without that value is left alone.
        const QVariant checked = target.data(Qt::UserRole);
        if (checked.isValid())
            model()->setData(target, checked.toInt() == 0 ? Qt::Checked : Qt::Unchecked, Qt::EditRole);
    }
    // Stored last, so that makeRequest compares the next input with this action.
    m_lastRequest = request;
    emitToolBarState();
    emit finishedActionCell();
    viewport()->update();
    return 0;
}

// The mode decides what happens to the old selection and the anchor, the shape which cells are
// added. The clearing comes first, so a shape that fails or selects nothing can still leave the
// selection empty.
int32_t ZephraEditorChNamesTableView::selectCells(const QModelIndex& target, int32_t mode, int32_t shape)
{
    QItemSelectionModel* selection = selectionModel();
    ZephraEditorChNamesModel* names = chNamesModel();
    if (selection == nullptr || names == nullptr)
        return kFailed;
    // Kept in the model, so that a selection begun in one table can be stretched in the other.
    // Being persistent, it also follows its cell when rows move.
    QPersistentModelIndex& anchor = names->selectionAnchor();
    if (mode == 1 || mode == 5)
        selection->clearSelection();
    if (mode == 2 || mode == 3) {
        selection->clearSelection();
        anchor = target;
    }
    // The old cells stay selected, and a later stretch starts from this cell.
    if (mode == 4)
        anchor = target;
    // An anchor of no cell (none yet, or a page's first Shift) starts at the target.
    const QModelIndex from = anchor.isValid() ? QModelIndex(anchor) : target;
    const int lastRow = names->rowCount() - 1;
    const int lastColumn = names->columnCount() - 1;
    QModelIndex topLeft;
    QModelIndex bottomRight;
    switch (shape) {
    case 1:
        topLeft = names->index(0, 0);
        bottomRight = names->index(lastRow, lastColumn);
        break;
    case 2: {
        QVector<int> columns;
        // With the channel column as target there is no group, and the call fails.
        if (columnsOfType(columns, columnType(target.column())) != 0 || columns.isEmpty())
            return kFailed;
        topLeft = names->index(0, columns.first());
        bottomRight = names->index(lastRow, columns.last());
        break;
    }
    case 3:
    case 4: {
        // The bounds are sorted, so the anchor may lie below the target: an anchor in row 6 and a
        // target in row 2 of column 4 select rows 2 to 6 of that column. With shape 3 and an
        // anchor in column 0, those rows are selected in full.
        const int column = shape == 3 ? lastColumn : target.column();
        topLeft = names->index(qMin(from.row(), target.row()), qMin(from.column(), column));
        bottomRight = names->index(qMax(from.row(), target.row()), qMax(from.column(), column));
        break;
    }
    default:
        // Any other shape selects nothing, leaves the current index alone and still counts as
        // success.
        return 0;
    }
    selection->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
    // The current index moves to the target even when the selection covers more; makeRequest and
    // the page work from it.
    selection->setCurrentIndex(target, QItemSelectionModel::Current);
    return 0;
}

int32_t ZephraEditorChNamesTableView::selectChannel()
{
    // Needs exactly one selected cell; it then replaces that cell with its whole row, using shape
    // 3 from column 0.
    QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr || selection->selectedIndexes().size() != 1)
        return kFailed;
    return applyCellAction(model()->index(currentIndex().row(), 0), CellActionRequest { 3, 3, 0, 0 });
}

void ZephraEditorChNamesTableView::selectCh()
{
    selectChannel();
}

int32_t ZephraEditorChNamesTableView::selectLabelColumns(ZephraEditorChNamesTableLabel* label)
{
    // Clears before the label is checked, so a failing call also leaves nothing selected.
    if (selectionModel() != nullptr)
        selectionModel()->clearSelection();
    if (label == nullptr || selectionModel() == nullptr)
        return kFailed;
    // Looks up the column under the label's left edge, in the topmost visible row. An empty table
    // has no cell there and the call fails.
    const QModelIndex cell = indexAt(QPoint(label->x(), 0));
    if (!cell.isValid())
        return kFailed;
    // The title over column 0 selects the whole table (shape 1), the others all rows of their
    // column group (shape 2).
    const CellActionRequest request = cell.column() == 0 ? CellActionRequest { 2, 1, 0, 0 } : CellActionRequest { 3, 2, 0, 0 };
    selectCells(cell, request.mode, request.shape);
    // Remembered here because this path does not use applyCellAction; it makes the next cell
    // action start a new selection.
    m_lastRequest = request;
    return 0;
}

void ZephraEditorChNamesTableView::onClickTitleLabel(bool checked)
{
    if (!checked || model() == nullptr || selectionModel() == nullptr)
        return;
    selectLabelColumns(qobject_cast<ZephraEditorChNamesTableLabel*>(sender()));
    // Selecting by title sends no finishedActionCell, so the page neither scrolls nor moves the
    // focus; the tool bar still has to hear of it.
    emitToolBarState();
    viewport()->update();
    update();
}

// ---- Input -------------------------------------------------------------------------------------

bool ZephraEditorChNamesTableView::event(QEvent* event)
{
    // Tab has to be caught here, since QWidget::event uses it to move the focus before
    // keyPressEvent would see it. Backtab is swallowed, so the focus stays in the table.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            actCellActionForTab(Qt::Key_Tab, key->modifiers());
            return true;
        }
        if (key->key() == Qt::Key_Backtab)
            return true;
    }
    return QAbstractItemView::event(event);
}

void ZephraEditorChNamesTableView::actCellActionForTab(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Tab || model() == nullptr)
        return;
    const QModelIndex target = moveCursor(QAbstractItemView::MoveDown, modifiers);
    if (!target.isValid())
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Without Shift, a target in the name column is opened for editing at once, so names can be
    // typed one after another with Tab. With Shift, the selection is stretched and no editor
    // opens.
    applyCellAction(target,
        CellActionRequest { shift ? 5 : 3, target.column() == 0 ? 3 : 4, !shift && target.column() == 2 ? 1 : 0, 0 });
    const QSize size = this->size();
    // Going through size 0 and back makes the view lay itself out again and runs resizeEvent,
    // which places the link icons, although the size ends unchanged.
    resize(0, 0);
    resize(size);
}

void ZephraEditorChNamesTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex target = indexAt(event->pos());
    // The base class is not called, so dragging selects nothing. Other buttons leave the selection
    // alone; the context menu makes its own choice of cells.
    if (event->button() != Qt::LeftButton || !target.isValid())
        return;
    applyCellAction(target, makeRequest(target, event->modifiers(), true));
}

void ZephraEditorChNamesTableView::keyPressEvent(QKeyEvent* event)
{
    QModelIndex target;
    // Stays false for movement, so that arriving at a cell neither edits nor toggles it. Space,
    // Return and Enter act on the current cell and set it.
    bool actionFlag = false;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_Left:
        target = moveCursor(QAbstractItemView::MoveLeft, event->modifiers());
        break;
    case Qt::Key_End:
    case Qt::Key_Right: {
        target = moveCursor(QAbstractItemView::MoveRight, event->modifiers());
        const QModelIndex current = currentIndex();
        // The frozen table ends at the name: the page goes on in the main table.
        if (target == current && current.column() == 2 && isColumnHidden(3)) {
            emit cursorWillMoveToHiddenIndex(model()->index(current.row(), 3));
            return;
        }
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        target = moveCursor(QAbstractItemView::MoveUp, event->modifiers());
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        target = moveCursor(QAbstractItemView::MoveDown, event->modifiers());
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        target = currentIndex();
        actionFlag = true;
        break;
    default:
        startEditingWith(event);
        return;
    }
    if (target.isValid() && model() != nullptr)
        applyCellAction(target, makeRequest(target, event->modifiers(), actionFlag));
}

// Starts the name editor for a printable key when the current cell is a selected name and no
// editor is open. Shift is allowed, so "A" begins an edit, while Ctrl, Alt or Meta combinations do
// not.
bool ZephraEditorChNamesTableView::startEditingWith(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
        && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!typed || !current.isValid() || columnType(current.column()) != Model::kNameColumn
        || !selectionModel()->isSelected(current) || state() == QAbstractItemView::EditingState)
        return false;
    // Works because the constructor lists AnyKeyPressed among the edit triggers; edit() refuses a
    // trigger that is not listed.
    return edit(current, QAbstractItemView::AnyKeyPressed, event);
}

void ZephraEditorChNamesTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The icons are plain child widgets of the viewport and do not move with the rows by
    // themselves.
    placeStLinkIcons();
}

void ZephraEditorChNamesTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // With a shared selection model this runs in both tables, whichever of them took the input.
    viewport()->update();
    update();
    QTableView::selectionChanged(selected, deselected);
}

void ZephraEditorChNamesTableView::updateParams()
{
    ZephraEditorChNamesModel* names = chNamesModel();
    if (names == nullptr)
        return;
    // Reports every cell and, with an empty role list, every role as changed, so that all views on
    // this model read their values again.
    emit names->dataChanged(names->index(0, 0), names->index(names->rowCount() - 1, names->columnCount() - 1), {});
    updateStLinkIcon();
    viewport()->update();
}

// ---- Context menu ------------------------------------------------------------------------------

void ZephraEditorChNamesTableView::mapMenuPosition(QObject* sender, QPoint& position) const
{
    // The position arrives in the sender's coordinates. A request on the table itself is already
    // in viewport coordinates and stays unchanged; one on a title uses the label's own corner.
    if (sender == m_header)
        position = mapToParent(position);
    else if (auto* label = qobject_cast<ZephraEditorChNamesTableLabel*>(sender))
        position = label->pos();
}

void ZephraEditorChNamesTableView::selectForContextMenu(QObject* sender, const QPoint& position)
{
    if (auto* label = qobject_cast<ZephraEditorChNamesTableLabel*>(sender)) {
        selectLabelColumns(label);
        return;
    }
    const QModelIndex cell = indexAt(position);
    QItemSelectionModel* selection = selectionModel();
    // A right click inside the selection keeps it, so the menu applies to all selected cells. A
    // cell outside it becomes the new selection, with its whole row if it is a channel.
    if (!cell.isValid() || selection == nullptr || selection->isSelected(cell)
        || selection->isRowSelected(cell.row(), QModelIndex()))
        return;
    applyCellAction(cell, CellActionRequest { 3, cell.column() == 0 ? 3 : 4, 0, 0 });
}

void ZephraEditorChNamesTableView::onCustomMenuRequested(const QPoint& requested)
{
    if (m_contextMenu == nullptr)
        return;
    QPoint position = requested;
    mapMenuPosition(sender(), position);
    // The selection is settled before it is classified, because the menu must describe the cells
    // it will act on.
    selectForContextMenu(sender(), position);
    SelectionInfo info;
    classifySelection(info);
    QAction* select = action(ChNames::kSelectChannelAction);
    // Set before each popup, as the same actions also serve the page's other table. Selecting the
    // channel is shown for a selection of cells and enabled for a single one, which is what
    // selectChannel requires.
    select->setVisible(info.kind == kCells);
    prepareStereoLinkActions(indexAt(position), offersStereoLink(info));
    select->setEnabled(info.count == kSingle);
    m_contextMenu->popup(viewport()->mapToGlobal(position));
}

// Shows or hides both link actions together; a derived table can decide for each neighbour. An
// invalid index leaves their visibility as it was.
int32_t ZephraEditorChNamesTableView::prepareStereoLinkActions(const QModelIndex& index, bool show)
{
    if (!index.isValid())
        return kFailed;
    action(ChNames::kLinkPreviousAction)->setVisible(show);
    action(ChNames::kLinkNextAction)->setVisible(show);
    return 0;
}

// ---- Stereo links ------------------------------------------------------------------------------

int32_t ZephraEditorChNamesTableView::addStLinkIcon(
    const ZephraChInfo& first, const ZephraChInfo& second, int32_t state, int row)
{
    // The viewport owns the icon and the list only refers to it. The setters' results are not
    // looked at, so the caller must pass two neighbouring channels, a valid state and the row of
    // the first.
    auto* icon = new ZephraEditorChNamesStLinkIcon(viewport());
    icon->setChannels(first, second);
    icon->setLinkState(state);
    icon->setRow(row);
    connect(icon, &ZephraEditorChNamesStLinkIcon::linkStatusChanged, this,
        &ZephraEditorChNamesTableView::updateStLinkIcon);
    m_stLinkIcons.push_back(icon);
    return 0;
}

void ZephraEditorChNamesTableView::updateStLinkIcon()
{
    for (ZephraEditorChNamesStLinkIcon* icon : m_stLinkIcons) {
        // A pair that is always stereo keeps its state and is not looked up.
        if (icon->linkState() != ZephraEditorChNamesStLinkIcon::kAlwaysStereo) {
            ZephraChInfo partner;
            // Three things must hold: a partner is found, it is the icon's second channel, and the
            // two are linked. A partner on the other side therefore does not light this mark.
            const bool paired = m_linkControl.getPartner(icon->firstChannel(), partner) >= 0
                && icon->secondChannel() == partner && m_linkControl.isLinked(icon->firstChannel());
            icon->setLinkState(paired ? ZephraEditorChNamesStLinkIcon::kLinked : ZephraEditorChNamesStLinkIcon::kNotLinked);
        }
        // Shown for an unlinked pair too; its paintEvent then draws nothing.
        icon->show();
        icon->raise();
        icon->update();
    }
}

int32_t ZephraEditorChNamesTableView::placeStLinkIcons()
{
    if (m_stLinkIcons.isEmpty())
        return kFailed;
    for (ZephraEditorChNamesStLinkIcon* icon : m_stLinkIcons)
        icon->move(columnViewportPosition(0) + 1, rowViewportPosition(icon->row()) + rowHeight(0) - icon->height() / 2);
    return 0;
}

void ZephraEditorChNamesTableView::setStLink(bool checked)
{
    // The actions are shared, so a trigger can also reach a table that is not on view; that one
    // must not change any link.
    if (!isVisible() || selectionModel() == nullptr)
        return;
    QModelIndexList channels;
    for (const QModelIndex& cell : selectionModel()->selectedIndexes()) {
        if (cell.column() == 0)
            channels.push_back(cell);
    }
    // A link needs one clear channel, so nothing happens with none or several channel cells
    // selected.
    if (channels.size() != 1)
        return;
    const int row = channels.first().row();
    const ZephraChInfo channel = channelAt(row, 0);
    if (checked) {
        // Both actions lead to this slot, and the sender tells whether the row above or the row
        // below is the partner. Unlinking needs no neighbour, so it does not ask.
        QObject* source = sender();
        if (source == action(ChNames::kLinkPreviousAction))
            m_linkControl.linkStereo(channel, channelAt(row - 1, 0));
        else if (source == action(ChNames::kLinkNextAction))
            m_linkControl.linkStereo(channel, channelAt(row + 1, 0));
        else
            return;
    } else {
        m_linkControl.unlinkStereo(channel);
    }
    // Refreshes the marks at once from the link control's present state.
    updateStLinkIcon();
    if (m_linkControl.checkUserLevel(channel))
        updateLinkActionChecks(channel);
}

int32_t ZephraEditorChNamesTableView::updateLinkActionChecks(const ZephraChInfo& channel)
{
    if (!m_linkControl.checkUserLevel(channel))
        return kFailed;
    ZephraChInfo partner;
    m_linkControl.getPartner(channel, partner);
    const bool linked = m_linkControl.isLinked(channel);
    // The lower channel of a pair is linked to the next one, the higher to the previous: with 3
    // and 4 linked, channel 3 checks the "next" action and channel 4 the "previous" one. Unlinked,
    // both are unchecked.
    const bool lower = channel.getNumber() < partner.getNumber();
    // setChecked does not emit triggered, so this does not lead back into setStLink.
    action(ChNames::kLinkPreviousAction)->setChecked(linked && !lower);
    action(ChNames::kLinkNextAction)->setChecked(linked && lower);
    return 0;
}

} // namespace ZEPHRA

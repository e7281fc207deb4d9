// Copy, paste and default of a channel-names table, by the shape of its selection.
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <functional>

namespace ZEPHRA {

namespace {

    using Model = ZephraEditorChNamesModel;

    const char* const kPlainFormat = "text/plain";
    const char* const kIconFormat = "CH_ICON";
    const char* const kNameFormat = "CH_NAME";

    // The format that marks the values of a column type; null for the other types.
    const char* kindFormat(int32_t columnType)
    {
        // Only icon and name columns have a format. Copying and pasting treat the null as "this
        // type can't go through the clipboard", so a colour cell is refused there.
        return columnType == Model::kIconColumn ? kIconFormat : columnType == Model::kNameColumn ? kNameFormat : nullptr;
    }

    // The returned data belongs to the clipboard: use it at once, don't delete it and don't keep
    // it, since it may go away when the clipboard changes. Callers must handle null.
    const QMimeData* clipboardData()
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    }

    // The second side of a stereo input, FX return or stereo bus: a line meant for it is used up.
    bool isSecondSide(const ZephraChInfo& channel)
    {
        const int32_t kind = channel.getKind();
        // Channels pair as even then odd number, so 0 and 1 form one pair and 1 is the second
        // side. Kinds outside these three are never a second side here, whatever their number.
        return (kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn || kind == ZephraChInfo::kStereo)
            && channel.getNumber() % 2 == 1;
    }

    // Drops the '\n' left after the last entry by loops that end each entry with one. An empty
    // array stays empty.
    QByteArray withoutLastByte(QByteArray bytes)
    {
        bytes.chop(1);
        return bytes;
    }

} // namespace

// Derives the shape from which rows and columns are selected in full, then checks that no stray
// cells lie outside them. A selection that fits no shape still returns 0, with the kind left at
// kNoSelection; only a missing selection model gives kFailed.
int32_t ZephraEditorChNamesTableView::classifySelection(SelectionInfo& info) const
{
    const QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr)
        return kFailed;
    // The reset comes before every early return, so a caller never sees values from an earlier
    // selection. It leaves columnTypes with the single entry 0, not empty.
    info = SelectionInfo();
    const QModelIndexList cells = selection->selectedIndexes();
    const QModelIndexList rows = selection->selectedRows();
    const QModelIndexList columns = selection->selectedColumns();
    const auto all = [&cells](const std::function<bool(const QModelIndex&)>& test) {
        return std::all_of(cells.begin(), cells.end(), test);
    };
    if (cells.isEmpty())
        return 0;
    // Tested before the row and column counts, because in a table with one row or one column a
    // lone cell would also count as a whole column or row.
    if (cells.size() == 1) {
        info.kind = kCells;
        info.count = kSingle;
    } else if (rows.size() > 1 && columns.size() > 1) {
        info.kind = kEverything;
        info.count = kAllCount;
    } else if (rows.isEmpty() && !columns.isEmpty()) {
        // A full column plus a loose cell elsewhere is no column selection. For example, a full
        // name column and one colour cell fail here and the kind stays kNoSelection.
        if (!all([selection](const QModelIndex& cell) { return selection->isColumnSelected(cell.column(), QModelIndex()); }))
            return 0;
        info.kind = kWholeColumns;
        info.count = columns.size() == 1 ? kSingle : kMultiple;
    } else if (!rows.isEmpty() && columns.isEmpty()) {
        if (!all([selection](const QModelIndex& cell) { return selection->isRowSelected(cell.row(), QModelIndex()); }))
            return 0;
        info.kind = kWholeRows;
        info.count = rows.size() == 1 ? kSingle : kMultiple;
    } else if (rows.isEmpty() && columns.isEmpty()) {
        info.kind = kCells;
        info.count = kMultiple;
    } else {
        // Full rows and full columns are both present, but at least one of the two counts is 1, so
        // the selection has no single shape.
        return 0;
    }
    info.columnTypes = collectColumnTypes(cells);
    return 0;
}

// Returns the distinct types in the order in which the cells first show them. Two columns of the
// same type yield one entry, so a size of 1 means one type, not one column.
QVector<int32_t> ZephraEditorChNamesTableView::collectColumnTypes(const QModelIndexList& cells) const
{
    QVector<int32_t> types;
    for (const QModelIndex& cell : cells) {
        const int32_t type = columnType(cell.column());
        if (!types.contains(type))
            types.push_back(type);
    }
    return types;
}

// Several cells pass only if they are all icons or all names. A single cell passes whatever its
// type, so callers still have to check kindFormat for null.
bool ZephraEditorChNamesTableView::isUniformTextSelection(const QModelIndexList& cells) const
{
    if (cells.isEmpty())
        return false;
    const QVector<int32_t> types = collectColumnTypes(cells);
    if (types.size() != 1)
        return false;
    return cells.size() == 1 || types.first() == Model::kIconColumn || types.first() == Model::kNameColumn;
}

// An empty list gives true. In computeToolBarState this has no effect, because an empty selection
// has the kind kNoSelection, which doesn't read the result.
bool ZephraEditorChNamesTableView::allOfChannelKind(const QModelIndexList& cells, int32_t kind) const
{
    return std::all_of(cells.begin(), cells.end(),
        [this, kind](const QModelIndex& cell) { return channelOfIndex(cell).getKind() == kind; });
}

// Of the three flags, the middle one follows the clipboard: it is set only when the clipboard
// holds data that fits the selected shape.
int32_t ZephraEditorChNamesTableView::computeToolBarState(ChNames::ToolBarActionState& state) const
{
    SelectionInfo info;
    const QMimeData* data = clipboardData();
    if (classifySelection(info) != 0 || data == nullptr)
        return kFailed;
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    const bool monitorsOnly = allOfChannelKind(cells, ZephraChInfo::kMonitor);
    const bool hasRecords = data->hasFormat(mimeFormat());
    ChNames::ToolBarActionState result;
    switch (info.kind) {
    case kEverything:
        result = { true, hasRecords, true };
        break;
    case kWholeRows:
        // Rows made up of monitor channels alone leave the result at its initial values; one row
        // of another kind among them is enough to enable the actions.
        if (!monitorsOnly)
            result = { true, hasRecords, true };
        break;
    case kWholeColumns:
    case kCells:
        if (info.columnTypes.size() != 1 || monitorsOnly)
            break;
        if (info.columnTypes.first() == Model::kIconColumn)
            result = { true, data->hasFormat(QLatin1String(kIconFormat)), true };
        else if (info.columnTypes.first() == Model::kNameColumn)
            result = { true,
                !data->hasFormat(QLatin1String(kIconFormat))
                    && (data->hasFormat(QLatin1String(kNameFormat)) || data->hasFormat(QLatin1String(kPlainFormat))),
                true };
        else
            result = { false, false, true };
        break;
    default:
        break;
    }
    state = result;
    return 0;
}

int32_t ZephraEditorChNamesTableView::emitToolBarState()
{
    ChNames::ToolBarActionState state;
    if (computeToolBarState(state) != 0)
        return kFailed;
    emit toolBarActionStateChanged(state);
    return 0;
}

// ---- Commands by selection ---------------------------------------------------------------------

int32_t ZephraEditorChNamesTableView::copySelection()
{
    SelectionInfo info;
    if (classifySelection(info) != 0)
        return kFailed;
    // Stays kFailed when the selection has no usable shape.
    int32_t result = kFailed;
    if (info.kind == kWholeColumns)
        result = copyColumns(info.columnTypes);
    else if (info.kind == kCells)
        result = copyCells();
    else if (info.kind == kEverything || info.kind == kWholeRows)
        result = copyRows();
    // A copy changes what can be pasted, so the tool bar state is computed again after it. This
    // also happens when the copy failed.
    emitToolBarState();
    return result;
}

int32_t ZephraEditorChNamesTableView::pasteSelection()
{
    SelectionInfo info;
    if (classifySelection(info) != 0)
        return kFailed;
    if (info.kind == kWholeColumns)
        return pasteColumns(info.columnTypes);
    if (info.kind == kCells)
        return pasteCells();
    if (info.kind == kEverything || info.kind == kWholeRows)
        return pasteRows();
    return kFailed;
}

int32_t ZephraEditorChNamesTableView::setDefaultSelection()
{
    SelectionInfo info;
    if (classifySelection(info) != 0)
        return kFailed;
    switch (info.kind) {
    case kEverything:
        return setDefaultAll();
    case kWholeColumns:
        return setDefaultColumns(info.columnTypes);
    case kWholeRows:
        return setDefaultRows();
    case kCells:
        return setDefaultCells();
    default:
        return kFailed;
    }
}

void ZephraEditorChNamesTableView::copyData()
{
    copySelection();
}

void ZephraEditorChNamesTableView::pasteData()
{
    pasteSelection();
}

void ZephraEditorChNamesTableView::setDefaultData()
{
    setDefaultSelection();
}

// ---- Copy --------------------------------------------------------------------------------------

QByteArray ZephraEditorChNamesTableView::cellTexts(const QModelIndexList& cells) const
{
    // Two cells "Kick" and "Snare" become "Kick\nSnare". An empty last cell leaves its '\n' in
    // place: "Kick" and "" give "Kick\n", which pasteOwnText splits back into two values.
    QByteArray bytes;
    for (const QModelIndex& cell : cells)
        bytes += model()->index(cell.row(), cell.column()).data(Qt::DisplayRole).toString().toUtf8() + '\n';
    return withoutLastByte(bytes);
}

// Stores the same bytes twice: as plain text for other programs, and under the kind format, by
// which pasteInto tells icons from names.
int32_t ZephraEditorChNamesTableView::placeText(const QByteArray& bytes, const char* format) const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return kFailed;
    auto* data = new QMimeData;
    data->setData(QLatin1String(kPlainFormat), bytes);
    data->setData(QLatin1String(format), bytes);
    // The clipboard takes ownership of the data here, so it must not be deleted or used
    // afterwards.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return 0;
}

int32_t ZephraEditorChNamesTableView::copyCells()
{
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!isUniformTextSelection(cells))
        return kFailed;
    // Uniformity was checked above, so the first cell's type stands for all of them.
    const char* format = kindFormat(columnType(cells.first().column()));
    if (format == nullptr)
        return kFailed;
    return placeText(cellTexts(cells), format);
}

int32_t ZephraEditorChNamesTableView::copyColumns(const QVector<int32_t>& columnTypes)
{
    // The size test guards first(): with no type or several, format is null and the condition
    // below returns before it reads the list.
    const char* format = columnTypes.size() == 1 ? kindFormat(columnTypes.first()) : nullptr;
    QVector<int> columns;
    if (format == nullptr || columnsOfType(columns, columnTypes.first()) != 0)
        return kFailed;
    QModelIndexList cells;
    // The cells are listed from the model, top to bottom, rather than taken from the selection, so
    // line n of the text belongs to row n.
    for (int row = 0; row < model()->rowCount(); ++row)
        cells.push_back(model()->index(row, columns.first()));
    placeText(cellTexts(cells), format);
    return 0;
}

int32_t ZephraEditorChNamesTableView::copyRows()
{
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    ZephraEditorChNamesModel* names = chNamesModel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (cells.isEmpty() || names == nullptr || clipboard == nullptr)
        return kFailed;
    QByteArray bytes;
    for (const QModelIndex& cell : cells) {
        // A selected row contributes one cell per column; taking only column 0 yields one record
        // per row.
        if (cell.column() != 0)
            continue;
        QByteArray record;
        // A row without a record still adds an empty line. Leaving it out would shift the records
        // after it up by one row when pasteRows counts them off.
        if (names->makeClipboardRecord(cell.row(), record) != 0)
            record.clear();
        bytes += record + '\n';
    }
    auto* data = new QMimeData;
    // Only the table's own format is set, without plain text. pasteRows demands exactly this
    // format, so records are taken only by a table with the same mimeFormat.
    data->setData(mimeFormat(), withoutLastByte(bytes));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return 0;
}

// ---- Paste -------------------------------------------------------------------------------------

int32_t ZephraEditorChNamesTableView::pasteCells()
{
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!isUniformTextSelection(cells))
        return kFailed;
    return pasteInto(cells);
}

int32_t ZephraEditorChNamesTableView::pasteColumns(const QVector<int32_t>& columnTypes)
{
    QVector<int> columns;
    // The checks run in this order because first() needs a non-empty list. The type must also map
    // to exactly one column, as the cells are built from that column alone.
    if (columnTypes.size() != 1 || kindFormat(columnTypes.first()) == nullptr
        || columnsOfType(columns, columnTypes.first()) != 0 || columns.size() != 1)
        return kFailed;
    QModelIndexList cells;
    for (int row = 0; row < model()->rowCount(); ++row)
        cells.push_back(model()->index(row, columns.first()));
    return pasteInto(cells);
}

// Picks the paste route by the origin of the clipboard data. The list must not be empty, since the
// first cell is read straight away.
int32_t ZephraEditorChNamesTableView::pasteInto(const QModelIndexList& cells)
{
    const char* format = kindFormat(columnType(cells.first().column()));
    const QMimeData* data = clipboardData();
    if (format == nullptr || data == nullptr)
        return kFailed;
    const QString text = QString::fromUtf8(data->data(QLatin1String(kPlainFormat)));
    // With neither own format present, the text comes from elsewhere and its line breaks need
    // sorting out first.
    if (!data->hasFormat(QLatin1String(kNameFormat)) && !data->hasFormat(QLatin1String(kIconFormat)))
        return pastePlainText(cells, text);
    // Own data must match the target's kind: copied icons go only into icon cells, names only into
    // name cells. A mismatch fails without writing anything.
    if (data->hasFormat(QLatin1String(format)))
        return pasteOwnText(cells, text);
    return kFailed;
}

int32_t ZephraEditorChNamesTableView::pasteOwnText(const QModelIndexList& cells, const QString& text)
{
    if (cells.isEmpty())
        return kFailed;
    // An empty last line is kept here, because cellTexts writes no closing line break: it stands
    // for a copied empty cell.
    return pasteLines(cells, text.split(QLatin1Char('\n')), false);
}

int32_t ZephraEditorChNamesTableView::pastePlainText(const QModelIndexList& cells, const QString& text)
{
    // Icons are never taken from another program's text.
    if (cells.isEmpty() || columnType(cells.first().column()) == Model::kIconColumn)
        return kFailed;
    QStringList lines;
    const bool returns = text.contains(QLatin1Char('\r'));
    const bool feeds = text.contains(QLatin1Char('\n'));
    // Both characters together are taken as "\r\n" breaks, so the '\r' is removed and '\n'
    // separates. Splitting at either character would put an empty line between entries.
    if (returns && feeds)
        lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    else if (feeds)
        lines = text.split(QLatin1Char('\n'));
    else if (returns)
        lines = text.split(QLatin1Char('\r'));
    else
        lines = QStringList { text };
    // A text ending with a line break adds no line, but counts as several.
    return pasteLines(cells, lines, true);
}

// One line fills every given cell. Several lines ignore the extent of the selection and run down
// from the first cell until the lines or the rows end.
int32_t ZephraEditorChNamesTableView::pasteLines(const QModelIndexList& cells, const QStringList& lines, bool dropEmptyLast)
{
    if (lines.size() == 1) {
        for (const QModelIndex& cell : cells)
            model()->setData(cell, lines.first(), Qt::EditRole);
    } else {
        const QModelIndex first = cells.first();
        // "Kick\r\nSnare\r\n" arrives as "Kick", "Snare" and "", giving a count of 2, so the third
        // row isn't blanked. "Kick\n" also takes this branch, with a count of 1, and writes the
        // first cell only.
        const int count = dropEmptyLast && lines.last().isEmpty() ? lines.size() - 1 : lines.size();
        for (int i = 0; i < count && first.row() + i < model()->rowCount(); ++i) {
            const int row = first.row() + i;
            // The index moves on even when a row is skipped. Lines A, B, C from stereo input 0 put
            // A on 0, drop B at 1 and put C on 2. The starting row is exempt, so a paste that
            // begins on a second side still writes there.
            if (i > 0 && isSecondSide(channelAt(row, first.column())))
                continue;
            model()->setData(model()->index(row, first.column()), lines.at(i), Qt::EditRole);
        }
    }
    viewport()->update();
    return 0;
}

int32_t ZephraEditorChNamesTableView::pasteRows()
{
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    ZephraEditorChNamesModel* names = chNamesModel();
    const QMimeData* data = clipboardData();
    if (cells.isEmpty() || names == nullptr || data == nullptr || !data->hasFormat(mimeFormat()))
        return kFailed;
    const QStringList records = QString::fromUtf8(data->data(mimeFormat())).split(QLatin1Char('\n'));
    // A single record is repeated into every selected row; several are laid out downwards from the
    // first one.
    if (records.size() == 1) {
        for (const QModelIndex& cell : cells) {
            if (cell.column() == 0)
                names->pasteAll(cell.row(), records.first());
        }
        return 0;
    }
    // The start row is taken from the first cell, which has to lie in the channel column.
    if (cells.first().column() != 0)
        return kFailed;
    const int firstRow = cells.first().row();
    // Records beyond the last row are dropped.
    for (int i = 0; i < records.size() && firstRow + i < names->rowCount(); ++i) {
        const int row = firstRow + i;
        const ZephraChInfo channel = channelAt(row, 0);
        switch (channel.getKind()) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
        case ZephraChInfo::kMix:
        case ZephraChInfo::kMatrix: {
            // The second of a linked pair shares the first's icon and colour.
            ZephraChInfo partner;
            // With 4 and 5 linked, channel 5 finds partner 4, which is lower, and takes only the
            // name; channel 4 finds 5 and takes everything. The first pasted row takes the full
            // record even if it is the higher one. The partner is read only after getPartner has
            // succeeded.
            if (i > 0 && linkControl().isLinked(channel) && linkControl().getPartner(channel, partner) >= 0
                && partner.getNumber() < channel.getNumber())
                names->pasteNameOnly(row, records.at(i));
            else
                names->pasteAll(row, records.at(i));
            break;
        }
        case ZephraChInfo::kStereoInput:
        case ZephraChInfo::kFxReturn:
        case ZephraChInfo::kStereo:
            // As in pasteLines, the second side uses up its record, so the following rows stay
            // aligned with theirs.
            if (i > 0 && channel.getNumber() % 2 == 1)
                names->pasteNothing(row, records.at(i));
            else
                names->pasteAll(row, records.at(i));
            break;
        default:
            names->pasteAll(row, records.at(i));
            break;
        }
    }
    return 0;
}

// ---- Default -----------------------------------------------------------------------------------

bool ZephraEditorChNamesTableView::askToProceed(const QString& message)
{
    // Receivers veto by setting this local through the reference, so they must be connected
    // directly and answer before emit returns. With no receiver the answer stays true and the
    // reset goes ahead.
    bool proceed = true;
    emit dataWillBeChanged(proceed, message);
    return proceed;
}

int32_t ZephraEditorChNamesTableView::setDefaultCells()
{
    ZephraEditorChNamesModel* names = chNamesModel();
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty() || names == nullptr)
        return kFailed;
    for (const QModelIndex& cell : cells)
        names->setDefault(cell);
    return 0;
}

int32_t ZephraEditorChNamesTableView::setDefaultAll()
{
    if (!askToProceed(QStringLiteral("Set All Parameters to Default ?")))
        return kFailed;
    // The question is the only difference from resetting cells: the selection covers the table, so
    // its cells are the ones to reset.
    return setDefaultCells();
}

int32_t ZephraEditorChNamesTableView::setDefaultColumns(const QVector<int32_t>& columnTypes)
{
    ZephraEditorChNamesModel* names = chNamesModel();
    // A selection spanning several column types is refused before the user is asked.
    if (columnTypes.size() != 1 || columnTypes.first() == Model::kNoColumn)
        return kFailed;
    if (!askToProceed(QStringLiteral("Set Parameters to Default ?")) || names == nullptr)
        return kFailed;
    QVector<int> columns;
    columnsOfType(columns, columnTypes.first());
    // One type may cover several columns, and all of them are reset over every row, including
    // columns of that type that weren't selected.
    for (int column : columns) {
        for (int row = 0; row < names->rowCount(); ++row)
            names->setDefault(names->index(row, column));
    }
    return 0;
}

int32_t ZephraEditorChNamesTableView::setDefaultRows()
{
    ZephraEditorChNamesModel* names = chNamesModel();
    const QModelIndexList rows = selectionModel() != nullptr ? selectionModel()->selectedRows() : QModelIndexList();
    const QModelIndexList cells = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (rows.isEmpty() || cells.isEmpty() || names == nullptr)
        return kFailed;
    QString labels;
    for (int i = 0; i < rows.size(); ++i) {
        labels += names->channelLabel(rows.at(i).row());
        // The separator depends on how many rows follow: three rows read "A, B and C", two read "A
        // and B", and a single one gets no separator.
        if (i + 2 == rows.size())
            labels += QStringLiteral(" and ");
        else if (i + 1 < rows.size())
            labels += QStringLiteral(", ");
    }
    if (!askToProceed(QStringLiteral("Reset ") + labels + QStringLiteral(" to Default ?")))
        return kFailed;
    for (const QModelIndex& cell : cells) {
        // Column 0 stands for its row, so each row is reset once and not once per selected cell.
        if (cell.column() != 0)
            continue;
        // The channel column itself has no default.
        for (int column = 1; column < names->columnCount(); ++column)
            names->setDefault(names->index(cell.row(), column));
    }
    return 0;
}

} // namespace ZEPHRA

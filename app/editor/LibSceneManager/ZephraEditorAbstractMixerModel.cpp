/*
 * Answers headers, cell flags and drag data for the rows of one bank, using the header texts and
 * column numbers a subclass sets. dragData asks the virtual filePath, isLocked and data about each
 * title cell, so a subclass shapes its drags by overriding these. While the lock and title columns
 * are -1, no header shows the picture and no cell is dragged.
 */
#include "editor/LibSceneManager/ZephraEditorAbstractMixerModel.h"

#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "klib/KVariant.h"

#include <QFileInfo>
#include <QPixmap>

#include <new>

namespace ZEPHRA {

ZephraEditorAbstractMixerModel::ZephraEditorAbstractMixerModel(int32_t bank, QObject* parent)
    : QAbstractTableModel(parent)
    , m_bank(bank)
{
}

QString ZephraEditorAbstractMixerModel::filePath(const QModelIndex& index) const
{
    // Relies on the subclass's data() answering FilePathRole; an empty answer becomes an empty
    // path.
    return data(index, FilePathRole).toString();
}

bool ZephraEditorAbstractMixerModel::isLocked(const QModelIndex&) const
{
    return false;
}

int ZephraEditorAbstractMixerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant ZephraEditorAbstractMixerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    // The header view draws the lock column's picture from its background.
    if (role == Qt::BackgroundRole && section == m_lockColumn)
        return QPixmap(QStringLiteral(":/Service/Scene/scn_title_lock"));
    return QVariant();
}

QMimeData* ZephraEditorAbstractMixerModel::mimeData(const QModelIndexList&) const
{
    // No drag by default; a subclass that allows one can call dragData with its own kind and
    // suffix.
    return nullptr;
}

QString ZephraEditorAbstractMixerModel::textOf(const KVariant& value)
{
    const char* string = value.getString();
    return string != nullptr ? QString::fromUtf8(string) : QString();
}

bool ZephraEditorAbstractMixerModel::isTextRole(int role)
{
    return role == Qt::DisplayRole || role == Qt::EditRole || role == SortRole;
}

Qt::ItemFlags ZephraEditorAbstractMixerModel::rowFlags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled;
}

QMimeData* ZephraEditorAbstractMixerModel::dragData(
    const QModelIndexList& indexes, int kind, const QString& suffix, bool keepEmptyRows) const
{
    QList<ZephraEditorFileManagerMimeData::Entry> entries;
    for (const QModelIndex& index : indexes) {
        // Taking title cells only gives one entry per row, however many of its cells are selected.
        if (!index.isValid() || index.column() != m_titleColumn)
            continue;
        const QString path = filePath(index);
        // The file is looked up on disk, so a row whose file has gone counts as empty. Of three
        // rows with the middle one empty, keepEmptyRows gives three entries in row order,
        // otherwise two.
        if (QFileInfo(path).isFile())
            entries.append({ path, titleFileName(data(index, Qt::DisplayRole).toString(), suffix), isLocked(index) });
        else if (keepEmptyRows)
            entries.append(ZephraEditorFileManagerMimeData::Entry());
    }
    if (entries.isEmpty())
        return nullptr;
    auto* dragged = new (std::nothrow) ZephraEditorFileManagerMimeData;
    if (dragged != nullptr)
        dragged->setItems(kind, entries);
    return dragged;
}

} // namespace ZEPHRA

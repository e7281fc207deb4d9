/*
 * Answers what a channel-names cell or header section shows for a column and role. Each data
 * method switches on the role, takes row values from the model and fonts and sizes from its static
 * helpers, and returns an invalid QVariant for a role it does not serve, which leaves Qt to its
 * default. Monitor rows replace the name, icon and colour answers with a fixed dash but inherit
 * the channel column, so they still show their label and colour code. The delegates depend on
 * these answers, above all on the user role and the item flags.
 */
#include "editor/ChNames/ZephraEditorChNamesCellData.h"

#include <QColor>

namespace ZEPHRA {

namespace {

    // Shared by the monitor dashes and the unchecked colour marks, so both look equally inactive.
    const char* const kInertColor = "#e0e0e0";

    // The width is the one the cells of the column use, so header and cells ask for the same
    // width; just the height is the header's own.
    QVariant headerSize(int32_t columnType)
    {
        return QSize(ZephraEditorChNamesModel::columnSizeHint(columnType).width(),
            ZephraEditorChNamesModel::headerHeight());
    }

    // The header of the channel, icon and name columns: a centred title.
    QVariant titleHeader(int role, int32_t columnType, const char* title)
    {
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromLatin1(title);
        case Qt::FontRole:
            return ZephraEditorChNamesModel::headerFont(columnType);
        case Qt::TextAlignmentRole:
            return static_cast<int>(Qt::AlignCenter);
        case Qt::SizeHintRole:
            return headerSize(columnType);
        default:
            return QVariant();
        }
    }

    // A monitor cell: "-" in grey.
    QVariant inertCell(int role, int32_t columnType, bool centred)
    {
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("-");
        case Qt::FontRole:
            return ZephraEditorChNamesModel::columnFont(columnType);
        case Qt::TextAlignmentRole:
            // An invalid answer leaves the alignment to the view; the name column uses this so
            // that its dash stands where a name would begin.
            return centred ? QVariant(static_cast<int>(Qt::AlignCenter)) : QVariant();
        case Qt::ForegroundRole:
            return QColor(QString::fromLatin1(kInertColor));
        case Qt::SizeHintRole:
            return ZephraEditorChNamesModel::columnSizeHint(columnType);
        default:
            return QVariant();
        }
    }

} // namespace

using Model = ZephraEditorChNamesModel;

QVariant Model::CellData::channelData(const Model& model, int role, int row, int) const
{
    switch (role) {
    case Qt::DisplayRole:
        return model.channelLabel(row);
    case Qt::FontRole:
        return Model::columnFont(kChannelColumn);
    case Qt::SizeHintRole:
        return Model::columnSizeHint(kChannelColumn);
    // ZephraEditorChNamesChIdIndicator turns this colour code into the bar beside the label.
    case Qt::UserRole:
        return model.colorCodeOfRow(row);
    default:
        return QVariant();
    }
}

QVariant Model::CellData::iconData(const Model& model, int role, int row, int) const
{
    switch (role) {
    // Both roles give the same text, which ZephraEditorChNamesIconMenuDelegate looks up in the
    // icon table to paint the picture and to preselect the list entry.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return model.iconText(row);
    case Qt::SizeHintRole:
        return Model::columnSizeHint(kIconColumn);
    default:
        return QVariant();
    }
}

QVariant Model::CellData::nameData(const Model& model, int role, int row, int) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return model.nameText(row);
    case Qt::FontRole:
        return Model::columnFont(kNameColumn);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::SizeHintRole:
        return Model::columnSizeHint(kNameColumn);
    default:
        return QVariant();
    }
}

QVariant Model::CellData::colorData(const Model& model, int role, int row, int colorIndex) const
{
    // A row has one mark cell per colour column; this one counts as checked when the model's state
    // for its colour index is Qt::Checked.
    const bool checked = model.colorState(row, colorIndex) == Qt::Checked;
    switch (role) {
    case Qt::DisplayRole:
        return Model::colorMark(checked);
    case Qt::FontRole:
        return Model::markFont();
    case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignCenter);
    case Qt::ForegroundRole:
        // The chosen colour's mark is drawn in that colour, the others in the inert grey.
        return QColor(checked ? Model::colorCode(colorIndex) : QString::fromLatin1(kInertColor));
    case Qt::SizeHintRole:
        return Model::columnSizeHint(kColorColumn);
    // ZephraEditorChNamesColorMarkDelegate compares this state with Qt::Checked to decide whether
    // it draws the mark itself.
    case Qt::UserRole:
        return model.colorState(row, colorIndex);
    default:
        return QVariant();
    }
}

Qt::ItemFlags Model::CellData::itemFlags(const Model&, const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    switch (Model::columnType(index.column())) {
    case kChannelColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The editable flag does more than allow editing: the icon delegate paints a picture when it
    // is set and plain text when it is not.
    case kIconColumn:
    case kNameColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    case kColorColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    default:
        return Qt::NoItemFlags;
    }
}

QVariant Model::MonitorCellData::iconData(const Model&, int role, int, int) const
{
    return inertCell(role, kIconColumn, true);
}

QVariant Model::MonitorCellData::nameData(const Model&, int role, int, int) const
{
    return inertCell(role, kNameColumn, false);
}

QVariant Model::MonitorCellData::colorData(const Model&, int role, int, int) const
{
    return inertCell(role, kColorColumn, true);
}

Qt::ItemFlags Model::MonitorCellData::itemFlags(const Model&, const QModelIndex& index) const
{
    // Without the editable flag no editor opens, and the icon delegate draws the dash as text
    // instead of looking for a picture.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant Model::HeaderData::channelData(const Model&, int role, int, int) const
{
    return titleHeader(role, kChannelColumn, "CH");
}

QVariant Model::HeaderData::iconData(const Model&, int role, int, int) const
{
    return titleHeader(role, kIconColumn, "Icon");
}

QVariant Model::HeaderData::nameData(const Model&, int role, int, int) const
{
    return titleHeader(role, kNameColumn, "Name");
}

QVariant Model::HeaderData::colorData(const Model&, int role, int, int colorIndex) const
{
    switch (role) {
    case Qt::DisplayRole:
        // The column for no colour is titled "OFF"; the other colour columns have no title and are
        // told apart by their background.
        return colorIndex == kNoColorIndex ? QVariant(QStringLiteral("OFF")) : QVariant();
    case Qt::FontRole:
        return Model::headerFont(kColorColumn);
    case Qt::TextAlignmentRole:
        return static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom);
    case Qt::BackgroundRole:
        return colorIndex == kNoColorIndex ? QVariant(QColor(QStringLiteral("lightgray")))
                                           : QVariant(Model::colorBrush(colorIndex));
    case Qt::SizeHintRole:
        return headerSize(kColorColumn);
    default:
        return QVariant();
    }
}

} // namespace ZEPHRA

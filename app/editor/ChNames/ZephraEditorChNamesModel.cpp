/*
 * Holds one row per console channel and turns Qt's cell requests into reads and writes of that
 * row's name, icon and colour accessors. Derived models fill the rows through the two append
 * methods. For reading, data() and flags() choose a cell data object by the channel's kind, and
 * cellAnswer picks its method by column. Edits, defaults, copies and pastes write to the
 * accessors; a change reported by the facade arrives in onParameterChanged, which looks up the row
 * and signals the cells concerned.
 */
#include "editor/ChNames/ZephraEditorChNamesModel.h"

#include "ZephraGUI/ZephraGUIUtil.h"
#include "editor/ChNames/ChNamesRecord.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/ZephraEditorChNamesCellData.h"

#include <QFontMetrics>

#include <algorithm>

namespace ZEPHRA {

namespace {

    // Pairs the text kept in the colour parameter with the code used to paint it; a column's
    // colour index is the position in the table below.
    struct ColorEntry {
        const char* name; // null: no text
        const char* code;
    };

    // Indexes 0 to 8 are the colour columns; 9 has none.
    const ColorEntry kColorTable[] = {
        { "Purple", "#63188c" },
        { "Pink", "#ff309c" },
        { "Red", "#e70000" },
        { "Orange", "#ff7500" },
        { "Yellow", "#ceba00" },
        { "Blue", "#0000ff" },
        { "SkyBlue", "#009aff" },
        { "Green", "#21aa73" },
        { "", "#4f4f4f" },
        { nullptr, "#4f4f4f" },
    };
    constexpr int kColorTableSize = static_cast<int>(sizeof kColorTable / sizeof kColorTable[0]);

    constexpr int kSharedPointSize = 12;
    constexpr int kColorHeaderPointSize = 10;
    constexpr int kMarkPointSize = 14;

    // One default font handed out at the size asked for; callers copy it at once.
    QFont& sharedFont(int pointSize)
    {
        // The same object is resized on each call, so a reference kept from an earlier call would
        // take on the size asked for later.
        static QFont font;
        font.setPointSize(pointSize);
        return font;
    }

    int lineHeight()
    {
        // Measured on the first call and kept from then on, so row and header heights stay the
        // same for the life of the process.
        static const int height = QFontMetrics(sharedFont(kSharedPointSize)).height();
        return height;
    }

    // The first `kNameLength` UTF-16 units, one fewer where the cut would split a pair.
    QString cutName(const QString& text)
    {
        const int length = ZephraEditorChNamesModel::kNameLength;
        if (text.size() <= length)
            return text;
        // With seven letters and an emoji the text has 9 units and unit 7 is a high surrogate, so
        // 7 units are kept; with nine plain letters 8 are kept.
        return text.left(text.at(length - 1).isHighSurrogate() ? length - 1 : length);
    }

    // A text the value type can hold; false for one it would turn into its error text.
    bool toStringValue(const QString& text, KVariant& value)
    {
        // The length handed over is in UTF-8 bytes, not characters: a name of 8 UTF-16 units can
        // take up to 24 bytes.
        const QByteArray bytes = text.toUtf8();
        return value.setString(bytes.constData(), static_cast<uint32_t>(bytes.size())) >= 0;
    }

} // namespace

// The cell data of every channel kind and of the header, one object each.
struct ZephraEditorChNamesModel::CellDataSet {
    // Serves the kinds for which cellDataForKind has no case.
    CellData fallback;
    InputCellData input;
    StInCellData stereoInput;
    FxRtnCellData fxReturn;
    AuxCellData aux;
    StereoCellData stereo;
    MatrixCellData matrix;
    FxBusCellData fxBus;
    MonitorCellData monitor;
    HeaderData header;
};

// The item of the reported accessor decides which of the row's three is compared, so an icon
// change is never tested against the name or the colour. Items other than these three match no
// row.
bool ZephraEditorChNamesModel::ChannelRow::matches(const PEEL::ParameterAccessor& accessor) const
{
    switch (accessor.getItem()) {
    case kPeelName:
        return name.equals(accessor);
    case kPeelColor:
        return color.equals(accessor);
    case kPeelIcon:
        return icon.equals(accessor);
    default:
        return false;
    }
}

// Neither registers nor adds rows: buildRows is still pure virtual at this point, so the derived
// constructor has to call registerObserver and buildRows itself.
ZephraEditorChNamesModel::ZephraEditorChNamesModel(std::vector<int32_t> groups, QObject* parent)
    : QAbstractTableModel(parent)
    , m_groups(std::move(groups))
    , m_cells(std::make_unique<CellDataSet>())
{
}

ZephraEditorChNamesModel::~ZephraEditorChNamesModel()
{
    // The facade was given a plain pointer to this model, so it must drop it before the object is
    // gone.
    PeelParameterFacade::getInstance().removeObserver(this);
}

// Gathers the keys of all groups in one set and registers once with it: four groups, for example,
// make 4 x 3 = 12 keys to add.
int32_t ZephraEditorChNamesModel::registerObserver()
{
    PeelParameterFacade& facade = PeelParameterFacade::getInstance();
    PeelKeySet keys;
    for (int32_t group : m_groups) {
        for (int32_t item : { kPeelName, kPeelIcon, kPeelColor })
            facade.addObservedKey(keys, group, item);
    }
    facade.addObserver(this, keys);
    return 0;
}

// The channel index counts within the group, while the table row follows from the order of the
// append calls. No row insertion is signalled, so rows have to be in place before a view is
// attached.
void ZephraEditorChNamesModel::appendLabelledRow(int32_t group, int32_t channelIndex, const ZephraChInfo& channel)
{
    PeelParameterFacade& facade = PeelParameterFacade::getInstance();
    ChannelRow row { facade.getParameterAccessor(group, kPeelName), facade.getParameterAccessor(group, kPeelIcon),
        facade.getParameterAccessor(group, kPeelColor), channel };
    // The accessors are indexed before the row is stored, because push_back copies it and later
    // changes to the local row would not reach the table.
    for (PEEL::ParameterAccessor* accessor : { &row.name, &row.icon, &row.color })
        accessor->setIndex(channelIndex, 0);
    m_rows.push_back(row);
}

void ZephraEditorChNamesModel::appendUnlabelledRow(const ZephraChInfo& channel)
{
    m_rows.push_back(ChannelRow { {}, {}, {}, channel });
}

int ZephraEditorChNamesModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_rows.size());
}

int ZephraEditorChNamesModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

int32_t ZephraEditorChNamesModel::columnType(int column)
{
    if (column == 0)
        return kChannelColumn;
    if (column == 1)
        return kIconColumn;
    if (column == 2)
        return kNameColumn;
    if (column >= kFirstColorColumn && column < kColumnCount)
        return kColorColumn;
    return kNoColumn;
}

// The reference points into m_cells and is good for as long as the model lives. Both input kinds
// share one object.
const ZephraEditorChNamesModel::CellData& ZephraEditorChNamesModel::cellDataForKind(int32_t kind) const
{
    switch (kind) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        return m_cells->input;
    case ZephraChInfo::kStereoInput:
        return m_cells->stereoInput;
    case ZephraChInfo::kFxReturn:
        return m_cells->fxReturn;
    case ZephraChInfo::kMix:
        return m_cells->aux;
    case ZephraChInfo::kMonitor:
        return m_cells->monitor;
    case ZephraChInfo::kStereo:
        return m_cells->stereo;
    case ZephraChInfo::kMatrix:
        return m_cells->matrix;
    case ZephraChInfo::kFxBus:
        return m_cells->fxBus;
    default:
        return m_cells->fallback;
    }
}

// Lets the caller choose the cell data that answers; data() passes the one that belongs to the
// channel's kind.
QVariant ZephraEditorChNamesModel::cellData(const QModelIndex& index, int role, const CellData& cells) const
{
    if (!index.isValid())
        return QVariant();
    return cellAnswer(cells, role, index.row(), index.column());
}

QVariant ZephraEditorChNamesModel::cellAnswer(const CellData& cells, int role, int row, int column) const
{
    switch (columnType(column)) {
    case kChannelColumn:
        return cells.channelData(*this, role, row);
    case kIconColumn:
        return cells.iconData(*this, role, row);
    case kNameColumn:
        return cells.nameData(*this, role, row);
    case kColorColumn:
        // Colour indexes count from 0 at the first colour column, so column 5 asks for colour 5 -
        // 3 = 2, which is "Red".
        return cells.colorData(*this, role, row, column - kFirstColorColumn);
    default:
        return QVariant();
    }
}

QVariant ZephraEditorChNamesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return cellData(index, role, cellDataForKind(chInfo(index).getKind()));
}

// An invalid index is not turned away here: chInfo answers it with a default ZephraChInfo, and the
// cell data chosen by that kind receives the index as it is.
Qt::ItemFlags ZephraEditorChNamesModel::flags(const QModelIndex& index) const
{
    return cellDataForKind(chInfo(index).getKind()).itemFlags(*this, index);
}

QVariant ZephraEditorChNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || orientation != Qt::Horizontal)
        return QVariant();
    // The section is passed twice, as the column to pick the method and as the row to tell which
    // section is meant. Section 4 thus reaches colorData as row 4 with colour index 1.
    return cellAnswer(m_cells->header, role, section, section);
}

bool ZephraEditorChNamesModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!index.isValid())
        return false;
    int32_t result = 0;
    switch (columnType(index.column())) {
    case kIconColumn:
        result = setIcon(index.row(), value);
        break;
    case kNameColumn:
        result = setName(index.row(), value);
        break;
    case kColorColumn:
        result = setColor(index.row(), index.column() - kFirstColorColumn, value);
        break;
    default:
        break;
    }
    // Each negative code counts as a failure; kFailed is one, since its top bit is the sign bit.
    return result >= 0;
}

// The text is converted first and the accessor touched only if that worked, so a refused text
// leaves the old value in place.
int32_t ZephraEditorChNamesModel::writeText(PEEL::ParameterAccessor& accessor, const QString& text)
{
    KVariant value;
    if (!toStringValue(text, value))
        return kFailed;
    return accessor.setValue(value);
}

int32_t ZephraEditorChNamesModel::setName(int row, const QVariant& value)
{
    if (!isRow(row))
        return kFailed;
    // Cutting here rather than in the editor alone holds pasted names to the same length as typed
    // ones.
    return writeText(m_rows[static_cast<size_t>(row)].name, cutName(value.toString()));
}

int32_t ZephraEditorChNamesModel::setIcon(int row, const QVariant& value)
{
    if (!isRow(row))
        return kFailed;
    return writeText(m_rows[static_cast<size_t>(row)].icon, value.toString());
}

int32_t ZephraEditorChNamesModel::setColor(int row, int colorIndex, const QVariant& value)
{
    if (!isRow(row))
        return kFailed;
    // toInt also returns 0 for a value that is not a number, so the flag is needed to tell a real
    // 0, which is Qt::Unchecked, from such a value.
    bool isNumber = false;
    // A colour is replaced by another, never unchecked.
    if (colorState(row, colorIndex) == Qt::Checked && value.toInt(&isNumber) == 0 && isNumber)
        return kFailed;
    // The column decides what is stored, not the value: column 7 is index 4, so "Yellow" is
    // written. The row has a single colour text, so the column checked before becomes unchecked
    // without a write of its own.
    return writeText(m_rows[static_cast<size_t>(row)].color, colorName(colorIndex));
}

int32_t ZephraEditorChNamesModel::setDefault(const QModelIndex& index)
{
    if (!index.isValid() || !isRow(index.row()))
        return kFailed;
    ChannelRow& row = m_rows[static_cast<size_t>(index.row())];
    // The nine colour columns share one parameter, so a reset from any of them resets the colour
    // of the whole row.
    switch (columnType(index.column())) {
    case kIconColumn:
        return row.icon.setDefault();
    case kNameColumn:
        return row.name.setDefault();
    case kColorColumn:
        return row.color.setDefault();
    default:
        return 0;
    }
}

// The values go straight from accessor to accessor without passing through text, so cutName plays
// no part here. Both indexes are looked up in this model's own rows.
int32_t ZephraEditorChNamesModel::copyRow(const QModelIndex& target, const QModelIndex& source)
{
    if (!target.isValid() || !source.isValid() || !isRow(target.row()) || !isRow(source.row()))
        return kFailed;
    ChannelRow& to = m_rows[static_cast<size_t>(target.row())];
    const ChannelRow& from = m_rows[static_cast<size_t>(source.row())];
    to.name.setValue(from.name.getValue());
    to.icon.setValue(from.icon.getValue());
    to.color.setValue(from.color.getValue());
    return 0;
}

// A row outside the table yields a record made of three empty texts, because the text getters
// check the row themselves.
int32_t ZephraEditorChNamesModel::makeClipboardRecord(int row, QByteArray& bytes) const
{
    bytes = ChNamesRecord::make(iconText(row), nameText(row), colorText(row));
    return 0;
}

int32_t ZephraEditorChNamesModel::pasteAll(int row, const QString& text)
{
    return paste(row, text, PasteFields::All);
}

int32_t ZephraEditorChNamesModel::pasteNothing(int row, const QString& text)
{
    return paste(row, text, PasteFields::Nothing);
}

int32_t ZephraEditorChNamesModel::pasteNameOnly(int row, const QString& text)
{
    return paste(row, text, PasteFields::NameOnly);
}

// Fields are applied in record order, so a repeated key ends with its last accepted value, and
// unknown keys are skipped. The name goes through setName and is cut to length, while icon and
// colour are written whole. One refused text does not stop the fields after it. A row outside the
// table is left alone with 0.
int32_t ZephraEditorChNamesModel::paste(int row, const QString& text, PasteFields fields)
{
    if (!isRow(row))
        return 0;
    // For Nothing the text is not even parsed; the empty record skips the loop, yet the row is
    // still signalled below.
    const QVector<ChNamesRecord::Field> record
        = fields == PasteFields::Nothing ? QVector<ChNamesRecord::Field>() : ChNamesRecord::parse(text);
    ChannelRow& target = m_rows[static_cast<size_t>(row)];
    int32_t result = 0;
    for (const ChNamesRecord::Field& field : record) {
        if (field.key == QLatin1String("name")) {
            setName(row, field.value);
            continue;
        }
        // Names are dealt with above, so this is an icon, a colour or an unknown key; with
        // NameOnly all of these are passed over.
        const bool icon = field.key == QLatin1String("icon");
        if (fields != PasteFields::All || (!icon && field.key != QLatin1String("color")))
            continue;
        // A text too long to keep is refused rather than stored as the value type's error text.
        KVariant value;
        if (!toStringValue(field.value, value))
            result = kFailed;
        else
            (icon ? target.icon : target.color).setValue(value);
    }
    // The empty role list tells views that any role may have changed, so text, colours and check
    // marks are all fetched again.
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {});
    return result;
}

QString ZephraEditorChNamesModel::channelLabel(int row) const
{
    if (!isRow(row))
        return QString();
    return QString::fromStdString(m_rows[static_cast<size_t>(row)].channel.getName(ZephraChInfo::kNameLabel));
}

QString ZephraEditorChNamesModel::nameText(int row) const
{
    return isRow(row) ? m_rows[static_cast<size_t>(row)].name.getText() : QString();
}

QString ZephraEditorChNamesModel::iconText(int row) const
{
    return isRow(row) ? m_rows[static_cast<size_t>(row)].icon.getText() : QString();
}

QString ZephraEditorChNamesModel::colorText(int row) const
{
    return isRow(row) ? m_rows[static_cast<size_t>(row)].color.getText() : QString();
}

int ZephraEditorChNamesModel::colorState(int row, int colorIndex) const
{
    if (!isRow(row) || colorIndex < 0 || colorIndex >= kColorColumnCount)
        return Qt::Unchecked;
    // The comparison is exact and case-sensitive. A stored text equal to none of the nine names
    // leaves every colour column unchecked.
    return colorText(row) == colorName(colorIndex) ? Qt::Checked : Qt::Unchecked;
}

// Tries the colour columns in turn and returns the code of the checked one: "Green" is met at
// index 7 and gives "#21aa73". If no column is checked the result is a null string.
QString ZephraEditorChNamesModel::colorCodeOfRow(int row) const
{
    for (int colorIndex = 0; colorIndex < kColorColumnCount; ++colorIndex) {
        if (colorState(row, colorIndex) == Qt::Checked)
            return colorCode(colorIndex);
    }
    return QString();
}

ZephraChInfo ZephraEditorChNamesModel::chInfo(const QModelIndex& index) const
{
    if (!index.isValid() || !isRow(index.row()))
        return ZephraChInfo();
    return m_rows[static_cast<size_t>(index.row())].channel;
}

// Index 9 lies inside the table but has no text, so it gives a null string here, whereas
// colorCode(9) still gives "#4f4f4f".
QString ZephraEditorChNamesModel::colorName(int colorIndex)
{
    if (colorIndex < 0 || colorIndex >= kColorTableSize || kColorTable[colorIndex].name == nullptr)
        return QString();
    return QString::fromLatin1(kColorTable[colorIndex].name);
}

QString ZephraEditorChNamesModel::colorCode(int colorIndex)
{
    if (colorIndex < 0 || colorIndex >= kColorTableSize)
        return QString();
    return QString::fromLatin1(kColorTable[colorIndex].code);
}

QBrush ZephraEditorChNamesModel::colorBrush(int colorIndex)
{
    return QBrush(QColor(colorCode(colorIndex)), Qt::SolidPattern);
}

QString ZephraEditorChNamesModel::colorMark(bool checked)
{
    // A filled circle stands for checked, a hollow one for unchecked.
    return checked ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB");
}

QFont ZephraEditorChNamesModel::markFont()
{
    return ZephraGUIUtil::applicationFont(kMarkPointSize);
}

QFont ZephraEditorChNamesModel::columnFont(int32_t columnType)
{
    // The range test relies on the channel, icon and name types being neighbours in the enum, 1 to
    // 3; a new type placed between them would get the shared font too.
    if (columnType >= kChannelColumn && columnType <= kNameColumn)
        return sharedFont(kSharedPointSize);
    if (columnType == kColorColumn)
        return ZephraGUIUtil::applicationFont(kSharedPointSize);
    return QFont();
}

QFont ZephraEditorChNamesModel::headerFont(int32_t columnType)
{
    return sharedFont(columnType == kColorColumn ? kColorHeaderPointSize : kSharedPointSize);
}

QFont ZephraEditorChNamesModel::labelFont(int32_t)
{
    return sharedFont(kSharedPointSize);
}

// Widths are measured from sample texts in the font of the column, with extra W letters as margin,
// so they follow the font's size. A type without a case gets 16 pixels.
QSize ZephraEditorChNamesModel::columnSizeHint(int32_t columnType)
{
    int width = 16;
    switch (columnType) {
    case kChannelColumn:
        width = QFontMetrics(columnFont(columnType)).horizontalAdvance(QStringLiteral("WSTEREO LW"));
        break;
    case kIconColumn:
        width = QFontMetrics(columnFont(columnType)).horizontalAdvance(QStringLiteral("WICONW"));
        break;
    case kNameColumn:
        // Eight W letters match kNameLength, and the doubling leaves room beyond the widest Latin
        // name.
        width = 2 * QFontMetrics(columnFont(columnType)).horizontalAdvance(QStringLiteral("WWWWWWWW"));
        break;
    case kColorColumn:
        // As wide as the header's "OFF" needs too, so it is never cut to "O...".
        width = std::max(QFontMetrics(markFont()).horizontalAdvance(colorMark(true)),
                    QFontMetrics(headerFont(kColorColumn)).horizontalAdvance(QStringLiteral("OFF")))
            + 16;
        break;
    default:
        break;
    }
    return QSize(width, lineHeight() + 2);
}

int ZephraEditorChNamesModel::headerHeight()
{
    return 2 * lineHeight();
}

// Searches the rows from the top and stops at the first match, so a parameter is expected to
// belong to one row only. Changes that match no row are ignored.
void ZephraEditorChNamesModel::onParameterChanged(PEEL::ParameterAccessor accessor)
{
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].matches(accessor))
            continue;
        const int r = static_cast<int>(row);
        switch (accessor.getItem()) {
        case kPeelIcon:
            emit dataChanged(index(r, 1), index(r, 1), {});
            break;
        case kPeelName:
            emit dataChanged(index(r, 2), index(r, 2), {});
            break;
        default:
            // All nine colour cells are signalled, as a new colour unchecks one column and checks
            // another.
            emit dataChanged(index(r, kFirstColorColumn), index(r, kColumnCount - 1), {});
            break;
        }
        return;
    }
}

} // namespace ZEPHRA

#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "editor/ChNames/PeelParameterAccessor.h"
#include "editor/ChNames/PeelParameterObserver.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QPersistentModelIndex>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZEPHRA {

// The rows of one tab of the "Ch Names" window: one console channel a row, its name, icon and
// colour read and written through the channel-name facade, which also tells the model of every
// change so that the cells repaint. Columns: 0 channel, 1 icon, 2 name, 3 to 11 the colours.
// Writes never repaint by themselves; the change comes back through the facade.
class ZephraEditorChNamesModel : public QAbstractTableModel, public PEEL::IParameterObserver {
    Q_OBJECT
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    enum ColumnType : int32_t {
        kNoColumn = 0,
        kChannelColumn = 1,
        kIconColumn = 2,
        kNameColumn = 3,
        kColorColumn = 4,
    };
    static constexpr int kColumnCount = 12;
    static constexpr int kFirstColorColumn = 3;
    static constexpr int kColorColumnCount = 9;
    static constexpr int kNoColorIndex = 8; // the empty colour text, shown as "OFF"
    static constexpr int kNameLength = 8; // UTF-16 units

    class CellData;
    class InputCellData;
    class StInCellData;
    class FxRtnCellData;
    class AuxCellData;
    class StereoCellData;
    class MatrixCellData;
    class FxBusCellData;
    class MonitorCellData;
    class HeaderData;

    // One channel: its three label accessors, indexed to the channel (empty for monitor rows).
    struct ChannelRow {
        PEEL::ParameterAccessor name;
        PEEL::ParameterAccessor icon;
        PEEL::ParameterAccessor color;
        ZephraChInfo channel;

        // The accessor of the same item equals the given one.
        bool matches(const PEEL::ParameterAccessor& accessor) const;
    };

    ~ZephraEditorChNamesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // False when the write failed or was refused (the cell keeps its value).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The parameter's default into the icon, name or colour cell; 0 for the channel column.
    virtual int32_t setDefault(const QModelIndex& index);
    // Name, icon and colour of the source row into the target row.
    virtual int32_t copyRow(const QModelIndex& target, const QModelIndex& source);
    virtual int32_t makeClipboardRecord(int row, QByteArray& bytes) const;
    // Apply the record's icon, name and colour fields, its name field only, or nothing; then the
    // whole row is signalled. kFailed when an icon or colour text was too long to keep.
    virtual int32_t pasteAll(int row, const QString& text);
    virtual int32_t pasteNothing(int row, const QString& text);
    virtual int32_t pasteNameOnly(int row, const QString& text);
    // Registers once more with the facade for the model's groups.
    virtual int32_t registerObserver();
    virtual int32_t buildRows() = 0;

    static int32_t columnType(int column);
    QVariant cellData(const QModelIndex& index, int role, const CellData& cells) const;

    // Writes of one cell; kFailed for a row outside the table.
    int32_t setName(int row, const QVariant& value);
    int32_t setIcon(int row, const QVariant& value);
    int32_t setColor(int row, int colorIndex, const QVariant& value);

    QString channelLabel(int row) const;
    QString nameText(int row) const;
    QString iconText(int row) const;
    QString colorText(int row) const;
    // Qt::Checked (2) when the row's colour text is the index's colour name, else 0.
    int colorState(int row, int colorIndex) const;
    QString colorCodeOfRow(int row) const;
    ZephraChInfo chInfo(const QModelIndex& index) const;
    const CellData& cellDataForKind(int32_t kind) const;

    static QString colorName(int colorIndex);
    static QString colorCode(int colorIndex);
    static QBrush colorBrush(int colorIndex);
    static QString colorMark(bool checked);

    static QFont markFont();
    static QFont columnFont(int32_t columnType);
    static QFont headerFont(int32_t columnType);
    static QFont labelFont(int32_t columnType);
    static QSize columnSizeHint(int32_t columnType);
    static int headerHeight();

    void onParameterChanged(PEEL::ParameterAccessor accessor) override;

    // Where a Shift selection of the model's tables starts; shared by the tables of one model.
    QPersistentModelIndex& selectionAnchor() { return m_anchor; }

protected:
    // The label groups (PeelGroup) whose name, icon and colour the model shows.
    ZephraEditorChNamesModel(std::vector<int32_t> groups, QObject* parent);

    void appendLabelledRow(int32_t group, int32_t channelIndex, const ZephraChInfo& channel);
    void appendUnlabelledRow(const ZephraChInfo& channel);

private:
    enum class PasteFields { All, NameOnly, Nothing };
    struct CellDataSet;

    int32_t paste(int row, const QString& text, PasteFields fields);
    // The cell data's answer for a column; the header passes its section as the row.
    QVariant cellAnswer(const CellData& cells, int role, int row, int column) const;
    bool isRow(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    static int32_t writeText(PEEL::ParameterAccessor& accessor, const QString& text);

    std::vector<int32_t> m_groups;
    std::vector<ChannelRow> m_rows;
    std::unique_ptr<CellDataSet> m_cells;
    QPersistentModelIndex m_anchor;
};

} // namespace ZEPHRA

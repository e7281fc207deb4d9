#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <cstdint>
#include <map>
#include <vector>

class QIODevice;

namespace UI {

class IExplorerModelDataCollection;
class MonitoringParameterListItem;
class ParameterSlider;

// The explorer's right pane: watched addresses, live values, editing, stepping and ".alf" list
// files (one full address per line, LF ended).
class MonitoringParameterList : public QTreeWidget {
    Q_OBJECT
public:
    // The drag-and-drop payload: root name, node path and level count as three strings.
    static const char* const kNodeMimeType;
    // Longer lines of a list file are no address of this model.
    static constexpr int kMaxListLineBytes = 1024;

    MonitoringParameterList(QWidget* parent, ParameterSlider* slider);

    int32_t addCollection(IExplorerModelDataCollection* collection);
    // Asks for the indexes of a node path and adds one row per chosen address.
    int32_t addParameter(const QString& rootName, const QString& path, uint32_t levels);
    // One row for an address below the root; it becomes current and selected.
    int32_t addItem(const QString& rootName, const QString& address);
    void refresh();
    // Appends the rows of a list file; true when it was read to its end.
    bool readList(QIODevice* device);
    int32_t writeList(QIODevice* device) const;
    const QString& listFileName() const { return m_listFileName; }
    MonitoringParameterListItem* row(int index) const;
    // Opens the value editor on a row's Current cell.
    void editValue(MonitoringParameterListItem* row);

public slots:
    void open();
    void save();
    void saveAs();
    void toHex(bool isChecked);
    void resetColor();
    void sortAscend();
    void sortDescend();
    void doubleClicked(QTreeWidgetItem* p_item, int column);
    void pressed(QTreeWidgetItem* p_item, int column);
    void modelitemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previos);
    void currentDataEdited();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList chooseAddresses(
        const QString& rootName, const QString& path, const std::vector<uint32_t>& current, uint32_t levels);
    int32_t addRows(const QString& rootName, const QStringList& addresses);
    int32_t readdress(MonitoringParameterListItem* row);
    int32_t paste();
    void deleteSelectedRows();
    void bindSlider(MonitoringParameterListItem* row, bool bind);
    bool writeListTo(const QString& fileName) const;
    QString askListFile(bool opening);

    QString m_listFileName;
    MonitoringParameterListItem* m_editingItem = nullptr;
    std::map<QString, IExplorerModelDataCollection*> m_roots;
    ParameterSlider* m_slider;
    QString m_copiedAddress;
};

} // namespace UI

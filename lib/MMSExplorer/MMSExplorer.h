#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;
class QSplitter;
class QTreeWidgetItem;

namespace ModelFramework {
class ModelCore;
}

namespace UI {

class IExplorerModelDataCollection;
class ISnapshotStore;
class ModelParameterList;
class MonitoringParameterList;
class ParameterSlider;

// The developer window that browses, watches, edits, saves and loads the parameter model: the
// model tree on the left, the monitoring list on the right, a tool bar with the list-file,
// data-file, snapshot, display and sort commands and the parameter slider.
class MMSExplorer : public QMainWindow {
    Q_OBJECT
public:
    // The result, when asked for, is 0 once the window is built.
    explicit MMSExplorer(int32_t* result = nullptr);
    ~MMSExplorer() override;

    // One model root; the core is not owned. A root already known is replaced.
    int32_t addModel(ModelFramework::ModelCore* core);

    ModelParameterList* modelTree() const { return m_tree; }
    MonitoringParameterList* monitoringList() const { return m_list; }
    ParameterSlider* slider() const { return m_slider; }
    QLabel* snapshotLabel() const { return m_snapshotLabel; }
    // The snapshot controls work on this store (not owned); the editor attaches none.
    void setSnapshotStore(ISnapshotStore* store) { m_snapshotStore = store; }
    // The drag payload of a tree leaf (root name, path, level count); null for a collection.
    static QMimeData* nodeMimeData(QTreeWidgetItem* item);

public slots:
    int32_t refresh();
    void modelListItemPressed(QTreeWidgetItem* p_item, int column);
    int32_t modelitemDoubleClicked(QTreeWidgetItem* p_item, int column);
    void changeEditMode(bool isPreview);
    void saveData();
    void loadData();
    void searchParameter();
    void paramsliderChanged(int value);
    void openSnapshotlist();
    void store();
    void recall();
    void incbuttonPressed();
    void decbuttonPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    void connectActions();
    void buildToolBarWidgets();
    void showSnapshot(uint32_t index);
    void reportFiles(const QStringList& texts, const QString& title, const QString& nothingDone);

    QSplitter* m_splitter = nullptr;
    ModelParameterList* m_tree = nullptr;
    MonitoringParameterList* m_list = nullptr;
    ParameterSlider* m_slider = nullptr;
    QAction* m_snapshotListAction = nullptr;
    QAction* m_recallAction = nullptr;
    QAction* m_storeAction = nullptr;
    ISnapshotStore* m_snapshotStore = nullptr;
    QLabel* m_snapshotLabel = nullptr;
    QGroupBox* m_stepBox = nullptr;
    QString m_snapshotKey;
    std::map<QString, std::unique_ptr<IExplorerModelDataCollection>> m_roots;
};

} // namespace UI

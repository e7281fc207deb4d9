#pragma once

#include <QDialog>
#include <QStandardItemModel>

#include <vector>

class QPushButton;
class QTreeView;

namespace UI {

class ISnapshotStore;

// Lists the entries of a snapshot store: number, editable name, key; stores into and recalls
// the current row.
class SnapshotList : public QDialog {
    Q_OBJECT
public:
    SnapshotList(ISnapshotStore* store, QWidget* parent);

    QTreeView* view() const { return m_view; }
    QStandardItemModel* model() { return &m_model; }

public slots:
    void storeButtonPressed();
    void recallButtonPressed();
    void currentChanged(const QModelIndex& current);
    void dataChanged(const QModelIndex& topleft, const QModelIndex& bottomright);

private:
    void buildForm();
    void fillRows();
    bool readKey(int row);
    bool isRowUsed(int row);

    int m_currentRow = -1;
    bool m_filling = false;
    QStandardItemModel m_model;
    ISnapshotStore* m_store;
    std::vector<char> m_key;
    QTreeView* m_view = nullptr;
    QPushButton* m_storeButton = nullptr;
    QPushButton* m_recallButton = nullptr;
};

} // namespace UI

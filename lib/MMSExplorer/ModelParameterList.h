#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <cstdint>
#include <map>

class QComboBox;

namespace UI {

class IExplorerModelDataCollection;

// The explorer's left pane: one top-level row per model root (checkable, with the choice of its
// ".kmp" data file in the working directory) and below it the node names of the definition.
class ModelParameterList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kFileChoiceNone = 0;
    static constexpr int kFileChoiceNew = 1;
    static constexpr int kFirstFileChoice = 3;

    explicit ModelParameterList(QWidget* parent);

    // A root already in the tree is re-pointed at the new collection (its rows stay).
    int32_t addCollection(IExplorerModelDataCollection* collection);
    // One text per checked root, in tree order: the file name written or read, or empty.
    QStringList storeDataFiles();
    QStringList loadDataFiles();

    // The data file of a root for a chosen name: working directory/root - name.kmp
    static QString dataFilePath(const QString& rootName, const QString& name);
    QComboBox* fileChoice(QTreeWidgetItem* rootItem) const;

public slots:
    void fileAssignChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t buildSubtree(IExplorerModelDataCollection* collection, QTreeWidgetItem* parent, const std::string& path);
    void fillFileChoices(QComboBox* choice, const QString& rootName);
    QStringList runOnDataFiles(bool storing);
    void askNewFileName(QTreeWidgetItem* rootItem, QComboBox* choice);

    std::map<QTreeWidgetItem*, IExplorerModelDataCollection*> m_roots;
};

} // namespace UI

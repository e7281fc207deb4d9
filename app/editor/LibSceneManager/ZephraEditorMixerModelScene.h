#pragma once

#include "editor/LibSceneManager/SceneItemCacheListForManager.h"
#include "editor/LibSceneManager/ZephraEditorAbstractMixerModel.h"

namespace ZEPHRA {

// The 100 scene numbers of one scene bank (0 A, 1 B), row r showing number r whether a scene
// is stored there or not. Values come from the cache filled at construction and by reload;
// edits go to the bank's list and change the cached row once written. Storing, removing and
// rescanning change the bank only; the caller reloads.
class ZephraEditorMixerModelScene : public ZephraEditorAbstractMixerModel {
    Q_OBJECT
public:
    enum Column : int { kMark = 0, kNumber, kTitle, kLock, kComment, kDate, kColumnCount };
    static constexpr int kRowCount = 100;

    explicit ZephraEditorMixerModelScene(int32_t bank, QObject* parent = nullptr);

    // A protected scene.
    bool isLocked(const QModelIndex& index) const override;
    // 0 for an empty number; the list's clearing otherwise. 0x80000000 for a row outside the
    // rows or without the list.
    int32_t removeItem(int row) override;
    QString folderPath() const override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // False when the value is the one shown (nothing is written) or the write failed.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The file becomes the scene of the row's number (its "No." text); see
    // SceneItemCacheListForManager::storeFile. 0x80000000 also for a "No." text other than a
    // capital letter and two digits.
    int32_t storeFileAt(int row, const QString& sourcePath);
    // The list rebuilds its scenes from the FileName entries. 0.
    int32_t rescan();
    // Rebuilds the rows from the list; every check mark goes.
    int32_t reload();
    // Protects a stored scene, releases a protected one; an empty number stays. 0; 0x80000000
    // for a row outside the rows.
    int32_t toggleLock(const QModelIndex& index);

private:
    const SceneItemCache* itemAt(int row) const;
    uint stateAt(int row) const;

    SceneItemCacheListForManager m_cache;
};

// Default widths of the scene bank pane's columns in pixels.
int sceneColumnWidth(int column);

} // namespace ZEPHRA

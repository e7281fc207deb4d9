#pragma once

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace ZEPHRA {

class ZephraEditorMixerModelScene;

// The console scene pane's proxy over banks A and B; it carries drops and pastes of scenes into
// consecutive numbers of the shown bank.
class ZephraEditorSortFilterModelMixerScene : public ZephraEditorSortFilterModelMixer {
    Q_OBJECT
public:
    explicit ZephraEditorSortFilterModelMixerScene(QObject* page);

    // 0 A, 1 B: the model rebuilds its rows. 0; 0x80000000 for another bank.
    int32_t selectBank(int bank) override;
    ZephraEditorMixerModelScene* bankModel(int bank) const;

    int32_t reload() override;
    // Entry i goes to proxy row firstRow + i, up to the last row: a ".tz8s" file becomes that
    // number's scene, an entry without a path clears it; a locked number keeps its scene. The
    // sources are copied to a private work folder first, so a paste may overwrite its own
    // sources; a cut source goes once its number is written. writtenRows gets the rows written
    // or cleared, doneEntries the indexes of those entries. 0; 0x80000000 when any write failed.
    // When it would replace a stored scene the replace question is asked first: No writes
    // nothing and answers 0.
    int32_t pasteScenes(int firstRow, const FileManagerClipboard::Entries& entries, bool cut,
        QList<uint32_t>& writtenRows, QList<int>& doneEntries);
    // Asked before a paste or a drop replaces stored scenes; true goes on. None: it goes on.
    void setReplaceQuestion(std::function<bool()> ask) { m_askReplace = std::move(ask); }
    // The model's result; 0x80000000 without a source.
    int32_t removeItem(const QModelIndex& index) override;
    int32_t pressItem(const QModelIndex& index) override;

    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

signals:
    void droppedScene(QList<uint32_t> droppedRows);

private:
    ZephraEditorMixerModelScene* shownModel() const;
    bool isLockedRow(int row) const;
    // An unlocked number of the rows holds a scene.
    bool holdsScenes(int firstRow, int endRow) const;
    // Removes a cut scene: a console scene through the slot still holding it (none when this
    // paste replaced it), a PC file from its folder.
    static void removeCutSource(const QString& path);

    std::function<bool()> m_askReplace;
};

} // namespace ZEPHRA

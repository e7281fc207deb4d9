#pragma once

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"


namespace ZEPHRA {

class ZephraEditorMixerModelLibrary;

// The console library pane's proxy over banks A and B; it carries drops and pastes of presets
// into the shown bank.
class ZephraEditorSortFilterModelMixerLib : public ZephraEditorSortFilterModelMixer {
    Q_OBJECT
public:
    explicit ZephraEditorSortFilterModelMixerLib(QObject* page);

    // 0 A, 1 B: the bank's list re-reads its folder and the model its rows. 0; 0x80000000
    // for another bank.
    int32_t selectBank(int bank) override;
    ZephraEditorMixerModelLibrary* bankModel(int bank) const;

    int32_t reload() override;
    bool canAccept(int count) const;
    // Copies every entry's ".tz8p" file into the shown bank under a new name (a cut source is
    // removed once copied; one already in this bank is left alone). pastedPaths gets the new
    // files, doneEntries the indexes of the entries pasted. Stops at the first entry that is no
    // ".tz8p" file; 0x80000000 then and when any copy failed. The bank is re-read either way.
    int32_t pasteFiles(const FileManagerClipboard::Entries& entries, bool cut, QStringList& pastedPaths,
        QList<int>& doneEntries);
    // 0 whatever the model answers; 0x80000000 without a source.
    int32_t removeItem(const QModelIndex& index) override;
    int32_t pressItem(const QModelIndex& index) override;

    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

private:
    ZephraEditorMixerModelLibrary* shownModel() const;
    // Removes a cut preset: through its bank's list when it is a console preset.
    static void removeCutSource(const QString& path);
};

} // namespace ZEPHRA

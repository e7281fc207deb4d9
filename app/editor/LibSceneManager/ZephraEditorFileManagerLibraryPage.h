#pragma once

#include "editor/LibSceneManager/ZephraEditorFileManagerBankPage.h"

namespace ZEPHRA {

class ZephraEditorLibrarySceneManagerDesign;
class ZephraEditorSortFilterModelMixerLib;

// The "Library" tab: library presets and project files of a PC folder beside library bank A or
// B of the console. Presets reach a bank as files copied into its folder under new names; the
// console link carries the folder's changes to a connected console.
class ZephraEditorFileManagerLibraryPage : public ZephraEditorFileManagerBankPage {
    Q_OBJECT
public:
    ZephraEditorFileManagerLibraryPage(QWidget* window, ZephraEditorLibrarySceneManagerDesign* form);

    ZephraEditorSortFilterModelMixerLib* mixerProxy() const;

    // Reloads the bank keeping the selected presets; when they are gone, the preset now in the
    // first selected row is selected.
    int32_t refreshMixerView() override;
    int32_t saveCurrentFolder() override;
    int32_t copyMixerItems(bool cut) override;
    // Copies the clipboard's presets into the shown bank under new names and selects them; a
    // full bank is told ("Operation Failed. Library %1 Memory Full.") and takes nothing.
    int32_t pasteMixerItems() override;
    bool canPasteMixerItems(const QModelIndexList& rows) override;
    bool canCopyMixerItems(const QModelIndexList& rows) override;
    bool canCutMixerItems(const QModelIndexList& rows) override;
    bool canPasteItems(bool toMixer) override;

    // Selects the presets of these files (and only those).
    int32_t markMixerItems(const QStringList& paths);

public slots:
    void onDropMixerLibFile(QStringList files);

private:
    bool isPresetRow(const QModelIndex& row) const;
    bool isLockedRow(const QModelIndex& row) const;
};

} // namespace ZEPHRA

#pragma once

#include "editor/LibSceneManager/ZephraEditorFileManagerBankPage.h"

#include <QList>

#include <cstdint>

namespace ZEPHRA {

class ZephraEditorLibrarySceneManagerDesign;
class ZephraEditorSortFilterModelMixerScene;

// The "Scene" tab: scene and project files of a PC folder beside scene bank A or B of the
// console, a fixed row of numbered slots. Its operations work on slot positions: a copy records
// every selected slot, empty ones included, and a paste fills consecutive slots from the first
// selected one. A protected scene is neither deleted nor overwritten.
class ZephraEditorFileManagerScenePage : public ZephraEditorFileManagerBankPage {
    Q_OBJECT
public:
    ZephraEditorFileManagerScenePage(QWidget* window, ZephraEditorLibrarySceneManagerDesign* form);

    ZephraEditorSortFilterModelMixerScene* mixerProxy() const;

    // Reloads the bank keeping the selected slot positions and the current item.
    int32_t refreshMixerView() override;
    int32_t copyMixerItems(bool cut) override;
    int32_t pasteMixerItems() override;
    bool canPasteMixerItems(const QModelIndexList& rows) override;
    bool canCopyMixerItems(const QModelIndexList& rows) override;
    bool canCutMixerItems(const QModelIndexList& rows) override;
    bool canPasteItems(bool toMixer) override;

    // Selects the slots at these positions (and only those).
    int32_t markMixerItems(const QList<uint32_t>& rows);

public slots:
    void onDropMixerSceneFile(QList<uint32_t> rows);

private:
    // 0 empty, 1 an unprotected scene, 2 a protected one.
    uint slotState(int row) const;
    bool isSceneRow(const QModelIndex& row) const;
    // The lowest selected row; -1 without a selection.
    int firstSelectedRow(const QModelIndexList& rows) const;
};

} // namespace ZEPHRA

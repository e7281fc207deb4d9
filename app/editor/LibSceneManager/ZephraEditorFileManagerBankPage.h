#pragma once

#include "editor/LibSceneManager/ManagerPageViews.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"

#include <QFileInfo>

#include <functional>
#include <initializer_list>

namespace ZEPHRA {

class ZephraEditorAbstractFileModel;
class ZephraEditorLibrarySceneManagerDesign;
class ZephraEditorSortFilterModelMixer;
struct ZephraEditorManagerTabDesign;

// What the library and the scene page share: a PC pane beside a console pane showing bank A or
// B, check marks and selection in step in both, the lock toggled by a press in the lock column
// and deletion that never takes a protected item.
class ZephraEditorFileManagerBankPage : public ZephraEditorFileManagerAbstractPage {
    Q_OBJECT
public:
    explicit ZephraEditorFileManagerBankPage(QWidget* window);

    // The base's, then the console pane shows the page's bank, re-read, and takes the focus.
    // 0; 0x80000000 without the console proxy.
    int32_t clearFind() override;
    // Asks "Delete?", then removes the selected items that are not protected (the banks' lists
    // would delete a protected one). 0; 0x80000000 without view, proxy or selection, or on No.
    int32_t deleteMixerItems() override;

public slots:
    void onTableViewFilePressed(const QModelIndex& index) override;
    void onTableViewMixerPressed(const QModelIndex& index) override;
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void onSelectionChangedMixer(const QItemSelection& selected, const QItemSelection& deselected) override;
    void onCheckEventMixer(const QModelIndex& index) override;

protected:
    // The panes of the tab over the PC folder model and the console proxy (both children of
    // the page): the find boxes and tables are placed and wired to the page's slots.
    ManagerPageViews createPanes(const ZephraEditorManagerTabDesign& tab, ZephraEditorAbstractFileModel* fileModel,
        ZephraEditorSortFilterModelMixer* mixerProxy);
    // Hands the widgets to the page base, splits the tab evenly, opens the stored folder and
    // sorts both tables by column 1.
    void finishPanes(const ZephraEditorLibrarySceneManagerDesign& form, const ZephraEditorManagerTabDesign& tab,
        const ManagerPageViews& views, const QString& storedFolder);
    // After the console proxy wrote items: the pane reloads and mark selects what was
    // written, with one action update at the end.
    void showWrittenItems(const std::function<void()>& mark);
    // An existing file with one of these suffixes (compared in lower case).
    static bool isFileWithSuffix(const QFileInfo& file, std::initializer_list<const char*> suffixes);

    ZephraEditorSortFilterModelMixer* m_mixerProxy = nullptr;
};

} // namespace ZEPHRA

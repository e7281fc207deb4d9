#pragma once

#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"

#include <QModelIndex>

#include <functional>
#include <initializer_list>

class QAbstractItemDelegate;
class QTableView;

namespace ZEPHRA {

class ZephraEditorLibrarySceneManagerDesign;
class ZephraEditorSearchLineEdit;
class ZephraEditorTableView;
class ZephraEditorTableViewMixer;
struct ZephraEditorManagerTabDesign;

// What a page adds to its tab of the form: a find box above and a table below each pane.
struct ManagerPageViews {
    ZephraEditorSearchLineEdit* pcFindBox = nullptr;
    ZephraEditorTableView* pcView = nullptr;
    ZephraEditorSearchLineEdit* mixerFindBox = nullptr;
    ZephraEditorTableViewMixer* mixerView = nullptr;
};

// Places the find boxes and tables in the tab's pane layouts; the PC table is "FileTableView".
ManagerPageViews createManagerPageViews(const ZephraEditorManagerTabDesign& tab);

// The form's shared actions, the tab's navigation and bank buttons and the page's views, as the
// page base keeps them.
ZephraEditorFileManagerAbstractPage::Widgets managerPageWidgets(
    const ZephraEditorLibrarySceneManagerDesign& form, const ZephraEditorManagerTabDesign& tab, const ManagerPageViews& views);

// A column's delegate (owned by the view) and its width: fixed, an initial one the user may
// change, or stretched over the space the others leave.
struct ManagerColumn {
    enum Width { kFixed, kInitial, kStretch };
    int column;
    QAbstractItemDelegate* delegate;
    Width width;
};
void setupManagerColumns(QTableView& view, std::initializer_list<ManagerColumn> columns, int (*widthOf)(int column));

// The pixels a table's viewport lacks to show all its columns: a stretched column counts at the
// width its title needs. 0 when they fit or for another kind of view.
int managerColumnsShortfall(const QAbstractItemView* view);

// Sets each row's check mark (column 0) to isMarked(row), which selects the marked rows; then
// the first selected row becomes current and is shown, or there is no current row. 0;
// 0x80000000 without the view, its model or its selection model.
int32_t markManagerRows(QAbstractItemView* view, const std::function<bool(const QModelIndex& row)>& isMarked);

// The row and column of a current index noted before a reload become current again, the row
// clamped to the last one, and are shown.
void restoreManagerCurrent(QAbstractItemView& view, int row, int column);

} // namespace ZEPHRA

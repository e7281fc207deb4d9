/*
 * Creates one output model with two tables on it, so both show the same rows, and takes the
 * clipboard format from the main table.
 */
#include "editor/ChNames/ZephraEditorChNamesOutputTablePage.h"

#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputTableView.h"

namespace ZEPHRA {

ZephraEditorChNamesOutputTablePage::ZephraEditorChNamesOutputTablePage(QWidget* parent)
    : ZephraEditorChNamesPage(parent)
{
    auto* model = new ZephraEditorChNamesOutputModel(this);
    auto* mainTable = new ZephraEditorChNamesOutputTableView(model, this);
    // Sharing the model also means sharing its anchor for Shift selections.
    setParts(model, mainTable, new ZephraEditorChNamesOutputTableView(model, this));
    layoutTables();
}

QString ZephraEditorChNamesOutputTablePage::mimeFormat() const
{
    return mainTable() != nullptr ? mainTable()->mimeFormat() : QString();
}

} // namespace ZEPHRA

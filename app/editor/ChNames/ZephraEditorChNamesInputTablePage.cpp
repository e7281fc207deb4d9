/*
 * Builds one input model and two table views on it, so both tables show the same rows. The parts
 * are handed to the base page before it lays them out.
 */
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"

#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesInputTableView.h"

namespace ZEPHRA {

ZephraEditorChNamesInputTablePage::ZephraEditorChNamesInputTablePage(QWidget* parent)
    : ZephraEditorChNamesPage(parent)
{
    auto* model = new ZephraEditorChNamesInputModel(this);
    auto* mainTable = new ZephraEditorChNamesInputTableView(model, this);
    setParts(model, mainTable, new ZephraEditorChNamesInputTableView(model, this));
    layoutTables();
}

QString ZephraEditorChNamesInputTablePage::mimeFormat() const
{
    // Without a main table the format is an empty string.
    return mainTable() != nullptr ? mainTable()->mimeFormat() : QString();
}

} // namespace ZEPHRA

#include "editor/ChNames/ZephraEditorChNamesInputTableView.h"

#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"

#include <QAction>

namespace ZEPHRA {

ZephraEditorChNamesInputTableView::ZephraEditorChNamesInputTableView(
    ZephraEditorChNamesInputModel* model, QWidget* page)
    : ZephraEditorChNamesTableView(model, page)
{
    buildParts();
    // The stereo inputs and FX returns are always pairs: 0 with 1, 2 with 3.
    const int32_t inputs = ZephraChInfo::getTotalInputChCount();
    const int32_t stereoInputs = ZephraChInfo::getStInChCount(false);
    const struct {
        int32_t kind;
        int32_t count;
        int32_t firstRow;
    } pairs[] = {
        { ZephraChInfo::kStereoInput, stereoInputs, inputs },
        { ZephraChInfo::kFxReturn, ZephraChInfo::getFxRtnChCount(false), inputs + stereoInputs },
    };
    for (const auto& pair : pairs) {
        for (int32_t i = 0; i < pair.count; i += 2)
            addStLinkIcon(ZephraChInfo(pair.kind, i), ZephraChInfo(pair.kind, i + 1),
                ZephraEditorChNamesStLinkIcon::kAlwaysStereo, pair.firstRow + i);
    }
    updateStLinkIcon();
}

QString ZephraEditorChNamesInputTableView::mimeFormat() const
{
    return QStringLiteral("CH_INPUT_ID");
}

void ZephraEditorChNamesInputTableView::onCustomMenuRequested(const QPoint& requested)
{
    if (contextMenu() == nullptr)
        return;
    QPoint position = requested;
    mapMenuPosition(sender(), position);
    selectForContextMenu(sender(), position);
    SelectionInfo info;
    classifySelection(info);
    QAction* select = action(ChNames::kSelectChannelAction);
    select->setVisible(info.kind == kCells);
    prepareStereoLinkActions(indexAt(position), false);
    select->setEnabled(info.count == kSingle);
    popUpMenu(position);
}

void ZephraEditorChNamesInputTableView::updateParams()
{
    ZephraEditorChNamesModel* names = chNamesModel();
    if (names == nullptr)
        return;
    emit names->dataChanged(names->index(0, 0), names->index(names->rowCount() - 1, names->columnCount() - 1), {});
    updateStLinkIcon();
    viewport()->update();
}

int32_t ZephraEditorChNamesInputTableView::prepareStereoLinkActions(const QModelIndex&, bool)
{
    // The input tables never offer pairing.
    action(ChNames::kLinkPreviousAction)->setVisible(false);
    action(ChNames::kLinkNextAction)->setVisible(false);
    return 0;
}

} // namespace ZEPHRA

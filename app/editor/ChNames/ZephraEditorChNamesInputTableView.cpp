/*
 * Sets up an input table: places a permanent link icon beside each stereo-input and effect-return
 * pair and turns off the choice of pairing channels.
 */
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
    // The first rows follow the model's row order: inputs, stereo inputs, effect returns. With 40
    // inputs and 4 stereo-input sides, the stereo pairs start at rows 40 and 42 and the effect
    // returns at row 44.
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
        // Each step takes two sides, so the counts have to be even; an odd one would name a
        // partner past the end.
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

bool ZephraEditorChNamesInputTableView::offersStereoLink(const SelectionInfo&) const
{
    // The input tables never offer pairing.
    return false;
}

int32_t ZephraEditorChNamesInputTableView::prepareStereoLinkActions(const QModelIndex&, bool)
{
    // The input tables never offer pairing.
    action(ChNames::kLinkPreviousAction)->setVisible(false);
    action(ChNames::kLinkNextAction)->setVisible(false);
    return 0;
}

} // namespace ZEPHRA

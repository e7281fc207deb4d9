/*
 * Builds the output rows in a fixed order, mixes, matrices, stereo, effect buses and monitors, and
 * observes the label groups of the first four. The output table derives the rows of its link marks
 * from the same order and counts.
 */
#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"

#include "editor/ChNames/PeelKey.h"

namespace ZEPHRA {

ZephraEditorChNamesOutputModel::ZephraEditorChNamesOutputModel(QObject* parent)
    : ZephraEditorChNamesModel({ kPeelMix, kPeelMatrix, kPeelStereo, kPeelFxBus }, parent)
{
    registerObserver();
    buildRows();
}

int32_t ZephraEditorChNamesOutputModel::buildRows()
{
    const struct {
        int32_t group;
        int32_t kind;
        int32_t count;
    } labelled[] = {
        { kPeelMix, ZephraChInfo::kMix, ZephraChInfo::getMixChCount() },
        { kPeelMatrix, ZephraChInfo::kMatrix, ZephraChInfo::getMatrixChCount() },
        { kPeelStereo, ZephraChInfo::kStereo, ZephraChInfo::getStereoChCount(false) },
        { kPeelFxBus, ZephraChInfo::kFxBus, ZephraChInfo::getFxBusChCount() },
    };
    for (const auto& range : labelled) {
        // The index starts again at 0 for each range, serving both as the position in the label
        // group and as the channel's number.
        for (int32_t i = 0; i < range.count; ++i)
            appendLabelledRow(range.group, i, ZephraChInfo(range.kind, i));
    }
    for (int32_t i = 0; i < ZephraChInfo::getMonitorChCount(false); ++i)
        appendUnlabelledRow(ZephraChInfo(ZephraChInfo::kMonitor, i));
    return 0;
}

} // namespace ZEPHRA

/*
 * Fills the model with one labelled row per channel: first the inputs, then the stereo-input
 * sides, then the effect-return sides. ZephraEditorChNamesInputTableView works out its first rows
 * from this order, so the two must change together.
 */
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"

#include "editor/ChNames/PeelKey.h"

namespace ZEPHRA {

ZephraEditorChNamesInputModel::ZephraEditorChNamesInputModel(QObject* parent)
    : ZephraEditorChNamesModel({ kPeelInputChannel, kPeelStInChannel, kPeelFxRtnChannel }, parent)
{
    registerObserver();
    // In a constructor this virtual call reaches this class's version, not one from a derived
    // class.
    buildRows();
}

int32_t ZephraEditorChNamesInputModel::buildRows()
{
    // Both input ranges share the model's channel index; the second range numbers from 0.
    const int32_t firstRange = ZephraChInfo::getInputChCount();
    for (int32_t i = 0; i < ZephraChInfo::getTotalInputChCount(); ++i) {
        // With a first range of 32, for example, index 33 becomes channel 1 of the second range
        // but keeps 33 as its parameter index.
        const ZephraChInfo channel = i < firstRange ? ZephraChInfo(ZephraChInfo::kInput, i)
                                                    : ZephraChInfo(ZephraChInfo::kInput2, i - firstRange);
        appendLabelledRow(kPeelInputChannel, i, channel);
    }
    for (int32_t i = 0; i < ZephraChInfo::getStInChCount(false); ++i)
        appendLabelledRow(kPeelStInChannel, i, ZephraChInfo(ZephraChInfo::kStereoInput, i));
    for (int32_t i = 0; i < ZephraChInfo::getFxRtnChCount(false); ++i)
        appendLabelledRow(kPeelFxRtnChannel, i, ZephraChInfo(ZephraChInfo::kFxReturn, i));
    return 0;
}

} // namespace ZEPHRA

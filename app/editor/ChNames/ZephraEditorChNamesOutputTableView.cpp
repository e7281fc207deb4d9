/*
 * Adds stereo pairing to the table of output channels: link marks between neighbouring rows and
 * menu actions for the pair a channel belongs to. The constructor places the marks by counting
 * rows group after group, in the order in which the output model appends them, so the two have to
 * change together. For the menu, prepareStereoLinkActions finds the channel's partner and leaves
 * visible the one action that fits its side of the pair.
 */
#include "editor/ChNames/ZephraEditorChNamesOutputTableView.h"

#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"

#include <QAction>

namespace ZEPHRA {

ZephraEditorChNamesOutputTableView::ZephraEditorChNamesOutputTableView(
    ZephraEditorChNamesOutputModel* model, QWidget* page)
    : ZephraEditorChNamesTableView(model, page)
{
    buildParts();
    const int32_t mixes = ZephraChInfo::getMixChCount();
    const int32_t matrices = ZephraChInfo::getMatrixChCount();
    const int32_t stereo = ZephraChInfo::getStereoChCount(false);
    const int32_t fxBuses = ZephraChInfo::getFxBusChCount();
    // Each group starts where the ones before it end: with 16 mixes and 8 matrices, the stereo
    // rows begin at row 24.
    const struct {
        int32_t kind;
        int32_t count;
        int32_t firstRow;
        int32_t state;
    } pairs[] = {
        { ZephraChInfo::kMix, mixes, 0, ZephraEditorChNamesStLinkIcon::kNotLinked },
        { ZephraChInfo::kMatrix, matrices, mixes, ZephraEditorChNamesStLinkIcon::kNotLinked },
        { ZephraChInfo::kStereo, stereo, mixes + matrices, ZephraEditorChNamesStLinkIcon::kAlwaysStereo },
        { ZephraChInfo::kFxBus, fxBuses, mixes + matrices + stereo, ZephraEditorChNamesStLinkIcon::kNotLinked },
        { ZephraChInfo::kMonitor, ZephraChInfo::getMonitorChCount(false), mixes + matrices + stereo + fxBuses,
            ZephraEditorChNamesStLinkIcon::kAlwaysStereo },
    };
    // One mark over each pair's boundary; an odd last channel has no partner.
    for (const auto& pair : pairs) {
        // A count of 5 gives marks for channels 0 and 1 and for 2 and 3; at i = 4 the test 5 < 5
        // ends the loop.
        for (int32_t i = 0; i + 1 < pair.count; i += 2)
            addStLinkIcon(
                ZephraChInfo(pair.kind, i), ZephraChInfo(pair.kind, i + 1), pair.state, pair.firstRow + i);
    }
    updateStLinkIcon();
}

QString ZephraEditorChNamesOutputTableView::mimeFormat() const
{
    return QStringLiteral("CH_OUTPUT_ID");
}

bool ZephraEditorChNamesOutputTableView::offersStereoLink(const SelectionInfo& info) const
{
    // Pairing is offered for whole rows only.
    return info.kind == kWholeRows;
}

// Hiding needs no index, so that case comes before the validity check. Mixes and matrices end with
// exactly one of the two actions visible, other kinds with neither.
int32_t ZephraEditorChNamesOutputTableView::prepareStereoLinkActions(const QModelIndex& index, bool show)
{
    QAction* previous = action(ChNames::kLinkPreviousAction);
    QAction* next = action(ChNames::kLinkNextAction);
    if (!show) {
        previous->setVisible(false);
        next->setVisible(false);
        return 0;
    }
    if (!index.isValid())
        return kFailed;
    const ZephraChInfo channel = channelOfIndex(index);
    const int32_t n = channel.getNumber();
    const QString name = QString::fromLatin1(ZephraChInfo::getKindName(channel.getKind(), false));
    if (channel.getKind() != ZephraChInfo::kMix && channel.getKind() != ZephraChInfo::kMatrix) {
        previous->setVisible(false);
        next->setVisible(false);
        previous->setText(QStringLiteral("Stereo link ") + name);
        next->setText(QStringLiteral("Stereo link ") + name);
        return 0;
    }
    ZephraChInfo partner;
    linkControl().getPartner(channel, partner);
    // The lower number of a pair looks forward to its partner, the higher one back.
    const bool first = n < partner.getNumber();
    previous->setVisible(!first);
    previous->setEnabled(!first);
    next->setVisible(first);
    next->setEnabled(first);
    const auto text = [&name](int32_t a, int32_t b) {
        return QStringLiteral("Stereo link %1%2 and %1%3").arg(name).arg(a).arg(b);
    };
    // The texts count channels from 1. For number 4 the next action names 5 and 6; for its
    // partner, number 5, the previous action names 5 and 6 as well, so both sides describe the
    // same pair.
    previous->setText(text(n, n + 1));
    next->setText(text(n + 1, n + 2));
    updateLinkActionChecks(channel);
    return 0;
}

} // namespace ZEPHRA

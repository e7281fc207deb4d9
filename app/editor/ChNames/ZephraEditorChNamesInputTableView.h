#pragma once

#include "editor/ChNames/ZephraEditorChNamesTableView.h"

namespace ZEPHRA {

class ZephraEditorChNamesInputModel;

// A table of the Input tab: records under "CH_INPUT_ID"; its menu never offers the stereo-link
// actions; link marks over the stereo-input and FX-return pairs.
class ZephraEditorChNamesInputTableView : public ZephraEditorChNamesTableView {
    Q_OBJECT
public:
    ZephraEditorChNamesInputTableView(ZephraEditorChNamesInputModel* model, QWidget* page);

    QString mimeFormat() const override;

protected:
    int32_t prepareStereoLinkActions(const QModelIndex& index, bool show) override;
    bool offersStereoLink(const SelectionInfo& info) const override;
};

} // namespace ZEPHRA

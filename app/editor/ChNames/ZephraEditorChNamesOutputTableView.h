#pragma once

#include "editor/ChNames/ZephraEditorChNamesTableView.h"

namespace ZEPHRA {

class ZephraEditorChNamesOutputModel;

// A table of the Output tab: records under "CH_OUTPUT_ID"; for a whole mix or matrix row its
// menu offers pairing with the neighbour; link marks over every pair.
class ZephraEditorChNamesOutputTableView : public ZephraEditorChNamesTableView {
    Q_OBJECT
public:
    ZephraEditorChNamesOutputTableView(ZephraEditorChNamesOutputModel* model, QWidget* page);

    QString mimeFormat() const override;

protected:
    int32_t prepareStereoLinkActions(const QModelIndex& index, bool show) override;
    bool offersStereoLink(const SelectionInfo& info) const override;
};

} // namespace ZEPHRA

#pragma once

#include "editor/ChNames/ZephraEditorChNamesModel.h"

namespace ZEPHRA {

// The Output tab: mixes, matrices, stereo-bus sides, effect buses and the monitor sides, which
// have no label parameters.
class ZephraEditorChNamesOutputModel : public ZephraEditorChNamesModel {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesOutputModel(QObject* parent = nullptr);

    int32_t buildRows() override;
};

} // namespace ZEPHRA

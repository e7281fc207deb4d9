#pragma once

#include "editor/ChNames/ZephraEditorChNamesModel.h"

namespace ZEPHRA {

// The Input tab: input channels, stereo-input sides and effect-return sides of the mixer type
// current when the model is made.
class ZephraEditorChNamesInputModel : public ZephraEditorChNamesModel {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesInputModel(QObject* parent = nullptr);

    int32_t buildRows() override;
};

} // namespace ZEPHRA

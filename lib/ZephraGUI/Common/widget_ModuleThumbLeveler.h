#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

namespace ZEPHRA {

// The module thumbnail of a channel's leveler: a plain tile whose picture is its owner's
// background. GUI thread only.
class Widget_ModuleThumbLeveler : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    explicit Widget_ModuleThumbLeveler(QWidget* parent);
};

} // namespace ZEPHRA

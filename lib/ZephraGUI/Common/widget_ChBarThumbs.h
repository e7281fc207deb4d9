#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <cstdint>

class QWidget;

namespace ZEPHRA {

namespace ChBarThumbs {

    constexpr int kWidth = 97;

    // The thumbnail of a module type under `parent` for the channel, at its module's height; null
    // when the channel has no such module (the automixer of a channel without one).
    Widget_AbstractModuleThumb* create(QWidget* parent, int32_t type, const ZephraChInfo& channel);

} // namespace ChBarThumbs

} // namespace ZEPHRA

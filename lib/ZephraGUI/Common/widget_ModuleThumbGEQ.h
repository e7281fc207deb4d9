#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QPoint>

#include <cstdint>

namespace ZEPHRA {

// The module thumbnail of a channel's graphic EQ: one marker per band at the band's gain, lit
// while the graphic EQ is on. Painted directly, without a cached picture. GUI thread only.
class Widget_ModuleThumbGEQ : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    static constexpr int32_t kBands = 31;

    Widget_ModuleThumbGEQ(QWidget* parent, int32_t moduleIndex);

    // Where band b's marker goes for gain g on a scale from `minimum` (< 0) to `maximum` (> 0).
    static QPoint markerPosition(int32_t band, int32_t gain, int32_t minimum, int32_t maximum);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    // The background, then the markers; 0x80000000 when the first band has no usable scale.
    int32_t paintContent(QPainter& painter) override;
};

} // namespace ZEPHRA

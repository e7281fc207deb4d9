#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <cstdint>

class QWidget;

namespace ZEPHRA {

class Widget_ChNamePlate;

// The channel bar's tile of the channel name plate: a size-2 plate inside a thumbnail named
// "ChNamePlate", whose focus is the plate's.
class Widget_ChBarPlateThumb : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    explicit Widget_ChBarPlateThumb(QWidget* parent);

    // The plate shows the thumbnail's channel.
    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    bool hasThumbFocus() override;
    int32_t takeFocus() override;
    Widget_ChNamePlate* plate() const { return m_plate; }

private:
    Widget_ChNamePlate* m_plate;
};

namespace ChBarThumbs {

    constexpr int kWidth = 97;

    // The thumbnail of a module type under `parent` for the channel, at its module's height; null
    // when the channel has no such module (the automixer of a channel without one).
    Widget_AbstractModuleThumb* create(QWidget* parent, int32_t type, const ZephraChInfo& channel);

} // namespace ChBarThumbs

} // namespace ZEPHRA

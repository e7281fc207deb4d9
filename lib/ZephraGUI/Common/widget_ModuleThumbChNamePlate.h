#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QPointer>

#include <cstdint>

namespace ZEPHRA {

class Widget_ChNamePlate;

// The channel bar's head: the channel's name plate with its pan control, showing the channel's
// fader ON state; a press opens the CH VIEW, or for the monitor the tool bar's monitor page.
// Focus and repaints are the plate's. GUI thread only.
class Widget_ModuleThumbChNamePlate : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    explicit Widget_ModuleThumbChNamePlate(QWidget* parent);

    // 0x80000000 without a plate (the channel is stored all the same).
    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t invalidate() override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    int32_t takeFocus() override;
    bool hasThumbFocus() override;
    int32_t dropFocus() override;
    int32_t openModule() override;

    Widget_ChNamePlate* plate() const { return m_plate.data(); }

private:
    QPointer<Widget_ChNamePlate> m_plate;
};

} // namespace ZEPHRA

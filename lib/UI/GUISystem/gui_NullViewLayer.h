#pragma once

#include "UI/GUISystem/gui_ViewLayer.h"

namespace UIWidgets {

// What every layer lookup that finds nothing returns: no name, no rectangle, no view; every
// operation answers 0 and changes nothing.
class NullViewLayer : public ViewLayer {
public:
    static NullViewLayer& instance();

    int32_t initialise(const QString& name, const QString& baseLayerName, int32_t x, int32_t y, int32_t width,
        int32_t height) override;
    bool isNull() const override;
    int32_t setCurrentView(const QString& viewName) override;
    int32_t clearCurrentView() override;
    int32_t centeredRect(QRect& out, const QSize& size) const override;

private:
    NullViewLayer() = default;
};

} // namespace UIWidgets

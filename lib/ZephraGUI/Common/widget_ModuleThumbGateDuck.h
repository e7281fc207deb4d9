#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <cstdint>

namespace ZEPHRA {

class Widget_ModuleThumbDucker;
class Widget_ModuleThumbGate;

// The gate module's tile: a gate and a ducker thumbnail, of which the one matching the module's
// type is shown and holds the focus. GUI thread only.
class Widget_ModuleThumbGateDuck : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    Widget_ModuleThumbGateDuck(QWidget* parent, int32_t style);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    int32_t setBlinking(bool blinking) override;
    int32_t setThumbStyle(int32_t style) override;
    bool acceptsFocus() override { return true; }
    bool hasThumbFocus() override;
    int32_t updateOverlay() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    Widget_ModuleThumbGate* gate() const { return m_gate; }
    Widget_ModuleThumbDucker* ducker() const { return m_ducker; }

public slots:
    // The children's background: the channel bar's, lined up, with its selected frame.
    void onPaintBackground(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t chooseChild();
    Widget_AbstractModuleThumb* shownChild() const;
    void dressChild(Widget_AbstractModuleThumb& child, int32_t style);

    Widget_ModuleThumbGate* m_gate;
    Widget_ModuleThumbDucker* m_ducker;
};

} // namespace ZEPHRA

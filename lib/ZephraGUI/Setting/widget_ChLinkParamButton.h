#pragma once

#include "ZephraGUI/Setting/widget_ChLinkParamButtonBase.h"

namespace ZEPHRA {

// Switches one followed channel parameter ("HA" .. "DELAY") of the current link group; index 17
// and above is a blank cell. GUI thread only.
class Widget_ChLinkParamButton : public Widget_ChLinkParamButtonBase {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 60;
    static constexpr int32_t kHeight = 39;

    // Face positions 0 top-left, 1 top-right, 2 inner, 3 bottom-left, 4 bottom-right.
    Widget_ChLinkParamButton(int32_t position, int32_t parameterIndex, QWidget* parent, int32_t group = 0);

    int32_t parameterIndex() const { return m_index; }

protected:
    QString flagKey() const override;
    QString flagAddress() const override;
    bool toggledFlag() const override;
    void paintLabel(QPainter& painter) override;

private:
    int32_t m_index;
};

} // namespace ZEPHRA

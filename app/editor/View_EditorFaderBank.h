#pragma once

#include "ZephraGUI/ZephraView.h"

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The editor's bank keys left of the strip row: INPUT, OUTPUT and CUSTOM write the selected
// fader bank; the strip views follow the change. INPUT is lit for every input bank and CUSTOM
// for both custom banks; a click on a lit key goes back to the first bank of its group.
class View_EditorFaderBank : public ZephraView {
    Q_OBJECT
public:
    View_EditorFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;

public slots:
    void releasedInputButton(UIWidgets::PAButton* button);
    void releasedCustomButton(UIWidgets::PAButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ZEPHRA

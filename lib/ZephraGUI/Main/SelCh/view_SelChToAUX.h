#pragma once

#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendPage.h"

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The strip of one destination bus on the "SEND TO" page.
class toauxNativePABase : public UIWidgets::PABase {
    Q_OBJECT
public:
    using UIWidgets::PABase::PABase;
};

// "SEND TO": the selected channel's sends towards every mix and matrix; for a stereo input or an
// effect return, "L" and "R" select the sides of the pair. GUI thread only.
class View_SelChToAUX : public View_SelChSendPage {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 12;

    View_SelChToAUX(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChToAUX() override;

    // Whether a send of a selected channel of `selectedKind` to a bus of `destinationKind` shows.
    static bool isVisibleDestination(int32_t selectedKind, int32_t destinationKind);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;

public slots:
    void paintBaseCh(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseButtonSelLR(UIWidgets::PAButton* pButton);

protected:
    ZephraChInfo defaultFocusChannel() const override;

private:
    // Adds one group of strips from `x`; the position after the group.
    int32_t addGroup(int32_t kind, int32_t x);
    // The row, then each strip's controls by its bus type and link state.
    int32_t relayoutPage();
    bool isFixedMix(const ZephraChInfo& mix) const;
    int32_t updateSideKeys();

    UIWidgets::PAButton* m_left = nullptr;
    UIWidgets::PAButton* m_right = nullptr;
};

} // namespace ZEPHRA

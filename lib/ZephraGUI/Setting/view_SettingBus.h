#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <cstdint>

namespace UIWidgets {
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

// "View_SettingBus", the BUS SETUP screen: per mix pair and the matrix pair, Stereo / Mono x2
// and the pan link through the link control, and the send point / bus type as parameters. The
// buttons only mirror the model; a lit choice refuses a second press. GUI thread only.
class View_SettingBus : public View_AbstractSetting {
    Q_OBJECT
public:
    // Send-point states.
    static constexpr int32_t kPreEQ = 0;
    static constexpr int32_t kPreFader = 1;
    static constexpr int32_t kFixed = 2;
    static constexpr int32_t kNoSendPoint = 4;

    View_SettingBus(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // The send-point state of row `row` (buses 2 row, 2 row + 1) of a mix (9) or matrix (14).
    int32_t sendPointState(int32_t kind, int32_t row) const;

public slots:
    void releasedButtonStLink(UIWidgets::PAButton* button);
    void releasedButtonPanLink(UIWidgets::PAButton* button);
    void releasedButtonSendPointBusType(UIWidgets::PAButton* button);
    void confirmStateChange(UIWidgets::PAButton* button, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void connectButtons();
    void onPanLinkChanged(int32_t kind, ModelFramework::IModelData* modelData);
    void onRelationChanged(int32_t kind, ModelFramework::IModelData* modelData);
    void onSendPointChanged(int32_t kind, ModelFramework::IModelData* modelData);
    void refreshPanLinkButtons(int32_t kind);
    void refreshPairingRows();
    void refreshSendPointButtons();
    void refreshSendPointRow(int32_t kind, int32_t row);
    UIWidgets::PAButton* buttonOfTag(int32_t tag) const;

    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
};

} // namespace ZEPHRA

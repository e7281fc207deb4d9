#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

namespace ZEPHRA {

// "View_ConfirmGEQLinkOn": asks before the graphic EQs of a mix pair or of the stereo bus are
// linked and turns the link on. It follows its own channel ("#SEL_CH" names it) rather than the
// selected one: a change of that channel's pairing or link takes the question away.
class View_ConfirmGEQLinkOn : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    View_ConfirmGEQLinkOn(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // 0x80000000 without a valid "_ChInfoData" or for a channel that is neither a mix nor the
    // stereo bus.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;

    const ZephraChInfo& channel() const { return m_channel; }

private:
    // "L  ->  R", "MIX1  <-  MIX2" and so on; empty for another kind.
    QString direction();

    ZephraChInfo m_channel;
    int m_builtMessageWidth = 0;
};

} // namespace ZEPHRA

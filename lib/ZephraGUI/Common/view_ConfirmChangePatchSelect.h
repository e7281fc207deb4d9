#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QStringList>

#include <cstdint>

namespace ZEPHRA {

// "View_ConfirmChangePatchSelect": asks before one patch or input-select parameter, a list of
// them, or the input or output patching returns to its defaults ("_ConfirmMode"), and writes on
// OK. Without both "_ConfirmMode" and "_MMSAddress" it does not open.
class View_ConfirmChangePatchSelect : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    enum ConfirmType : int32_t {
        kNone = 0,
        kChangeOutputPatch = 1,
        kChangeInputSelect = 2,
        kChangeAddr = 3,
        kChangeAddrList = 4,
        kDefaultInputPatch = 5,
        kDefaultOutputPatch = 6,
    };

    View_ConfirmChangePatchSelect(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    int32_t confirmType() const { return m_type; }

private:
    void writeAddresses();
    void resetInputPatching();
    void resetOutputPatching();

    int32_t m_type = kNone;
    QStringList m_addresses;
    uint32_t m_value = 0;
    // Set for the default modes opened with "_ChInfo", whatever channel it names.
    bool m_hasChannel = false;
    ZephraChInfo m_channel;
};

} // namespace ZEPHRA

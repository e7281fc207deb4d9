#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmReturnDefaultChSetting": asks before a module of a channel (or the whole channel)
// returns to its defaults, resets it through the copy buffer on OK and refreshes the view that
// asked.
class View_ConfirmReturnDefaultChSetting : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    View_ConfirmReturnDefaultChSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // 8 without a view to refresh, a valid channel or a known "_CopyType": the dialog then only
    // shows "_Message" with Close, and closing resets nothing.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    int32_t copyKind() const { return m_copyKind; }
    QString moduleName() const { return m_moduleName; }

private:
    // The name shown and the copy kind reset for a "_CopyType"; false for a type not asked about.
    bool lookUpCopyType(uint32_t copyType);

    ZephraChInfo m_channel;
    int32_t m_copyKind = 0;
    QString m_moduleName;
    QString m_viewName;
    bool m_ready = false;
};

} // namespace ZEPHRA

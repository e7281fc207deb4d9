#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// "View_ConfirmResetAllPortTrim": asks before the trims of every input port, or the trims and
// phases of every output port, go back to their defaults. Lives in "LayerDiagUpper".
class View_ConfirmResetAllPortTrim : public View_AbstractConfirmation {
    Q_OBJECT
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kInput = 1;
    static constexpr int32_t kOutput = 2;

    View_ConfirmResetAllPortTrim(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeCancel() override;
    int32_t executeOk() override;

    int32_t portType() const { return m_type; }

private:
    // Ports 0 up to the count, until one does not bind.
    void resetPorts(const char* pattern);

    int32_t m_type = kNone;
    uint32_t m_count = 0;
};

} // namespace ZEPHRA

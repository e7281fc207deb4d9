#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

namespace ZEPHRA {

// "View_ConfirmCustomFaderBank": asks before faders of a custom bank become rollout strips, or a
// bank and its master strip are cleared or set back to their defaults, and does it on OK.
class View_ConfirmCustomFaderBank : public View_AbstractConfirmation {
    Q_OBJECT
public:
    static constexpr uint32_t kRollout = 1;
    static constexpr uint32_t kClear = 2;
    static constexpr uint32_t kDefault = 3;

    View_ConfirmCustomFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // 0x80000000 for a missing or non-numeric mode, bank or fader range.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

private:
    // Custom banks 1 and 2 only; any other bank writes nothing and posts "WMID_OPERATION_FAILED",
    // as does a write that fails for another reason than the user level.
    void assignRollout();
    // Clear (the empty strip) or default (each strip's own) of the bank's strips and master strip;
    // a bank without a master strip ends there with "WMID_OPERATION_FAILED".
    void resetBank(bool toDefault);

    uint32_t m_mode = 0;
    uint32_t m_firstFader = 0;
    uint32_t m_lastFader = 0;
    uint32_t m_bank = 0;
    uint32_t m_stripCount = 0;
};

} // namespace ZEPHRA

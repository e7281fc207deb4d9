#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmLibrary": asks before a library preset is overwritten, recalled into a channel or
// deleted and does it on OK; also tells that a full library refused a store or a paste. It goes
// away by itself when the selected channel or the page below changes.
class View_ConfirmLibrary : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kStore = 0;
    static constexpr int32_t kRefusedStore = 1;
    static constexpr int32_t kRefusedPaste = 2;
    static constexpr int32_t kRecall = 3;
    static constexpr int32_t kDelete = 4;

    View_ConfirmLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;
    // Recalls the preset and reports what went where (not for the Dante patch library).
    int32_t recallItem();
    // Posts "WMID_RECALLED_LIBRARY" with the title cut to the report's width.
    static int32_t reportRecalled(const QString& destination, const QString& title, const QString& target);

    int32_t mode() const { return m_mode; }

private:
    int32_t m_mode = kStore;
    int32_t m_bank = 0;
    int32_t m_chType = 0;
    uint32_t m_channel = 0;
    int32_t m_category = 0;
    int32_t m_rating = 0;
    MMSFUNC::ListItemHandle m_item;
    QString m_title;
    QString m_comment;
    int32_t m_libType = 0;
    uint32_t m_chFilter = 0;
    QString m_destination;
    QString m_targetChannel;
};

} // namespace ZEPHRA

#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmScene": asks before a scene memory is stored, recalled or deleted, and does it on
// OK. A change of stereo pairing while a store is asked abandons the store and its title page.
class View_ConfirmScene : public View_AbstractConfirmation {
    Q_OBJECT
public:
    static constexpr int32_t kStore = 0;
    static constexpr int32_t kRecall = 1;
    static constexpr int32_t kDelete = 2;

    View_ConfirmScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t executeOk() override;

    // The number text into "/ConsoleSetup/Scene:0/SelectedScene:0"; the write's result.
    int32_t writeSelectedScene();

    int32_t mode() const { return m_mode; }
    int32_t bank() const { return m_bank; }

private:
    int32_t m_mode = kStore;
    int32_t m_bank = 0;
    QString m_number;
    QString m_title;
    QString m_comment;
    MMSFUNC::ListItemHandle m_item;
};

} // namespace ZEPHRA

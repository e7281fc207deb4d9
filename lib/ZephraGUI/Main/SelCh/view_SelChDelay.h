#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <array>
#include <cstdint>

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

class Widget_FocusableLabel;

// The delay page of the selected channel: its delay time in five units with a slider, for the
// channel or for both sides of its stereo pair, the entry page for one unit, the pair's delay
// link and Copy, Paste and Default. Module 18. GUI thread only.
class View_SelChDelay : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 18;
    static constexpr int32_t kCopyKind = 17;
    enum Slot : uint32_t {
        SlotCurrentUser = 4,
        SlotRelation = 5,
        SlotDelayLink = 6,
        SlotWordClockSource = 7,
        SlotFrameRate = 8,
    };
    enum MenuPlace : int { MenuCopy = 0, MenuPaste = 1, MenuDefault = 4 };

    View_SelChDelay(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChDelay() override;

    int32_t title(QString& text) const override;
    bool hasContextMenu() const override;
    int32_t eventRefresh() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // Column 0 ("ChL") or 1 ("ChR"); null outside.
    UIWidgets::PAWidget* column(int32_t index) const;
    UIWidgets::PAButton* stereoLinkButton() const { return m_stereoLink; }
    // The channel column `index` shows: the selected channel, or for a pair its lower (0) or
    // higher (1) side.
    ZephraChInfo columnChannel(int32_t index);

public slots:
    void releasedDelayTime(Widget_FocusableLabel* label);
    void releaseButtonStereoLink(UIWidgets::PAButton* button);
    void menuCopy();
    void menuPaste();
    void menuDefault();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildTimeLabels();
    int32_t layoutColumns();
    int32_t bindColumns();
    int32_t updateLinkButton();
    int32_t updateMenuItems();
    void relayout();

    std::array<UIWidgets::PAWidget*, 2> m_columns {};
    UIWidgets::PAButton* m_stereoLink = nullptr;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
};

} // namespace ZEPHRA

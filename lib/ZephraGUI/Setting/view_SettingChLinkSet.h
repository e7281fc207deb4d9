#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <cstdint>
#include <vector>

namespace UIWidgets {
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChLinkSetButton;
class ZephraChInfo;

// "View_SettingChLinkSet", the CH LINK SET screen: one selectable button per input channel,
// stereo-input pair and effect-return pair; "Link" puts the selection into one group, "Unlink"
// takes it out. A group never keeps a single member. Every opening starts without a selection.
// GUI thread only.
class View_SettingChLinkSet : public View_AbstractSetting {
    Q_OBJECT
public:
    View_SettingChLinkSet(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;

    const std::vector<Widget_ChLinkSetButton*>& channelButtons() const { return m_buttons; }
    int32_t selectedCount() const;

public slots:
    void onChLinkSetButtonClicked(UIWidgets::PAButton* button);
    void onButtonSelectedChanged(ZEPHRA::Widget_ChLinkSetButton* button, bool selected);
    void onLinkClicked(UIWidgets::PAButton* button);
    void onUnlinkClicked(UIWidgets::PAButton* button);
    void onSelectAllClicked(UIWidgets::PAButton* button);
    void onUnselectAllClicked(UIWidgets::PAButton* button);

private:
    int32_t buildChannelButtons();
    int32_t addChannelButton(int32_t facePosition, const QPoint& position, const ZephraChInfo& channel);
    void dissolveSingleMemberGroups();
    void setAllSelected(bool selected);
    void updateButtons();
    // The group "Link" joins: the first grouped selection's, else the lowest free one; 0 for none.
    int32_t linkTarget() const;
    void enableButton(const char* name, bool enabled);

    std::vector<Widget_ChLinkSetButton*> m_buttons;
};

} // namespace ZEPHRA

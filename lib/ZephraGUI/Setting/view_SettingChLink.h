#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <cstdint>
#include <vector>

class QMouseEvent;

namespace ZEPHRA {

class Widget_ChLinkIndicator;
class Widget_ChLinkParamButton;
class Widget_ChLinkSendButton;
class ZephraChInfo;

// "View_SettingChLink", the CH LINK screen: the link groups of every input channel, stereo-input
// and effect-return pair, the selected channel framed, and for its group the parameters and send
// targets the members follow, each switchable. "Input Ch Button" opens CH LINK SET. Slot 0 is
// the selected channel, slot 1 its group. GUI thread only.
class View_SettingChLink : public View_AbstractSetting {
    Q_OBJECT
public:
    View_SettingChLink(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;
    bool hasContextMenu() const override;

    int32_t currentGroup() const { return m_group; }
    const std::vector<Widget_ChLinkIndicator*>& indicators() const { return m_indicators; }
    const std::vector<Widget_ChLinkParamButton*>& parameterButtons() const { return m_parameterButtons; }
    const std::vector<Widget_ChLinkSendButton*>& sendButtons() const { return m_sendButtons; }

public slots:
    void onInputChButtonMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& isConsumed);
    void onMenuSelAll();
    void onMenuClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildIndicators(QWidget* channelMap);
    void addIndicator(QWidget* channelMap, int32_t x, const ZephraChInfo& channel);
    void buildParameterButtons();
    void buildSendButtons();
    void updateSelection();
    bool updateSelectedGroup();
    void applyGroupToButtons();
    void updateMenuItems();
    void setAllLinkFlags(bool on);
    void setSelKeyMode(uint32_t mode);
    void buildGroupBox();
    void paintGroupBox();

    std::vector<Widget_ChLinkIndicator*> m_indicators;
    std::vector<Widget_ChLinkParamButton*> m_parameterButtons;
    std::vector<Widget_ChLinkSendButton*> m_sendButtons;
    // Above the static backgrounds, which would hide what the view itself paints there.
    QWidget* m_groupBox = nullptr;
    int32_t m_group = 0;
};

} // namespace ZEPHRA

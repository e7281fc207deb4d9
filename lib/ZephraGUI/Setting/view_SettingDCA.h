#pragma once

#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QString>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

// "View_SettingDCA": one DCA chosen in the bar at the bottom, then one switch per input channel
// and effect-return pair saying whether the channel belongs to it. The channel buttons bind
// through "#SEL_DCA", so choosing another DCA rebinds them all. GUI thread only.
class View_SettingDCA : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kChannelTagBase = 100;
    static constexpr int32_t kDCATagBase = 200;
    static constexpr int32_t kDCACount = 8;
    static constexpr uint32_t kSelectedDCASlot = 1;

    View_SettingDCA(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool hasContextMenu() const override;

    // The channel of a channel button's tag; the invalid identity outside the grid.
    static ZephraChInfo channelOfTag(int32_t tag);
    // The channel's assignment switch with "#SEL_DCA"; empty for no channel.
    static QString assignPath(const ZephraChInfo& channel);

    // The selected DCA, -1 for none.
    int32_t selectedDCA() const;
    UIWidgets::PAScrollArea& channelArea() { return m_channelArea; }
    UIWidgets::PAScrollArea& dcaArea() { return m_dcaArea; }

public slots:
    void paintAllBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void pressButtonChannel(UIWidgets::PAButton* pButton);
    void menuClearDCA();

private:
    int32_t buildButtons();
    UIWidgets::PAButton* addButton(QWidget* parent, int32_t tag, const QString& text, const QRect& place,
        const QString& parameter, const KVariant& offValue, const KVariant& onValue);
    QString clearText() const;

    UIWidgets::PABase* m_channels = nullptr;
    UIWidgets::PABase* m_dcaBar = nullptr;
    UIWidgets::PAScrollArea m_channelArea;
    UIWidgets::PAScrollArea m_dcaArea;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraGUI/Setting/view_AbstractSettingChPatch.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace UIWidgets {
class PALabel;
}

namespace ZEPHRA {

class Widget_PortPlate;
class Widget_SettingPatchScrollAreaPortPlate;

// "View_SettingPatchOutput", the OUTPUT CH PATCH screen: one output channel (MIX, STEREO or
// MATRIX) and the output ports it feeds. The side plates show the first three ports patched from
// the channel in the port list's order ("..." when there are more); the port grid below patches
// the channel to a port, confirmed as the console's preference asks. GUI thread only.
class View_SettingPatchOutput : public View_AbstractSettingChPatch {
    Q_OBJECT
public:
    static constexpr int32_t kSidePlates = 3;
    static constexpr int32_t kFirstSideTag = 5;

    View_SettingPatchOutput(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t title(QString& text) const override;

    const std::vector<ZephraPortInfo>& ports() const { return m_ports; }
    uint32_t patchValue() const { return m_patchValue; }
    Widget_PortPlate* sidePlate(int32_t index) const;
    UIWidgets::PALabel* moreLabel() const { return m_more; }
    Widget_SettingPatchScrollAreaPortPlate* portGrid() const { return m_portGrid; }
    // The patch parameters of the listed ports now fed by the channel.
    QStringList patchedSourceAddresses();

public slots:
    void menuClearAll();
    void menuDefault();
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData& model, bool& isConsumed);
    void confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed);

protected:
    bool isOwnSide(const ZephraChInfo& channel) const override;
    bool isStepTarget(const ZephraChInfo& channel) const override;
    ZephraChInfo firstChannel() const override;
    void openOtherSide(const ZephraChInfo& channel) override;
    void showChannel() override;
    void updateMenu() override;

private:
    void updateSidePlates();
    void showOnSidePlate(int32_t index, const ZephraPortInfo& port);
    void clearSidePlate(int32_t index);
    // The current source of the port's patch; false when it cannot be read.
    bool readPortSource(const ZephraPortInfo& port, uint32_t& source);
    static QString patchAddress(const ZephraPortInfo& port);

    std::array<QString, kSidePlates> m_sideAddresses;
    std::array<Widget_PortPlate*, kSidePlates> m_sidePlates {};
    UIWidgets::PALabel* m_more = nullptr;
    Widget_SettingPatchScrollAreaPortPlate* m_portGrid = nullptr;
    std::vector<ZephraPortInfo> m_ports;
    uint32_t m_patchValue = 0;
    SettingPatchPlateList m_gridList {};
};

} // namespace ZEPHRA

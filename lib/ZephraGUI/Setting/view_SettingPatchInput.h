#pragma once

#include "ZephraGUI/Setting/view_AbstractSettingChPatch.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

#include <QStringList>

#include <cstdint>

namespace ZEPHRA {

class Widget_PatchPlate;
class Widget_SettingPatchScrollAreaPatchPlate;

// "View_SettingPatchInput", the INPUT CH PATCH screen: the input patch of one input, stereo input
// or effect return channel. The side plate shows the channel's source ("#SEL_SELCT" is the
// channel's address); the source grid below changes it, confirmed as the console's preference
// asks. GUI thread only.
class View_SettingPatchInput : public View_AbstractSettingChPatch {
    Q_OBJECT
public:
    static constexpr int32_t kServiceTab = 3;

    View_SettingPatchInput(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t title(QString& text) const override;

    const QString& channelAlias() const { return m_alias; }
    Widget_PatchPlate* sidePlate() const { return m_sidePlate; }
    Widget_SettingPatchScrollAreaPatchPlate* sourceGrid() const { return m_sourceGrid; }
    // The patch of every input, stereo input and effect return channel.
    static QStringList allPatchAddresses();

public slots:
    void menuSelectInput();
    void menuSelectUSB();
    void menuSelectDante();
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
    void updateSidePlate();

    QString m_alias;
    Widget_PatchPlate* m_sidePlate = nullptr;
    Widget_SettingPatchScrollAreaPatchPlate* m_sourceGrid = nullptr;
    SettingPatchPlateList m_gridList {};
};

} // namespace ZEPHRA

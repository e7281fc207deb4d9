#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QList>
#include <QStringList>

#include <cstdint>

namespace ModelFramework {
class IModelData;
}

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;

// "View_SettingOmniOut", the OMNI OUT screen: a strip of sixteen OMNI outputs chooses the one to
// edit ("#SEL_OUTPUTPORT"), the grid of output channels above patches it; the patch holds a
// packed channel id. The selection lives in the console status. GUI thread only.
class View_SettingOmniOut : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kOmniOutputs = 16;
    static constexpr int32_t kFirstTargetTag = 100;
    static constexpr int32_t kFirstLabelTag = 116;
    static constexpr int32_t kFirstSourceTag = 133;
    static constexpr uint32_t kSelectedSlot = 1;
    static constexpr uint32_t kUserSlot = 2;
    static constexpr uint32_t kPatchSlot = 6;

    View_SettingOmniOut(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingOmniOut() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    const QList<Widget_ChNamePlate*>& sourcePlates() const { return m_sources; }
    const QList<Widget_ChNamePlate*>& targetPlates() const { return m_targets; }
    UIWidgets::PAScrollArea* targetArea() const { return m_targetArea; }
    // The packed channel feeding OMNI output n; false when its patch cannot be read.
    bool readOmniSource(int32_t output, uint32_t& id);
    int32_t selectedOmniOut() const;

public slots:
    void menuClearAll();
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData& model, bool& isConsumed);
    void confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t buildSources();
    int32_t buildTargets();
    void updateMenu();

    UIWidgets::PAScrollArea* m_sourceArea = nullptr;
    UIWidgets::PAScrollArea* m_targetArea = nullptr;
    UIWidgets::PABase* m_sourcePanel = nullptr;
    UIWidgets::PABase* m_targetPanel = nullptr;
    QList<Widget_ChNamePlate*> m_sources;
    QList<Widget_ChNamePlate*> m_targets;
    QList<Widget_ChNamePlate*> m_namePlates;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

namespace ModelFramework {
class IModelData;
}

namespace ZEPHRA {

// The grid of output-port plates: every port whose patch source equals the selected value is
// lit, and each plate meters the source patched to its port. GUI thread only.
class Widget_SettingPatchScrollAreaPortPlate : public Widget_SettingPatchScrollAreaCore {
    Q_OBJECT
public:
    Widget_SettingPatchScrollAreaPortPlate(
        QWidget* parent, const SettingPatchPlateList& list, const QString& title, const QString& message);

    // Every plate's on-value becomes `value` (unsigned); the plates re-read their sources. 0.
    int32_t setSelectedValue(int32_t value) override;
    int32_t setSelectedChannel(const QString& address) override;
    // The first lit plate.
    Widget_AbstractPlate* currentPlate() const override;

public slots:
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData& model, bool& isConsumed);

protected:
    // The list's special kind.
    bool isEmptyItem(const SettingPatchPlateList& list, const SettingPatchPlateItem& item) const override;
    Widget_AbstractPlate* buildCellPlate(ZephraWidgetFactory& factory, const SettingPatchPlateList& list,
        const SettingPatchPlateItem& item, int32_t offset) override;
};

} // namespace ZEPHRA

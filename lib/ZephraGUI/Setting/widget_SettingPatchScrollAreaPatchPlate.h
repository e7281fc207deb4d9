#pragma once

#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

namespace ModelFramework {
class IModelData;
}

namespace ZEPHRA {

class Widget_PatchPlate;

// The grid of patch-source plates: each plate's on-value is its source's packed patch value (0
// for the list's special kind), so the source patched to the bound target is lit. GUI thread
// only.
class Widget_SettingPatchScrollAreaPatchPlate : public Widget_SettingPatchScrollAreaCore {
    Q_OBJECT
public:
    Widget_SettingPatchScrollAreaPatchPlate(
        QWidget* parent, const SettingPatchPlateList& list, const QString& title, const QString& message);

    // Every plate's on-value becomes `value` (unsigned). 0.
    int32_t setSelectedValue(int32_t value) override;
    // The "#SEL_SELCT" address; the current plate is scrolled into view. 0.
    int32_t setSelectedChannel(const QString& address) override;
    // The first lit plate of a real source.
    Widget_AbstractPlate* currentPlate() const override;

public slots:
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData& model, bool& isConsumed);

protected:
    // Kind 255.
    bool isEmptyItem(const SettingPatchPlateList& list, const SettingPatchPlateItem& item) const override;
    Widget_AbstractPlate* buildCellPlate(ZephraWidgetFactory& factory, const SettingPatchPlateList& list,
        const SettingPatchPlateItem& item, int32_t offset) override;
};

} // namespace ZEPHRA

#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"

namespace MMSFUNC {
class DataSnapshot;
}

namespace ZEPHRA {

// A name plate of the fade-time grid: with a stored scene's snapshot it shows the name, colour
// and icon the scene stored instead of the live ones, and ignores live label changes. It never
// owns the snapshot; the view hands it a new one (or none) before it is shown again.
class Widget_ChNamePlateFadeTime : public Widget_ChNamePlate {
    Q_OBJECT
public:
    Widget_ChNamePlateFadeTime(QWidget* parent, const ZephraChInfo& channel, MMSFUNC::FieldCollection* fields);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    QString colorName() const override;
    QString iconName() const override;
    QString nameText() const override;
    int32_t bindChannel() override;

    // Null returns to the live labels. 0.
    int32_t setSnapshot(const MMSFUNC::DataSnapshot* snapshot);
    const MMSFUNC::DataSnapshot* snapshot() const { return m_snapshot; }

private:
    bool readsSnapshot() const;
    QString snapshotText(const MMSFUNC::MMSAddress& address) const;

    MMSFUNC::FieldCollection* m_fields;
    const MMSFUNC::DataSnapshot* m_snapshot = nullptr;
    MMSFUNC::MMSAddress m_name;
    MMSFUNC::MMSAddress m_color;
    MMSFUNC::MMSAddress m_icon;
};

} // namespace ZEPHRA

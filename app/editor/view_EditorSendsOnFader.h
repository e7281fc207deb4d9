#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/ZephraView.h"

#include <cstdint>

namespace UIWidgets {
class PAScrollArea;
class PAWidget;
}

namespace ZEPHRA {

class Widget_EditorChNamePlate;
class ZephraChInfo;

// The editor's sends-on-fader panel: one wide name plate per send bus, bound to the target bus.
// A plate makes its bus the target, the lit plate switches sends on fader off, and while an
// output-side channel is selected the selection follows the target.
class View_EditorSendsOnFader : public ZephraView {
    Q_OBJECT
public:
    static constexpr int32_t kPlatePitch = 32;

    View_EditorSendsOnFader(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // 0, or 0x80000000 for a target that is no send bus (nothing written).
    int32_t selectTargetChannel(int32_t target);

    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A wide plate in the content that writes `target`; null when it cannot be made.
    Widget_EditorChNamePlate* createTargetPlate(UIWidgets::PAWidget* content, const ZephraChInfo& channel, int32_t target);

    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_selectedCh;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QColor>

#include <array>
#include <cstdint>

namespace ZEPHRA {

class PatchInfo;
class Widget_FocusableLabel;
class Widget_InputBase_TROV;

// The input panel of the selected-channel screen (module 0): the selected channel, or both
// channels of its stereo pair (lower number on the left), as two input backgrounds with their
// head-amp gain; the patched source of each beside them; and a patch area that selects the input
// module on a first press and opens "View_SelChInput" on the second. GUI thread only.
class Widget_SelChModuleInput_TROV : public Widget_SelChModuleAbstract {
    Q_OBJECT
public:
    static constexpr int32_t kModuleId = 0;
    enum Slot : uint32_t { SlotOpenModule = 0, SlotLeftSource = 2, SlotRightSource = 3, SlotRelation = 4 };

    // How a patch name is drawn.
    struct NameLook {
        QColor colour;
        bool struckOut;
    };
    // Dante sources are struck out in grey where the mixer type has no Dante; the rest white.
    static NameLook nameLook(const PatchInfo& source, int32_t mixerType);

    explicit Widget_SelChModuleInput_TROV(QWidget* parent);
    ~Widget_SelChModuleInput_TROV() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // Takes the channel, rebinds and shows it with its partner. 0.
    int32_t setChInfo(const ZephraChInfo& channel) override;
    // Both children lose the gain focus.
    void clearChildFocus() override;
    // On top: the patch area when it was chosen last, else the child that has the gain focus,
    // else the left one. 0.
    int32_t restoreFocus() override;

    // The channels shown left and right (the right one unset for a lone channel), their pair
    // recomputed from the panel's channel; 0x80000000 (nothing changed) for a channel without
    // the input module.
    int32_t updatePair();

    const ZephraChInfo& entry(int32_t index) const { return m_pair[size_t(index)]; }
    Widget_InputBase_TROV* child(int32_t index) const { return m_children[size_t(index)]; }
    Widget_FocusableLabel* patchFocusLabel() const { return m_patchFocus; }
    bool isPatchFocused() const { return m_patchFocusFlag; }

public slots:
    // Spelled so: it is connected by this name.
    void onPatchFocuslMouse(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    // A release of a child's head-amp gain: the next focus restore returns to the gain.
    void onHAGainMouse(UIWidgets::PAButton* pButton);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void bindSources();
    void focusMatchingChild();

    std::array<ZephraChInfo, 2> m_pair;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
    std::array<Widget_InputBase_TROV*, 2> m_children {};
    Widget_FocusableLabel* m_patchFocus = nullptr;
    bool m_patchFocusFlag = false;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

// "ASSIGN": the selected input-side channel's recall-safe and mute-safe switches, its DCA and
// mute-group assignments and its assignment to the stereo bus. Shown only for channels that have
// assignments. GUI thread only.
class View_SelChAssign : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 16;
    static constexpr int32_t kMuteGroupCount = 6;
    static constexpr int32_t kDcaPlateCount = 8;

    View_SelChAssign(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChAssign() override;

    // Input channels of both ranges, stereo inputs and effect returns with assignments.
    static bool hasAssignments(const ZephraChInfo& channel);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;
    // No control takes the focus by default: 0x80000000.
    int32_t setDefaultFocus() override;

public slots:
    void paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releasedJumpButton(UIWidgets::PAButton* pButton);
    void paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    // Black, as the other module pages: the widget base would paint its debug face.
    void paintEvent(QPaintEvent* event) override;

private:
    void setupChildren();
    void addMuteGroupButton(int32_t group);
    void updateVisibility();
    void refreshDcaPlates();
    void refreshMuteGroupButtons();
};

} // namespace ZEPHRA

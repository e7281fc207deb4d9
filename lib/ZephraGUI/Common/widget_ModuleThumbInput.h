#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QRect>
#include <QRegion>

namespace ZEPHRA {

class Widget_Meter;

// Whether a patch source brings a head amp: a built-in input always, a Dante input when its
// remote device reports one.
bool sourceHasHeadAmp(const PatchInfo& source, bool remoteHeadAmp);

// The slots a widget binds to the head amp of its channel's patch source; kNoSlot for none.
struct HeadAmpSlots {
    static constexpr uint32_t kNoSlot = 0xFFFFFFFF;
    uint32_t gain;
    uint32_t phantom;
    uint32_t remoteHeadAmp;
    uint32_t portStatus;
    uint32_t phantomMaster;
};
// Binds the slots to the source's head amp (built-in and Dante inputs) and its Dante device
// status (Dante inputs); other sources leave the slots as they are.
void bindHeadAmpSlots(UIWidgets::PAWidget& widget, const PatchInfo& source, const HeadAmpSlots& bound, bool repaint);

// The input thumbnail of the channel bar and CH VIEW: the gain arc (head-amp gain, or the
// digital gain without a head amp) with its value, phase and 48V, the patch label, the Dante
// status and, on the channel bar, an input meter. GUI thread only.
class Widget_ModuleThumbInput_TROV : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        SlotSource = 1,
        SlotHeadAmpControl = 2,
        SlotPortStatus = 3,
        SlotRemoteHeadAmp = 4,
        SlotHeadAmpGain = 5,
        SlotPhantom = 6,
        SlotPhase = 7,
        SlotDigitalGain = 8,
        SlotPhantomMaster = 9,
        SlotSync = 10,
    };
    enum Indicator : int32_t { NoIndicator = 0, WarningIndicator = 1, ErrorIndicator = 2 };

    // Style 1 (CH VIEW) builds no meter.
    Widget_ModuleThumbInput_TROV(QWidget* parent, int32_t style);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    int32_t paintContent(QPainter& painter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

    bool hasHeadAmp() const;
    // The Dante status shown for the channel's source.
    int32_t indicator() const;
    Widget_Meter* meter() const { return m_meter; }

    // The arc of a gain position e (30 to 330): start and span in degrees; a span of 0 is the
    // digital twelve-o'clock tick.
    static void gainArc(int32_t e, bool analog, int& startDegrees, int& spanDegrees);

protected:
    void showEvent(QShowEvent* event) override;

private:
    PatchInfo source() const;
    bool isSlotOn(uint32_t slot) const;
    void bindHeadAmpParameters();
    void rebindAll();
    void paintPatchLabel(QPainter& painter);
    void paintGainArc(QPainter& painter, int32_t e, bool analog);

    Widget_Meter* m_meter = nullptr;
    QRect m_meterRect;
    QRegion m_meterRegion;
    UIWidgets::LocalValue m_value;
};

} // namespace ZEPHRA

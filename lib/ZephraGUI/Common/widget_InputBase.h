#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"

#include <QPoint>
#include <QRect>
#include <QRegion>

namespace ZEPHRA {

class Widget_GainFinder;
class Widget_Meter;

// The head-amp gain thumbnail of one side of the selected channel's input panel: gain finder,
// gain text and input meter; the screen encoder steps the head-amp gain, or the digital input
// gain when the source has no head amp. GUI thread only.
class Widget_ModuleThumbHAGain_TROV : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    enum Slot : uint32_t { SlotGain = 0, SlotSource = 1, SlotRemoteHeadAmp = 3 };

    Widget_ModuleThumbHAGain_TROV(QWidget* parent, int32_t side);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    int32_t paintContent(QPainter& painter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

    bool hasHeadAmp() const;
    Widget_GainFinder* gainFinder() const { return m_gainFinder; }
    Widget_Meter* inputMeter() const { return m_inputMeter; }

private:
    PatchInfo source() const;
    void rebind();

    Widget_GainFinder* m_gainFinder;
    Widget_Meter* m_inputMeter;
    QRect m_meterRect;
    QRegion m_overlayRegion;
    UIWidgets::LocalValue m_stepper;
};

// The input background of one side of the selected channel's input panel: the phase and 48V
// indicators under the head-amp gain thumbnail. A side other than 0 or 1 is only the fill.
// GUI thread only.
class Widget_InputBase_TROV : public UIWidgets::PABase {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        SlotSource = 0,
        SlotDantePortStatus = 1,
        SlotHeadAmpControl = 2,
        SlotRemoteHeadAmp = 3,
        SlotRemote48VMaster = 4,
        SlotPhantom = 5,
        SlotPhase = 6,
    };

    Widget_InputBase_TROV(QWidget* parent, int32_t side);

    int32_t setChInfo(const ZephraChInfo& channel);
    bool isGainFocused() const;
    // 0x80000000 without a thumbnail.
    int32_t setGainFocus(bool focus);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    Widget_ModuleThumbHAGain_TROV* gainThumb() const { return m_gainThumb; }
    const ZephraChInfo& chInfo() const { return m_chInfo; }
    // Whether the 48V indicator is drawn.
    bool showsPhantom() const;

public slots:
    void paintHAGainBackground(ZEPHRA::Widget_AbstractModuleThumb& thumb, QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn(uint32_t slot) const;
    PatchInfo source() const;
    void rebindHeadAmp();

    int32_t m_side;
    ZephraChInfo m_chInfo;
    Widget_ModuleThumbHAGain_TROV* m_gainThumb = nullptr;
    QPoint m_phantomPos;
    QPoint m_phasePos;
};

} // namespace ZEPHRA

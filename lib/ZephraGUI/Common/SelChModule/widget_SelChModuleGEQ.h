#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"
#include "ZephraGUI/Common/EQResponseCurve.h"
#include "ZephraGUI/Common/widget_GEQBandKeys.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QPixmap>
#include <QPolygonF>
#include <QRect>

#include <cstdint>
#include <map>
#include <memory>

namespace UIWidgets {
class HUIButtonEvent;
class HUIEncoderEvent;
class PALabel;
class PAScrollArea;
}

namespace ZEPHRA {

class EQCurveCalculator;
class Widget_Slider;

// The "GEQ" panel of the selected-channel screen: the 31 band gains of a mix's or the stereo
// bus's graphic EQ as faders in a strip showing five bands, above an overview of the whole curve
// with a window that marks the shown bands and scrolls the strip when dragged. It carries the on
// switch, the count of bands that may still leave 0 dB and, on the console, the switch that puts
// a page of bands on the faders. The screen encoder steps a band or moves between bands; Shift
// switches between the two, held it resets the band. Module 4, opens "View_SelChGEQ". GUI thread
// only.
class Widget_SelChModuleGEQ : public Widget_SelChModuleAbstract {
    Q_OBJECT
public:
    static constexpr int32_t kModuleId = 4;
    static constexpr int32_t kBandCount = 31;
    static constexpr int32_t kPitch = 43;
    static constexpr int32_t kOverviewWindowWidth = 42;
    static constexpr int32_t kDragThreshold = 10;
    static constexpr uint32_t kEncoderOrigin = 36;
    static constexpr uint32_t kSampleRate = 48000;
    // The response grid: 20 Hz to 20 kHz, every point evaluated.
    static constexpr uint32_t kGridPoints = 211;
    enum Slot : uint32_t {
        SlotOpenModule = 0,
        SlotGEQOn = 2,
        SlotAnyBandGain = 3,
        SlotFaderAssign = 4,
        SlotFaderAssignTarget = 5,
        SlotSendsTargetBus = 6,
        SlotKnobAssign = 7,
        SlotBandSelect = 8,
    };
    enum KnobPress : int32_t { KnobIdle = 0, KnobPressed = 1, KnobTurned = 2 };

    // One page of bands on the console's eight faders: its first band and the band range it
    // covers.
    struct FaderPage {
        int32_t startBand;
        double lower;
        double upper;
    };
    static constexpr int32_t kPageCount = 7;
    static const FaderPage kPages[kPageCount];

    explicit Widget_SelChModuleGEQ(QWidget* parent);
    ~Widget_SelChModuleGEQ() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t restoreFocus() override;
    int32_t openModuleView() override;
    int32_t paintPanelBackground(QPainter& painter) override;
    int32_t refreshPanel() override;
    int32_t releaseShift(bool ledOff) override;

    // The bands the strip shows at its offset, clamped to 0..30; the first rounded down when
    // `floorFirst`, else up.
    void visibleBands(int32_t& first, int32_t& last, bool floorFirst) const;
    // The overview window to the page that starts at `startBand`, the strip following.
    int32_t showFaderPage(int32_t startBand);
    int32_t moveOverviewWindow(int32_t x);
    int32_t scrollToFocusedBand(bool animated);
    int32_t scrollToFocusedBandPaged(bool animated);
    int32_t focusSelectedBand(bool animated);
    // "AvailableBands" shows how many bands may still leave 0 dB; with none left only the bands
    // already off 0 dB stay enabled. 0x80000000 without the count label.
    int32_t updateAvailableBands();
    int32_t updateFaderTarget();
    int32_t writeStartBand();
    void styleBandSlider(Widget_Slider& slider, bool on);
    void styleAllBands();
    // The curve over the overview's height; `end` takes the x where it meets 0 dB again.
    QPolygonF responsePolygon(int32_t height, double& end);

    Widget_Slider* bandSlider(int32_t band) const;
    UIWidgets::PALabel* gainLabel(int32_t band) const;
    Widget_Slider* focusedSlider() const;
    UIWidgets::PAWidget* graphOverview() const { return m_graphOverview; }
    UIWidgets::PAScrollArea* faderScroll() const { return m_faderScroll; }
    UIWidgets::PAWidget* faderAssign() const { return m_faderAssign; }
    const QRect& overviewWindow() const { return m_overviewWindow; }
    double firstVisible() const { return m_firstVisible; }
    double lastVisible() const { return m_lastVisible; }
    int32_t currentPage() const { return m_currentPage; }
    int32_t knobRole() const { return m_knobRole; }
    bool isOverviewDirty() const { return m_overviewDirty; }

public slots:
    void mouseEventFaderAssignWrapper(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void releaseButtonFaderAssign(UIWidgets::PAButton* button);
    void faderScrolled();
    void faderFocuced(ZEPHRA::Widget_Slider& slider, bool focusIn);
    void mouseGraphOverview(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintGraphOverview(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void encoderEventSlider(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void panelButtonEventSlider(PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);
    void panelShiftHolded();
    void paintSliderKnobEvent(ZEPHRA::Widget_Slider& slider, QPainter& painter, const QRect& knob);
    void paintGraphBGColor(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Band {
        Widget_Slider* slider = nullptr;
        UIWidgets::PALabel* label = nullptr;
    };

    bool build();
    void connectChildren();
    void collectBands(UIWidgets::PAWidget& faderBase);
    void bindSlots();
    void onBandGainChanged(ModelFramework::IModelData* modelData);
    void recolourFrequencyLabels();
    void followStripWithWindow();
    void followWindowWithStrip();
    int32_t paintResponse(QPainter& painter, int32_t height);
    void paintBandDots(QPainter& painter, double end, int32_t height);
    void invalidateOverview();
    int32_t endFaderAssignment();
    int32_t writeSlot(uint32_t slot, const KVariant& value);
    bool focusBand(int32_t band);
    void scrollStripTo(int32_t offset, bool animated);
    // Back into view: 3 bands before it from the left; from the right `rightBack` bands before
    // it, the slider counting as out once its knob column (or, `byRightEdge`, its right edge)
    // reaches the viewport's right edge.
    int32_t scrollFocusedBandIntoView(bool animated, int32_t rightBack, bool byRightEdge);
    int32_t scrollOffset() const;
    int32_t scrollRange() const;
    bool isEditor() const;

    UIWidgets::PAWidget* m_faderAssign = nullptr;
    UIWidgets::PAWidget* m_graphOverview = nullptr;
    UIWidgets::PAScrollArea* m_faderScroll = nullptr;
    std::map<int32_t, Band> m_bands;
    QRect m_overviewWindow;
    std::unique_ptr<QPixmap> m_overviewCache;
    bool m_overviewDirty = true;
    double m_firstVisible = 0.0;
    double m_lastVisible = 0.0;
    int32_t m_currentPage = 0;
    int32_t m_knobRole = 0;
    int32_t m_knobPressState = KnobIdle;
    GEQShiftKey m_shiftKey { this };
    bool m_keepFaderAssignment = false;
    bool m_dragging = false;
    int32_t m_pressX = 0;
    int32_t m_dragStartX = 0;
    std::unique_ptr<EQCurveCalculator> m_calculator;
    EQResponseCurve m_curve;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
};

} // namespace ZEPHRA

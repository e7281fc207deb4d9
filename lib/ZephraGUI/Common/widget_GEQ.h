#pragma once

#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/EQResponseCurve.h"
#include "ZephraGUI/Common/widget_GEQBandKeys.h"
#include "ZephraGUI/Common/widget_GEQTables.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include "UI/GUISystem/gui_PAWidget.h"

#include <QPixmap>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>

class KVariant;
class QColor;
class QLinearGradient;
class QPainter;

namespace UIWidgets {
class PAButton;
class PALabel;
class PAScrollArea;
}

namespace ZEPHRA {

class Widget_Meter;
class Widget_Slider;

// The editor of a Mix's or the Stereo bus's 31-band graphic EQ: band faders in a scrolled strip,
// an overview graph of the whole response with the visible part highlighted, the on switch, the
// pair's L/R tabs and link switch, the recall-safe indicator, the count of still adjustable bands,
// the output meters and, on the console, the fader-assign switch and the analyser bars. Its layout
// is the shared graphic-EQ table; the overview's drawing and mouse handling live in
// widget_GEQOverview.cpp. GUI thread only.
class Widget_GEQ : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    // The host's answer to the analyser offset.
    class ICallBack {
    public:
        virtual ~ICallBack() = default;
        virtual int rtaOffset() = 0;
    };

    enum Slot : uint32_t {
        SlotSelectedChannel = 0,
        SlotRelation = 1,
        SlotLRLink = 2,
        SlotSafeOn = 3,
        SlotSafeTarget = 4,
        SlotGEQOn = 5,
        SlotAnyBandGain = 6,
        SlotFaderAssign = 7,
        SlotFaderAssignTarget = 8,
        SlotKnobAssign = 9,
        SlotBandSelect = 10,
        SlotScreenFaderAssign = 11,
    };
    enum PushState : uint32_t { PushIdle = 0, Pushed = 1, PushedAndTurned = 2 };

    static constexpr int32_t kWidth = 696;
    static constexpr int32_t kHeight = 434;
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr uint32_t kEncoderOrigin = 36;
    static constexpr int32_t kRTARepaintMs = 50;

    // `word` is kept for the host and not read.
    Widget_GEQ(QWidget* parent, uint32_t word, ZephraChInfo channel, ICallBack* callback);
    ~Widget_GEQ() override;

    // Rebinds to the channel and refreshes every part that shows it. 0.
    int32_t setChannel(const ZephraChInfo& channel);
    // Scrolls to a bank's page and focuses a band; 0x80000000 without a fader for the start band.
    int32_t showFaderPage(uint32_t bank, uint32_t start, uint32_t end, uint32_t focus);
    // Highlight at 18 x band, faders following. 0.
    int32_t scrollOverviewToBand(uint32_t band);
    int32_t setActive(bool active);
    int32_t resetFaderAssign();
    // Slots 7, 11 and 8; nothing in the editor. 0x80000000 when the slot is unbound.
    int32_t writeFaderAssignOn(bool on);
    int32_t writeGUIFaderAssignOn(bool on);
    int32_t writeFaderAssignTarget(uint32_t target);

    // The bands the strip shows, clamped to 0..30. 0x80000000 without the scroll area.
    int32_t visibleBandRange(int32_t& first, int32_t& last, bool floorFirst) const;
    // Scrolls an out-of-view focused fader back to the middle of the strip. 0.
    int32_t centreFocusedFader();
    // Scrolls an out-of-view focused fader back, not past the current bank's limits. 0.
    int32_t keepFocusedFaderInBank();
    // The bank that covers the visible bands best. 0x80000000 without a bank table.
    int32_t selectBankFromView();
    // Publishes the current bank's start band for every mix and stereo channel; not in the editor.
    int32_t writeStartBand();
    // Writes `startBand` as the fader-assign start band of every mix and stereo channel: 0, or
    // 0x80000000 when a write failed.
    static int32_t publishStartBand(MMSFUNC::FieldCollectionForPZ& fields, uint32_t startBand);
    // For a mix or stereo channel: "#GAIN_BAND_SEL_CH" becomes the channel's address without
    // indexes (every channel of its kind), "#SEL_RSAFE_FXTYPE" and "#GEQ" its kind word and number.
    // Whether anything was replaced.
    static bool resolveChannelAliases(const ZephraChInfo& channel, QString& parameter);

    int32_t updateChannelControls(bool repaint);
    // 0x80000000 without the link switch.
    int32_t updateLinkButton(bool repaint);
    // Selects the other side of the pair through its tab: the write's result, 0 when nothing is
    // written, 0x80000000 while slot 0 is unbound.
    int32_t selectPairSide(bool left);
    bool isPaired() const;
    // 0x80000000 without the label.
    int32_t updateRecallSafeLabel();
    // 0x80000000 without the count label or the fader base.
    int32_t updateAvailableBands();
    void styleFader(Widget_Slider& fader, bool on);
    void styleAllFaders();
    int32_t toggleKnobAssign();
    // Lit only while active, not switched off and the focused band is off its default.
    int32_t updateShiftLED(bool off);
    int32_t updateFaderAssignTarget();

    // The overview graph: background, analyser bars (not in the editor), highlight, then the
    // curve layer, drawn again only when something changed.
    void paintOverview(QWidget& overview, QPainter& painter);
    // Computes and draws the curve and the dots; 0x80000000 without a calculator.
    int32_t paintResponse(QWidget& overview, QPainter& painter);
    void paintCurve(QPainter& painter, const QPolygonF& polygon, bool on);
    static void setGradientStops(
        QLinearGradient& gradient, double innerStart, double innerEnd, const QColor& outer, const QColor& inner);
    // 0x80000000 (nothing drawn) when the first visible band's gain has no range.
    int32_t paintBandDots(QPainter& painter, uint32_t curveWidth, int32_t height);
    // 0x80000000 when the meter data has no analyser block or no bands.
    int32_t paintRTA(QWidget& overview, QPainter& painter);
    // 0x80000000 without the overview.
    int32_t moveHighlight(int32_t x);
    // 0x80000000 without the scroll area or its content.
    int32_t scrollFadersToHighlight();
    void invalidateOverview();
    // The polygon of the response over the overview's height (also for the benchmark).
    QPolygonF responsePolygon(int32_t height, uint32_t& curveWidth, bool& on);
    // 0x80000000 when the on switch or the fader base is missing (the snapshot holds what was read).
    int32_t readBandSnapshot(GraphicEQParameterSnapshot& snapshot);
    // 0, the value untouched when the gain cannot be bound.
    int32_t readBandGain(uint32_t band, KVariant& value);

    uint32_t word() const { return m_word; }
    const ZephraChInfo& channel() const { return m_channel; }
    double visibleLeft() const { return m_visibleLeft; }
    double visibleRight() const { return m_visibleRight; }
    uint32_t currentBank() const { return m_currentBank; }
    const GEQBankTable* bankTable() const { return m_bankTable; }
    const QRect& highlight() const { return m_highlight; }
    uint32_t knobAssign() const { return m_knobAssign; }
    uint32_t pushState() const { return m_pushState; }
    bool isActive() const { return m_active; }
    bool isOverviewDirty() const { return m_overviewDirty; }
    bool isShiftHeld() const { return m_shiftKey.isHeld(); }
    bool isRTATimerRunning() const { return m_rtaTimer != 0; }
    Widget_Slider* fader(uint32_t band) const;
    UIWidgets::PALabel* valueLabel(uint32_t band) const;
    Widget_Slider* focusedFader() const;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

signals:
    void requestViewOpen(QString viewName);

public slots:
    void paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintGraphOverview(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseGraphOverview(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void faderScrolled();
    void faderFocuced(ZEPHRA::Widget_Slider& fader, bool focusIn);
    void releaseButtonRecallSafe(UIWidgets::PAButton* pButton);
    void releaseButtonLinkOn(UIWidgets::PAButton* pButton);
    void releaseButtonLinkL(UIWidgets::PAButton* pButton);
    void releaseButtonLinkR(UIWidgets::PAButton* pButton);
    void releaseButtonFaderAssign(UIWidgets::PAButton* pButton);
    void panelShiftHolded();
    void paintSliderKnobEvent(ZEPHRA::Widget_Slider& fader, QPainter& painter, const QRect& knob);
    void encoderEventSlider(UIWidgets::PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void panelButtonEventSlider(UIWidgets::PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Band {
        Widget_Slider* fader = nullptr;
        UIWidgets::PALabel* label = nullptr;
    };

    bool build();
    void collectBands(UIWidgets::PAWidget& faderBase);
    void addMasks();
    void connectChildren();
    void nameSlots();
    void updateMeters();
    void onBandGainChanged(ModelFramework::IModelData* modelData);
    void dimFrequencyLabels();
    void updateVisibleRange();
    void followWithHighlight();
    int32_t writeSlot(uint32_t slot, const KVariant& value);
    int32_t scrollOffset() const;
    int32_t scrollRange() const;
    // -1 left of the strip's window, 1 right of it, 0 inside.
    int32_t sideOfView(const Widget_Slider& fader) const;
    bool focusBand(uint32_t band);
    QString bandGainPath(uint32_t band) const;
    bool isEditor() const;

    uint32_t m_word;
    ZephraChInfo m_channel;
    double m_visibleLeft = 0.0;
    double m_visibleRight = 0.0;
    ICallBack* m_callback;
    std::unique_ptr<QPixmap> m_overviewCache;
    bool m_overviewDirty = true;
    std::unique_ptr<EQCurveCalculator> m_calculator;
    uint32_t m_sampleRate = kSampleRate;
    EQResponseCurve m_curve;

    UIWidgets::PAWidget* m_overview = nullptr;
    UIWidgets::PAScrollArea* m_faderScroll = nullptr;
    UIWidgets::PAButton* m_linkOn = nullptr;
    UIWidgets::PAButton* m_linkL = nullptr;
    UIWidgets::PAButton* m_linkR = nullptr;
    UIWidgets::PAButton* m_faderAssign = nullptr;
    UIWidgets::PALabel* m_labelRecallSafe = nullptr;

    QRect m_highlight;
    bool m_dragging = false;
    QPoint m_pressPoint;
    QPoint m_pressOrigin;
    int m_rtaTimer = 0;

    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;

    std::map<uint32_t, Band> m_bands;
    Widget_Meter* m_meterMono = nullptr;
    Widget_Meter* m_meterStL = nullptr;
    Widget_Meter* m_meterStR = nullptr;

    const GEQBankTable* m_bankTable = nullptr;
    uint32_t m_currentBank = 0;
    uint32_t m_pushState = PushIdle;
    GEQShiftKey m_shiftKey { this };
    uint32_t m_knobAssign = 0;
    bool m_active = false;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQGraph.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimeLine>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

namespace UIWidgets {
class HUIButtonEvent;
class HUIEncoderEvent;
class PABase;
class PAButton;
}

namespace ZEPHRA {


// The full-page parametric EQ of the selected channel: the response graph with six handles (HP,
// LP and the four bands) dragged by mouse or touch, a pinch stepping the focused band's Q, the
// screen encoder stepping what the knob assign names and Shift held resetting the gain; above it
// the switches, the focused band's values and type, or the one-knob mode and depth; the output
// meters; Copy, Paste, Compare, Gain Flat and Default. Module 3. GUI thread only.
class View_SelChEQ : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 3;
    static constexpr int32_t kCopyKind = 5;
    static constexpr uint8_t kOrigin = 37;
    static constexpr int32_t kHandleCount = 6;
    static constexpr int32_t kFirstHandleTag = 3;
    static constexpr int kPressDelayMs = 100;
    static constexpr int kHoldMs = 500;
    static constexpr int kTimerMs = 60;
    static constexpr int kDragThreshold = 10;
    static constexpr int kPinchStep = 5;

    enum Slot : uint32_t {
        SlotEQOn = 1,
        SlotHPFOn = 2,
        SlotHPFFrequency = 3,
        SlotLPFOn = 5,
        SlotLPFFrequency = 6,
        SlotOneKnobOn = 8,
        SlotOneKnobMode = 9,
        SlotDepth = 10,
        SlotLowType = 11,
        SlotLowFrequency = 12,
        SlotLowMidType = 16,
        SlotHighMidType = 20,
        SlotHighType = 24,
        SlotKnobAssign = 29,
        SlotRelation = 30,
        SlotBandSelect = 31,
        SlotCurrentUser = 32,
        SlotRTAOffset = 33,
        SlotNone = 34,
    };
    enum Handle : int32_t { HandleHP = 0, HandleLP, HandleL, HandleLM, HandleHM, HandleH };
    enum KnobAssign : int32_t { AssignNone = 0, AssignF = 1, AssignG = 2, AssignQ = 3, AssignOneKnob = 4 };
    enum Foot : int32_t { FootNone = 0, FootAnalyser = 1, FootPiano = 2 };
    enum MenuPlace : int { MenuCopy = 0, MenuPaste, MenuCompare, MenuFlat, MenuDefault };

    View_SelChEQ(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChEQ() override;

    // Where the page's response curve is drawn in "Graph".
    static const SelChEQGraph::Geometry& graphGeometry();

    int32_t title(QString& text) const override;
    bool hasContextMenu() const override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;
    int32_t eventRefresh() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;

    UIWidgets::PAButton* handle(int32_t index) const;
    UIWidgets::PAButton* focusedHandle() const { return m_focusedHandle; }
    UIWidgets::PABase* graph() const { return m_graph; }
    const QPixmap* curvePixmap() const { return m_pixmap.get(); }
    SelChEQGraph& curve() { return m_curve; }
    bool isCurveDirty() const { return m_dirty; }
    bool isPressPending() const { return m_pressTimer != 0; }
    int32_t foot() const { return m_foot; }
    // The steps of the HP and LP handles' frequency axes.
    int32_t highPassExtent() const { return m_highPassExtent; }
    int32_t lowPassExtent() const { return m_lowPassExtent; }
    const QPropertyAnimation& shakeAnimation() const { return m_shake; }
    Widget_PopupMenu* popup() const { return m_popup; }
    Widget_Meter* meter(int32_t index) const { return index >= 0 && index < 3 ? m_meters[size_t(index)] : nullptr; }

    // Computes the curve into the graph's picture when it is marked dirty; 0x80000000 without
    // graph or picture.
    int32_t renderCurve();
    int32_t knobAssign() const;
    bool isOneKnobOn() const;
    QString oneKnobMode() const;

public slots:
    void paintGraph(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseGraph(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void touchGraph(PAWidget& widget, QTouchEvent& event, bool& returnConsumed);
    void paintHandle(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void panelHandle(PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);
    void focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void mouseHandle(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void updateFocusHandle();
    // Spelled so: it is connected by this name.
    void panelShiftHolded();
    void paintQFG(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void showManualPopup(UIWidgets::PAButton* button);
    void showOneKnobPopup(UIWidgets::PAButton* button);
    void selectedManualPopup(int index);
    void selectedOneKnobPopup(int index);
    void menuCopy();
    void menuPaste();
    void menuCompare();
    void menuFlat();
    void menuDefault();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Controls;

    void buildGraph();
    void connectControls();
    void bindSlots();
    void buildAnalyserOffset();
    static void registerImages();

    // Handles and their values.
    int32_t handleIndex(const QWidget* widget) const;
    uint32_t handleSlot(int32_t index, int32_t column) const;
    int32_t handleType(int32_t index) const;
    bool hasGain(int32_t index) const;
    bool isShown(const QWidget* widget) const;
    uint32_t frequencySteps(int32_t index) const;
    void computeExtents();
    void placeHandle(int32_t index);
    void moveHandleTo(int32_t index, const QPoint& centre);
    void stepSlot(uint32_t slot, int32_t delta, uint32_t speed, uint32_t acceleration);
    void resetGain(int32_t index);
    void markDirty() { m_dirty = true; }

    // Focus.
    int32_t setFocusedHandle(UIWidgets::PAButton* target, bool keepPrevious);
    int32_t focusHandleWidget(UIWidgets::PAButton* target);
    int32_t focusSelectedBand(int32_t kind);
    int32_t restoreFocus(QWidget* widget);
    int32_t updateShiftLed(bool off);

    // Knob assign and labels.
    bool isLabelVisible(int32_t label) const;
    int32_t setKnobAssign(int32_t value);
    int32_t toggleKnobAssign();
    int32_t normalizeKnobAssign();
    int32_t updateLabels();
    int32_t updateBandTypeButton();

    // Modes, layout, meters, menu.
    int32_t refreshAll();
    int32_t applyKindLayout();
    int32_t updateModeBases();
    int32_t updateOneKnobControls();
    int32_t updateMeters();
    int32_t updateMenuItems();
    void openPopup(const QStringList& items, int32_t current, const char* onSelected);
    void shakeOneKnob();

    // Pointer. A pick comes a moment after the press; what the pointer did meanwhile is
    // dragged at the pick, so a quick drag ends where a slow one does.
    void pick();
    void dragTo(const QPoint& point);
    int32_t handleAt(const QPoint& point) const;
    void switchFoot();

    UIWidgets::PABase* m_graph = nullptr;
    std::unique_ptr<QPixmap> m_pixmap;
    bool m_dirty = true;
    SelChEQGraph m_curve;
    std::array<UIWidgets::PAButton*, kHandleCount> m_handles {};
    UIWidgets::PAButton* m_focusedHandle = nullptr;
    UIWidgets::PAButton* m_previousHandle = nullptr;
    UIWidgets::PAButton* m_draggedHandle = nullptr;
    QPoint m_pressPoint;
    QPoint m_pointer;
    QPoint m_dragStart;
    bool m_moved = false;
    int32_t m_pinchDistance = -1;
    int32_t m_pushState = 0;
    int32_t m_holdState = 0;
    UIWidgets::PAButton* m_heldHandle = nullptr;
    int32_t m_foot = FootAnalyser;
    int32_t m_highPassExtent = 1;
    int32_t m_lowPassExtent = 1;
    int m_curveTimer = 0;
    int m_analyserTimer = 0;
    int m_pressTimer = 0;
    QTimer m_holdTimer;
    QTimeLine m_blink;
    QPropertyAnimation m_shake;
    QPointer<Widget_PopupMenu> m_popup;
    std::array<Widget_Meter*, 3> m_meters {};
    std::array<std::unique_ptr<Widget_Meter::ZephraMeterAccessor>, 3> m_accessors;
    std::unique_ptr<Controls> m_controls;
    UIWidgets::LocalValue m_localValue;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
};

} // namespace ZEPHRA

/*
 * Fits the shared dynamics page to one module: the base View_SelChDynamics runs the meters, the
 * copy menu and the focus, and calls back into this class through virtual methods for the names,
 * the refresh and the focus choices. Model changes arrive in modelValueChanged by slot number. The
 * widget pointers are kept as members so that the handlers and the accessors reach the same
 * controls.
 */
#pragma once

#include "ZephraGUI/Main/SelCh/view_SelChDynamics.h"

#include <QStringList>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PALabel;
class PASlider2;
}

namespace ZEPHRA {

class Widget_CompCurve;
class Widget_PopupMenu;

// The full-page "DYN 2" view: the compressor of the selected channel with its curve, controls,
// key-in source and the one-knob mode, which is switched on only after a confirmation and then
// leaves only its depth to the user. GUI thread only.
class View_SelChComp : public View_SelChDynamics {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        SlotKeyInSelect = 2,
        SlotOneKnob = 3,
        SlotRelation = 4,
        SlotThreshold = 5,
        SlotUser = 6,
        SlotOn = 7,
    };
    // findByTag in the base returns the first match at any depth, so a second widget with one of
    // these tags could be found instead.
    static constexpr int32_t kDepthSliderTag = 16;
    static constexpr int32_t kDepthLabelTag = 17;
    static constexpr int32_t kOneKnobTag = 18;
    static constexpr int32_t kKeyInButtonTag = 21;
    static constexpr int32_t kCurveTag = 7;

    View_SelChComp(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChComp() override;

    void paintEvent(QPaintEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t title(QString& text) const override;

    int32_t keyInIndex() const { return m_keyInIndex; }
    // Null until the member has been set, as are the popup and the curve.
    UIWidgets::PAButton* keyInButton() const { return m_keyInButton; }
    Widget_PopupMenu* keyInPopup() const { return m_keyInPopup; }
    Widget_CompCurve* curve() const { return m_curve; }
    bool isOneKnobOn() const;

public slots:
    void menuDefault() override;
    void paintBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void selectPopupMenuKeyInSrcSelect(int32_t index);
    void releaseButtonKeyInSrcSelect(UIWidgets::PAButton* button);
    void confirmStateChangeEvent(UIWidgets::PAButton* button, bool& allow);

protected:
    QString copyName() const override;
    QString compareName() const override;
    // The base calls this after a successful paste or compare and ignores the result.
    int32_t refreshModule() override;
    // A non-null result wins over both the remembered and the default control in focusTarget.
    UIWidgets::PAWidget* forcedFocus() const override;
    // Asked before a control is stored as the last focus; false leaves the earlier one in place.
    bool remembers(const UIWidgets::PAWidget& widget) const override;

private:
    void createKeyInPopup(UIWidgets::PAButton* button);
    void showModuleWidgets(bool shown);
    int32_t applyOneKnobMode();
    int32_t updateDynamics();
    // Whether the widget belongs to the page's layout (not to its pull-down).
    bool isLayoutWidget(const UIWidgets::PAWidget& widget) const;

    // Plain pointers: unlike the QPointers that hold the base's focus, they do not turn null when
    // a widget is destroyed.
    UIWidgets::PABase* m_baseCompressor = nullptr;
    UIWidgets::PAButton* m_keyInButton = nullptr;
    UIWidgets::PAButton* m_oneKnobButton = nullptr;
    Widget_PopupMenu* m_keyInPopup = nullptr;
    Widget_CompCurve* m_curve = nullptr;
    UIWidgets::PAWidget* m_depthSlider = nullptr;
    UIWidgets::PAWidget* m_thresholdMark = nullptr;
    QStringList m_keyInItems;
    int32_t m_keyInIndex = 0;
};

} // namespace ZEPHRA

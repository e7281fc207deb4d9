#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

// "OUTPUT": where the selected mix, matrix or stereo bus (both sides) leaves the console: the
// output port it is patched to, with a jump to the output patching, and for a mix its
// assignment to the stereo bus with pan or balance; plus the recall-safe keys. GUI thread only.
class View_SelChOutput : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 15;
    enum LayoutCode : int32_t { NoLayout = 0, SingleBase = 1, PairedBases = 3, SingleWithSub = 4 };

    View_SelChOutput(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChOutput() override;

    static LayoutCode layoutCodeOf(int32_t kind);
    // The port label of a channel: the port's name ("+" when a second port takes the channel too)
    // or "---"; `struckOut` for a Dante port this mixer type cannot use.
    static QString portLabelOf(const ZephraChInfo& channel, bool& struckOut);
    // The family picture of the first port that takes the channel; null for none.
    static const char* portIconOf(const ZephraChInfo& channel);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    UIWidgets::PAWidget* monoBase() const { return m_mono; }
    UIWidgets::PAWidget* rightBase() const { return m_right; }
    UIWidgets::PAWidget* subBase() const { return m_sub; }

public slots:
    void releasedJumpButton(UIWidgets::PAButton* pButton);
    void releasedSettinRecallSafeButton(UIWidgets::PAButton* pButton);
    void paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintEventOmniOutLabel(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseEventOmniOut(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintEventLabelCh(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool connectBase(UIWidgets::PAWidget* base);
    int32_t layoutBases();
    int32_t rebindPanKnob();
    int32_t updatePortIcons();
    int32_t focusPanKnob();

    UIWidgets::PAWidget* m_mono = nullptr;
    UIWidgets::PAWidget* m_right = nullptr;
    UIWidgets::PAWidget* m_sub = nullptr;
};

} // namespace ZEPHRA

#pragma once

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_Meter.h"

#include <QObject>
#include <QPointer>

namespace UIWidgets {
class PABase;
}

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_FocusableLabel;
class Widget_PopupMenu;

// The one 500 ms timer every blinking automixer ON button repaints by. It runs only while a
// button is registered; the application owns it, so it goes before the application does.
class ZephraAutomixerChOnBlinkTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int32_t kIntervalMs = 500;

    static ZephraAutomixerChOnBlinkTimer& instance();

    void registerButton();
    void unregisterButton();
    bool phase() const { return m_phase; }
    bool isRunning() const { return m_timerId != 0; }
    int32_t registeredCount() const { return m_count; }

signals:
    void blink();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit ZephraAutomixerChOnBlinkTimer(QObject* parent);

    int32_t m_timerId = 0;
    int32_t m_count = 0;
    bool m_phase = false;
};

// A strip's ON button: blinks while its channel's automixer is on and its group is bypassed.
class Widget_AutomixerOnButton : public UIWidgets::PAButton {
    Q_OBJECT
public:
    Widget_AutomixerOnButton(QWidget* parent, const ZephraChInfo& channel);
    ~Widget_AutomixerOnButton() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t setState(int32_t index, bool confirm) override;

    // Registers with the blink timer or leaves it as the On and bypass parameters say.
    void updateBlink();
    bool isBlinking() const { return m_registered; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZephraChInfo m_channel;
    bool m_registered = false;
};

// One automixer channel: ON button, gain meter, level indicator, weight bar and field, group
// selector and name plate, all bound to its own channel.
class Widget_AutoMixerChBase : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 78;
    static constexpr int32_t kHeight = 340;

    // The level indicator above the gain meter: three lamp pictures by level.
    class LevelMeter : public Widget_Meter {
    public:
        LevelMeter(QWidget* parent, int32_t position);
        // The picture for a signed level: red from 0, green from -90, else the unlit base.
        static const char* imageOf(int32_t level);

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    Widget_AutoMixerChBase(QWidget* parent, const ZephraChInfo& channel);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    const ZephraChInfo& channel() const { return m_channel; }
    Widget_FocusableLabel* weightLabel() const { return m_weightLabel; }
    Widget_AutomixerOnButton* onButton() const { return m_onButton; }
    UIWidgets::PAButton* groupButton() const { return m_group; }
    UIWidgets::PABase* weightBar() const { return m_weightBar; }
    Widget_Meter* gainMeter() const { return m_gainMeter; }
    LevelMeter* levelMeter() const { return m_levelMeter; }
    Widget_ChNamePlate* namePlate() const { return m_namePlate; }
    Widget_PopupMenu* groupPopup() const { return m_popup; }
    // The group parameter's value; -1 when unbound.
    int32_t groupValue() const;
    // The filled height of the weight bar for a weight and the parameter's maximum; -1 for no
    // fill (a maximum at or below the bar's floor).
    static int32_t weightFill(int32_t weight, int32_t maximum, int32_t height);
    void refresh();

signals:
    void requestWeightKeyboard(ZEPHRA::Widget_FocusableLabel* pLabel);

public slots:
    void delegateValueChanged(UIWidgets::PAWidget& widget, uint32_t slot, const ModelFramework::IModelData& modelData,
        bool& returnConsumed);
    void delegateWeightBarPaint(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void showGroupPopup(UIWidgets::PAButton* pButton);
    void selectGroup(int32_t selectedIndex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateGroupText();
    void updateGainImage();

    ZephraChInfo m_channel;
    Widget_AutomixerOnButton* m_onButton = nullptr;
    Widget_Meter* m_gainMeter = nullptr;
    LevelMeter* m_levelMeter = nullptr;
    UIWidgets::PABase* m_weightBar = nullptr;
    Widget_FocusableLabel* m_weightLabel = nullptr;
    UIWidgets::PAButton* m_group = nullptr;
    Widget_ChNamePlate* m_namePlate = nullptr;
    // Made on first use in the parent view, which outlives the strip's use of it.
    Widget_PopupMenu* m_popup = nullptr;
};

} // namespace ZEPHRA

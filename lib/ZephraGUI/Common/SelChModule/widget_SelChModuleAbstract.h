#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include "ZephraCore/ZephraChInfo.h"

#include <QString>
#include <QVariantMap>

#include <climits>
#include <cstdint>

class QPainter;

namespace UIWidgets {
class PABase;
class PAButton;
}

namespace ZEPHRA {

// The base of the module panels of the selected-channel screen: one panel per processing module
// of the selected channel. It keeps the panel's channel and puts its address in place of
// "#SEL_CH" in the names of the panel's children; it follows the screen's open module
// ("/ConsoleStatus/GUI:0/Module:0", slot 0), moving focus into the panel when its module opens
// and out of it when another one does; and it gives the panel an open button to the module's
// full-page view. The screen constructs, places and feeds it. GUI thread only.
class Widget_SelChModuleAbstract : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kNoModule = INT_MAX;
    static constexpr const char* kOpenModule = "/ConsoleStatus/GUI:0/Module:0";

    explicit Widget_SelChModuleAbstract(QWidget* parent);
    ~Widget_SelChModuleAbstract() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // Takes the channel, rebinds the panel and everything below it, then refreshes. 0.
    virtual int32_t setChInfo(const ZephraChInfo& channel);
    virtual int32_t updateMeter();
    // Every PAWidget below loses keyboard focus.
    virtual void clearChildFocus();
    // While the enclosing view is on top, gives focus back to the remembered child: 0, or
    // 0x80000000 when none is remembered or it is hidden, disabled or gone.
    virtual int32_t restoreFocus();
    virtual int32_t setViewParameters(const QVariantMap& parameters);
    // Opens the full-page view through the GUI system with the view parameters and the
    // overview's channel-bar scroll position: its result, 0x80000000 without a view name or GUI
    // system.
    virtual int32_t openModuleView();
    virtual int32_t paintPanelBackground(QPainter& painter);
    virtual int32_t refreshPanel();
    // The base switches the panel's Shift LED off whatever the flag says.
    virtual int32_t releaseShift(bool ledOff);

    int32_t moduleId() const { return m_moduleId; }
    const ZephraChInfo& chInfo() const { return m_chInfo; }
    const QString& moduleViewName() const { return m_moduleViewName; }
    const QVariantMap& viewParameters() const { return m_viewParameters; }
    const QString& lastFocusName() const { return m_lastFocusName; }
    UIWidgets::PAButton* openButton() const { return m_openButton; }
    UIWidgets::PABase* openButtonWrapper() const { return m_openButtonWrapper; }

public slots:
    void paintOpenButton(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releasedOpenButton(UIWidgets::PAButton* pButton);
    void focusEventChildren(PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void mouseEventOpenButtonWrapper(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintPanelBG(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void setModuleId(int32_t moduleId) { m_moduleId = moduleId; }
    void setModuleViewName(const QString& name) { m_moduleViewName = name; }
    void setLastFocusName(const QString& name) { m_lastFocusName = name; }

    // The wrapper only when its rectangle is not null; it lies below the button. 0 or 0x80000000.
    int32_t createOpenButton(const QRect& buttonRect, const QRect& wrapperRect);
    // The first visible PAWidget below (in child order, depth first) that has keyboard focus.
    UIWidgets::PAWidget* focusedChild() const;
    bool isOpenModule() const;
    // The nearest enclosing ZephraView is the top view; false without one.
    bool isOwnerViewTop() const;
    // Kills the timer when the id is not 0 and clears the id. 0.
    int32_t killTimerIfRunning(int& timerId);
    // Connects the focus delegate of every PAWidget below to focusEventChildren.
    void connectChildFocus();

    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_moduleId = kNoModule;
    ZephraChInfo m_chInfo;
    UIWidgets::PAButton* m_openButton = nullptr;
    UIWidgets::PABase* m_openButtonWrapper = nullptr;
    QString m_moduleViewName;
    QVariantMap m_viewParameters;
    QString m_lastFocusName;
};

} // namespace ZEPHRA

#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QRect>
#include <QString>

#include <cstdint>

class QMouseEvent;
class QPainter;

namespace UIWidgets {
class PAButton;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_FocusableLabel;
class Widget_ScrollBar;

// The ABOUT screen: the VERSION page with the unit's software versions (more rows and the fan
// controls in the debug states) and the LICENCE page with the licences of the software it ships.
// Hidden press gestures switch the shared "DebugState". GUI thread only.
class View_SettingAbout : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kVersionPage = 0;
    static constexpr int32_t kLicencePage = 1;
    static constexpr int32_t kGesturePresses = 10;
    static constexpr int32_t kCornerHoldMs = 2000;
    static constexpr int32_t kLicenceContentHeight = 55400;

    View_SettingAbout(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingAbout() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    // Sets "DebugState" of "GUIBridge" and commits it; 0x80000000 without that thread.
    static int32_t setDebugState(int32_t state);
    // The null-terminated licence texts.
    static const char* const* licenceTexts();
    // Draws the lines of one text from y downwards (see the renderer rules in the source); out
    // gets the rectangle covered. 1 once a line would start below the visible part, 0 after the
    // last line, 0x80000000 for a null text.
    static int32_t paintLicenseText(QPainter& painter, int32_t scrollOffset, int32_t visibleHeight, const char* text,
        int32_t x, int32_t y, int32_t width, QRect& out);

    int32_t debugState() const { return m_debugState; }
    QWidget* shownPage() const { return m_shownPage; }
    QWidget* versionPage() const { return m_versionPage; }
    QWidget* licencePage() const { return m_licencePage; }
    UIWidgets::PAScrollArea* licenceScrollArea() const { return m_licenceArea; }
    Widget_FocusableLabel* switchOnField() const { return m_switchOnField; }
    uint32_t versionPresses() const { return m_versionPresses; }
    uint32_t recorderPresses() const { return m_recorderPresses; }
    bool isCornerTimerRunning() const { return m_cornerTimer != 0; }

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);
    void versionNumberMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void recPlayVerMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void versionModeBtnMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintCurrentTemp(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFanMode(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLicenseContent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void buildTabs();
    void buildVersionPage();
    void buildLicencePage();
    Widget_FocusableLabel* replaceWithField(int32_t tag, const char* parameter);
    void showPage(int32_t page);
    void showVersionPage();
    void showLicencePage();
    void hideShownPage();
    void fillVersionLabel(UIWidgets::PAWidget& label);
    // 0 becomes 1, anything else 0.
    void toggleDebugState();
    void paintValueText(UIWidgets::PAWidget& widget, const QString& text);

    QWidget* m_versionPage = nullptr;
    QWidget* m_licencePage = nullptr;
    QWidget* m_shownPage = nullptr;
    UIWidgets::PAScrollArea* m_licenceArea = nullptr;
    Widget_ScrollBar* m_licenceScrollBar = nullptr;
    int32_t m_debugState = 0;
    uint8_t m_cornerButtons = 0;
    int32_t m_cornerTimer = 0;
    uint32_t m_versionPresses = 0;
    uint32_t m_recorderPresses = 0;
    Widget_FocusableLabel* m_switchOnField = nullptr;
    Widget_FocusableLabel* m_switchOffField = nullptr;
};

} // namespace ZEPHRA

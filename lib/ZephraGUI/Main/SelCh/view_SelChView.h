#pragma once

#include "ZephraGUI/Main/view_AbstractMain.h"

#include "UI/GUISystem/gui_ViewHolder.h"

#include <QList>

#include <array>
#include <climits>
#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_AbstractModuleThumb;
class Widget_SelChModuleAbstract;

// The console screen "SELCHVIEW": the selected channel module by module, right of the channel
// bar. The input panel and the EQ graph fill the middle, the gate, compressor or graphic-EQ panel
// the right column, and a top row holds the delay and library thumbnails. The selected module
// ("/ConsoleStatus/GUI:0/Module:0") blinks and holds the focus; a press on a blinking thumbnail
// opens its page. One 60 ms timer drives the meters of the widgets shown. GUI thread only.
class View_SelChView : public View_AbstractMain {
    Q_OBJECT
public:
    // "View_SelChView" in LayerMain: refused while the home key shows the overview (raw modes 0
    // to 2), unless a bookmark opens it.
    class ViewHolder_SelChView : public UIWidgets::ViewHolder {
    public:
        ViewHolder_SelChView(QObject* parent, const char* layerName, const char* viewName, bool keepInstance);
        bool canOpen(const QVariantMap& properties) override;
        UIWidgets::View* createView(QWidget* parent) override;
    };

    static constexpr int32_t kNoModule = INT_MAX;
    static constexpr int32_t kMeterMs = 60;
    static constexpr int32_t kPanelCount = 5;
    static constexpr int32_t kThumbCount = 3;
    static constexpr int32_t kOverviewKey = 4;
    enum Slot : uint32_t { SlotModule = 1, SlotHomeKeyMode = 2, SlotCurrentUser = 3 };
    // Indexes of the fixed widgets.
    enum Fixed : int32_t { FirstPanel = 0, EQPanel = 1, FirstThumb = 5, RTAOffset = 8, FixedCount = 9 };

    View_SelChView(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChView() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    // Whether the view's channel has the module (0..18 by its mask, 19 the automixer, 21 the
    // library); false for an invalid channel.
    bool hasModule(int32_t module) const;
    // Slot 2 as the screen reads it: 0..6, modes 1, 2, 5 and 6 counting as 0 in the editor.
    int32_t homeKeyMode() const;
    // Whether the overview is the home screen in the mode (modes 0 to 2).
    static bool isOverviewHome(int32_t mode);
    int32_t rebuildModules();
    int32_t rebuildThumbnails();
    int32_t selectModule(int32_t module);
    int32_t openOverview();
    // One meter tick: the active panels' and thumbnails' meters. 0.
    int32_t updateMeters();

    // Null when not made.
    QWidget* fixedWidget(int32_t index) const;
    const QList<Widget_SelChModuleAbstract*>& activePanels() const { return m_activePanels; }
    const QList<Widget_AbstractModuleThumb*>& activeThumbs() const { return m_activeThumbs; }
    bool isMeterTimerRunning() const { return m_meterTimer != 0; }
    bool isMenuWithSends() const { return m_menuWithSends; }

public slots:
    void pressedModuleThumb(UIWidgets::PAButton* button);
    void paintModuleThumbBackground(ZEPHRA::Widget_AbstractModuleThumb& thumb, QPainter& painter);
    void menuCopy();
    void menuPaste();
    void menuDefault();
    void menuCopyWithSend();

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createPanels();
    void createThumbnails();
    void createAnalyserOffset();
    void stopOwnMeters();
    void rebuildMenu();
    void stopMeterTimer();
    // The key goes to the selected module's panels and the focused thumbnails.
    void forwardKey(UIWidgets::HUIButtonEvent* event, bool press);
    // The thumbnail blinks and takes the focus, every other active one neither.
    void markThumb(Widget_AbstractModuleThumb* selected);
    void switchShiftOff();
    bool withSends() const;

    std::array<QWidget*, FixedCount> m_fixed {};
    QList<Widget_SelChModuleAbstract*> m_activePanels;
    QList<Widget_AbstractModuleThumb*> m_activeThumbs;
    int m_meterTimer = 0;
    // Between opening and closing: the meters run only then.
    bool m_open = false;
    bool m_pageNotifications = false;
    bool m_openedByBookmark = false;
    int32_t m_homeKeyModeAtOpen = 0;
    bool m_menuWithSends = false;
};

} // namespace ZEPHRA

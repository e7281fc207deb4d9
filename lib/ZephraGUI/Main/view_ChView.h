#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraGUI/Main/view_AbstractMain.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QFocusEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PALabel;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_AbstractModuleThumb;
class Widget_ChNamePlate;
class Widget_FaderOnButton;
class Widget_Meter;
class Widget_Slider;
struct ZephraWidgetRecord;

// The CH VIEW screen: one channel shown whole over the main views, with its name plate and
// channel keys, safe buttons, a row of large module thumbnails with header controls and small
// meters, a column of routing thumbnails and the fader section. Pressing a thumbnail selects its
// module; pressing the selected one again closes the CH VIEW and opens the module's view. GUI
// thread only.
class View_ChView : public View_AbstractMain {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        DirectOutPointSlot = 1,
        PatchSourceSlot = 2,
        ModuleSlot = 3,
        RelationSlot = 4,
        CurrentUserSlot = 5,
        FadingSlot = 6,
        FaderBankSlot = 7,
    };
    // The fader bank that has no CH VIEW.
    static constexpr int32_t kClosingBank = 6;
    // The tick of the thumbnails' own meters while the view is open.
    static constexpr int kMeterTickMs = 60;

    View_ChView(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ChView() override;

    // UIWidgets::View
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    // UIWidgets::PAWidget
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // ZephraView
    bool hasContextMenu() const override { return true; }
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // The thumbnails and every control that depends on the channel's kind.
    int32_t rebuild();
    // Blinks the thumbnail of the selected module and gives it the focus; writes the first
    // thumbnail's module when the selected one has none here. False while a slider keeps the
    // focus or without a module to select.
    bool selectModule();
    // The face of the "Recall Safe" key: 0 off, 1 on for everything, 2 on for chosen targets.
    static int32_t recallSafeFace(const UIWidgets::PAWidget& button);
    // The channel "ChInc" or "ChDec" steps to: across kinds, never the monitor.
    static ZephraChInfo steppedChannel(const ZephraChInfo& from, bool next);

    const QList<Widget_AbstractModuleThumb*>& mainThumbs() const { return m_mainThumbs; }
    const QList<Widget_AbstractModuleThumb*>& sideThumbs() const { return m_sideThumbs; }
    const QList<Widget_Meter*>& thumbMeters() const { return m_thumbMeters; }
    Widget_AbstractModuleThumb* thumb(int32_t code) const;
    Widget_Slider* levelSlider() const { return m_levelSlider; }
    Widget_Slider* panSlider() const;
    UIWidgets::PALabel* patchLabel() const { return m_patchLabel; }
    Widget_FaderOnButton* faderOnKey() const { return m_faderOn; }
    bool isStereoPair() const { return m_stereo; }
    bool isFadingLevelBound() const { return m_fadingBound; }
    const QString& faderLevelPath() const { return m_faderLevelPath; }
    const QString& fadingLevelPath() const { return m_fadingLevelPath; }
    int32_t builtKind() const { return m_builtKind; }
    bool isMeterTickRunning() const { return m_meterTimer != 0; }

public slots:
    void menuCopy();
    void menuPaste();
    void menuDefault();
    void menuCopyWithSend();
    void releasedCloseButton();
    void releasedChIncDecButton();
    void releasedSettingRecallsafe();
    void releasedChAttributeButton();
    void pressedThumbneils(UIWidgets::PAButton* sender);
    void chNamePlateMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void recallSafeButtonPaintEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintThumbBackgroundSub(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void paintFocusFrame(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void paintSelectFrame(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void paintThumbnailMain(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintThumbnailMeterBaseEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintThumbnailMeterBaseRightEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintThumbnailMeterBaseLeftEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void focusEventViewWidget(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void delegateSliderPaintEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void refreshFocus(uint8_t factor);
    void paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintSettingRecallSafeButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void delegatePositionChanged();

protected:
    // A black ground: the CH VIEW covers the main view below it.
    void paintEvent(QPaintEvent* event) override;
    // The meter tick: the thumbnails repaint their meters only.
    void timerEvent(QTimerEvent* event) override;

private:
    // Construction.
    void connectControls();
    void replaceFaderOnPlace();
    // Kind-dependent controls.
    void updateStereoPair();
    void updateNamePlate();
    void updateFixedControls();
    void updatePatchLabel();
    void updatePan();
    void updateChannelMeters();
    void updateLevelPaths();
    void updateLevelBinding();
    // Thumbnails (view_ChViewThumbs.cpp).
    Widget_AbstractModuleThumb* createThumb(QWidget* parent, int32_t code, int32_t style) const;
    void buildMainRow(const std::vector<int32_t>& codes);
    void buildSideColumn(const std::vector<int32_t>& codes);
    void placeHeaders();
    int32_t buildThumbMeters();
    int32_t addThumbMeter(
        const QRect& container, bool leftEdge, int32_t corners, int32_t group, int32_t point, int32_t position);
    UIWidgets::PAWidget* placeMeterRecord(const ZephraWidgetRecord& layout, int edge, int top, int32_t tag);
    void clearMainRow();
    void clearSideColumn();
    void clearThumbMeters();
    void bindThumb(Widget_AbstractModuleThumb& thumb);
    void rebindThumbs();
    void refreshThumbMeterPositions();
    int32_t meterPosition() const;
    void setFxHeaderText();
    QList<Widget_AbstractModuleThumb*> allThumbs() const;
    // Slots and paths.
    bool isSlotBound(uint32_t slot) const;
    // The console view LayerMain shows, and its name; null without one.
    const ZephraView* layerMainView(QString& name) const;
    void refreshChannelState();
    void followSelectedChannel();
    // Menu.
    void rebuildContextMenu();
    void pasteAndRebuild();

    bool m_fadingBound = false;
    int32_t m_builtKind = 17;
    UIWidgets::PALabel* m_patchLabel = nullptr;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_links;
    QList<Widget_AbstractModuleThumb*> m_mainThumbs;
    QList<UIWidgets::PABase*> m_containers;
    QList<Widget_AbstractModuleThumb*> m_sideThumbs;
    QList<Widget_Meter*> m_thumbMeters;
    QList<UIWidgets::PAWidget*> m_thumbMeterBases;
    QList<UIWidgets::PABase*> m_separators;
    Widget_Slider* m_levelSlider = nullptr;
    UIWidgets::PALabel* m_levelLabel = nullptr;
    Widget_FaderOnButton* m_faderOn = nullptr;
    bool m_stereo = false;
    ZephraChInfo m_pairLower;
    ZephraChInfo m_pairHigher;
    QPointer<QWidget> m_focusWidget;
    QString m_faderLevelPath;
    QString m_fadingLevelPath;
    bool m_menuWithSends = false;
    int m_meterTimer = 0;
    // The GUI module when CH VIEW opened: a main view without a module of its own (the
    // overview) gets it back at the close, so its selected block stays selected.
    int32_t m_moduleAtOpen = ZephraGUIUtil::kNoModule;
};

} // namespace ZEPHRA

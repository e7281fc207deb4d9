#pragma once

#include "FaderBank/faderbank_DCAChList.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraGUI/Main/view_AbstractMain.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QList>
#include <QPoint>
#include <QTimeLine>

#include <cstdint>
#include <map>

namespace UIWidgets {
class PATableCell;
}

namespace ZEPHRA {

class Widget_ChBar;
class Widget_ScrollBar;
class ZephraChStripCollection;

// The OVERVIEW screen: a horizontally paged row of channel strips (one channel bar per strip of
// the selected fader bank, 8 to an 800-pixel page) that all stand at one vertical offset, in
// two modes (the module area, or the fader sections), with the Home key, the GUI module
// parameters, the fade-in on open, bookmarks and the channel copy and paste menu. The bars of
// every console channel are built once and move between the table and a cache of spare cells.
// GUI thread only.
class View_Overview : public View_AbstractMain,
                      public UIWidgets::PATable::ICallBack,
                      public FaderBank::DCAChList::IFaderBankChangedCallback {
    Q_OBJECT
public:
    enum OverviewMode : int32_t { ModuleArea = 0, FaderSection = 1 };
    Q_ENUM(OverviewMode)

    static constexpr int kPageWidth = 800;
    static constexpr int kStripsPerPage = 8;
    static constexpr int kStripWidth = 97;
    static constexpr int kEdgeStripWidth = 109;
    static constexpr int kPageMargin = 12;
    // The visible height of a bar; its last 418 pixels are the fader section.
    static constexpr int kBarWindow = 418;
    static constexpr int kMeterTickMs = 60;
    // The strips' vertical scrolls that are not mode changes.
    static constexpr int kRowScrollMs = 150;
    static constexpr int kFadeMs = 800;
    // eventOpen's answer while the fade runs: the opened step waits for its end.
    static constexpr int32_t kOpenDeferred = 10;
    static constexpr int32_t kNoBank = 10;

    // The paged table: the first move of a drag decides whether it pages (horizontal) or is
    // passed on to the view (vertical).
    class OverviewTable : public UIWidgets::PATable {
    public:
        OverviewTable(View_Overview& view, QWidget* parent, int32_t cellCount);

        // 0 undecided, 1 horizontal, 2 vertical.
        int32_t dragDirection() const { return m_direction; }
        // The cells, then the content widened to whole pages: the last page starts at its own
        // page offset however few strips it has.
        int32_t layoutCells() override;

    protected:
        void mousePressEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;

    private:
        // The event in the view's coordinates, handed to the view.
        void passOn(QMouseEvent* event);

        View_Overview& m_view;
        int32_t m_direction = 0;
        QPoint m_last;
    };

    // "View_Overview" in LayerMain, kept when closed; refused while the Home key shows the
    // selected channel only, unless a bookmark opens it.
    class ViewHolder_Overview : public UIWidgets::ViewHolder {
    public:
        ViewHolder_Overview(QObject* parent, const char* layerName, const char* viewName, bool keepInstance);
        bool canOpen(const QVariantMap& properties) override;
        UIWidgets::View* createView(QWidget* parent) override;
    };

    View_Overview(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    // Leaves the fader-bank callbacks first: the list is process-wide.
    ~View_Overview() override;

    // UIWidgets::View
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    // UIWidgets::PAWidget
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    // ZephraView
    bool hasContextMenu() const override { return true; }
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;
    // UIWidgets::PATable::ICallBack
    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;
    // FaderBank::DCAChList::IFaderBankChangedCallback
    void onFaderBankChanged(int32_t bank) override;

    // The fader-bank change itself: 0x80000000 (and a debug line) for an id of 10 or more.
    int32_t changeFaderBank(int32_t bank);
    OverviewMode overviewMode() const;
    // The Home key's mode as this program applies it.
    int32_t effectiveHomeKeyMode() const;
    int32_t applyHomeKeyMode();
    int32_t toggleOverviewMode();

    // The strip row.
    int32_t rebuildStrips(bool recompute);
    int32_t updateFocus(int32_t startIndex);
    int32_t scrollToStrip(int32_t index);
    int32_t scrollVertical(int32_t offset, bool pageOnly, bool animated, int32_t durationMs);
    int32_t stripOfViewChannel(bool exact) const;
    bool isTargetChannel(const ZephraChInfo& stripChannel, const ZephraChInfo& target);
    int32_t stopBarScrolling();
    int32_t updateStripModes();
    int32_t recomputeChannelStrips(const ZephraChInfo& channel);

    OverviewTable* table() const { return m_table; }
    const QList<Widget_ChBar*>& strips() const { return m_strips; }
    Widget_ChBar* visibleFirstBar() const { return m_visibleFirstBar; }
    int32_t focusedStrip() const { return m_focusedStrip; }
    int32_t faderBank() const { return m_bank; }
    int32_t rememberedOffset() const { return m_rememberedOffset; }
    bool isAnimating() const { return m_animating != 0; }
    bool isFading() const;
    size_t spareCellCount() const { return m_spareCells.size(); }
    Widget_ScrollBar* scrollBar() const { return m_scrollBar; }

public slots:
    void menuCopy();
    void menuPaste();
    void menuDefault();
    void menuCopyWithSend();
    void updateVisibleChBar();
    void chBarAnimationFinished(ZEPHRA::Widget_ChBar& chBar);
    void paintFloated(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    using SpareCells = std::map<ZephraChInfo, UIWidgets::PATableCell*>;

    // The meters tick while the view is open and shown: covered by another screen it shows none.
    void startMeters();
    void stopMeters();
    void tickMeters();
    // Construction.
    void buildChannelList();
    void prebuildBars();
    // Not none, unknown or a roll-out placeholder.
    static bool isRealChannel(const ZephraChInfo& channel);
    // Cells and bars.
    static Widget_ChBar* barOf(UIWidgets::PATableCell* cell);
    UIWidgets::PATableCell* newCell(const ZephraChInfo& channel);
    UIWidgets::PATableCell* takeCell(const ZephraChInfo& channel);
    void stashCell(UIWidgets::PATableCell* cell);
    void stashAllCells();
    void attachBar(QWidget* parent, UIWidgets::PATableCell* cell, int32_t index);
    int32_t replaceCell(int32_t index, const ZephraChInfo& channel);
    int32_t updateStrips(bool recompute);
    void collectStrips();
    void equaliseBarHeights();
    void hideTableMeters();
    ZephraChInfo bankChannel(int32_t index) const;
    // The bank's channel, or for a stereo pair the side the view's channel is on.
    ZephraChInfo stripChannel(int32_t index) const;
    // The first strip of the current page and how many strips it has.
    int32_t pageFirstStrip() const;
    int32_t pageStripCount() const;
    int32_t faderSectionOffset() const;
    int32_t lowestModuleOffset() const;
    int32_t visibleOffset() const;
    // Mode changes.
    void setOverviewMode(OverviewMode mode);
    int32_t switchMode(OverviewMode mode, int32_t target);
    int32_t updateModuleParameter();
    void switchSendsOnFaderOff();
    bool isSendsOnFaderOn() const;
    // Menu.
    void rebuildContextMenu();
    int32_t changedFocus(const QVariantMap& properties);
    int32_t changedSelectedStrip(const QVariantMap& properties);
    static int32_t stripOfOrigin(uint8_t origin);
    int32_t homeKeyPressed();

    // Strip-row state.
    uint8_t m_animating = 0;
    int32_t m_rememberedOffset = 0;
    int32_t m_bank = kNoBank;
    UIWidgets::PAWidget* m_base = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    QPoint m_dragPoint;
    uint8_t m_dragging = 0;
    ZephraChStripCollection* m_collection = nullptr;
    int32_t m_focusedStrip = -1;
    OverviewTable* m_table = nullptr;
    ZephraMMSLinkControl m_linkControl;
    SpareCells m_spareCells;
    int m_meterTimer = 0;
    uint8_t m_metering = 0;
    QList<Widget_ChBar*> m_strips;
    Widget_ChBar* m_visibleFirstBar = nullptr;
    QList<ZephraChInfo> m_channelList;
    // View state.
    uint8_t m_firstRefresh = 1;
    uint8_t m_openedByBookmark = 0;
    int32_t m_homeKeyMode = 0;
    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_moduleAddress;
    QTimeLine m_fade;
    UIWidgets::PAWidget* m_floating = nullptr;
    uint8_t m_menuWithSends = 0;
};

} // namespace ZEPHRA

#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QPoint>

#include <cstdint>
#include <map>
#include <vector>

namespace ZEPHRA {

class Widget_EditorChStrip;
class Widget_ScrollBar;

// One strip a strip view shows: its channel and the focus id of its index in the bank.
struct ChStripEntry {
    ZephraChInfo channel;
    uint8_t focusId;
};

// The scroll area of a strip row: a release snaps to a page only after a swipe; a short or slow
// drag leaves the row where the drag left it.
class widget_EditorStripScrollArea : public UIWidgets::PAScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinDragPoints = 3;
    static constexpr int kSwipeDistance = 50;

    using UIWidgets::PAScrollArea::PAScrollArea;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_dragPoints = 0;
    QPoint m_lastDragPoint;
};

// A horizontally scrolling row of editor strips that pages by eight, with a thin scroll bar and
// optional edge shades. It keeps one parked strip per channel of the mixer type, so a bank change
// reuses strips instead of building them; a strip is always shown, parked or deleted. A 50 ms
// timer repaints the meters of the strips in view. GUI thread only.
class Widget_EditorChStripUnit : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 50;
    static constexpr int kStripPitch = 52;
    static constexpr int kPageStrips = 8;
    static constexpr int kPageWidth = 424;
    static constexpr int kScrollBarHeight = 10;
    static constexpr int kMeterIntervalMs = 50;
    static constexpr uint32_t kSelectedChSlot = 0;

    Widget_EditorChStripUnit(QWidget* parent, bool shades);
    ~Widget_EditorChStripUnit() override;

    void setShadesVisible(bool visible);
    // 0; 0x80000000 without content base.
    int32_t setStrips(const std::vector<ChStripEntry>& entries);
    void scrollToSelectedChannel();
    void setMasterMode(uint8_t masterMode) { m_masterMode = masterMode; }
    uint8_t masterMode() const { return m_masterMode; }

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // The left edge of the strip at `index`.
    int stripX(int index) const;
    // The content width for `count` strips.
    int contentWidth(int count) const;

    const std::vector<Widget_EditorChStrip*>& strips() const { return m_strips; }
    size_t pooledCount() const { return m_pool.size(); }
    bool isPooled(const Widget_EditorChStrip* strip) const;
    widget_EditorStripScrollArea& scrollArea() { return m_scrollArea; }
    UIWidgets::PAWidget* contentBase() const { return m_contentBase; }
    Widget_ScrollBar* scrollBar() const { return m_scrollBar; }
    bool isMeterTimerRunning() const { return m_timerId != 0; }
    // The strips the meter pass repaints at the present offset.
    std::vector<Widget_EditorChStrip*> stripsInMeterRange() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildStripPool();
    Widget_EditorChStrip* newStrip(const ZephraChInfo& channel, uint8_t masterFlag);
    int32_t parkStrip(Widget_EditorChStrip* strip);
    Widget_EditorChStrip* takeStrip(const ZephraChInfo& channel, int index);
    int32_t replaceStrip(int index, const ZephraChInfo& channel);
    void updateStripsInPlace(const std::vector<ChStripEntry>& entries);
    void placeScrollBar();
    void stopMeterTimer();
    ZephraChInfo readSelectedChannel() const;
    int shadeInset() const { return m_shades != 0 ? 10 : 0; }

    uint8_t m_masterMode = 0;
    UIWidgets::PAWidget* m_contentBase = nullptr;
    widget_EditorStripScrollArea m_scrollArea;
    Widget_ScrollBar* m_scrollBar = nullptr;
    std::map<ZephraChInfo, Widget_EditorChStrip*> m_pool;
    std::vector<Widget_EditorChStrip*> m_strips;
    uint8_t m_shades;
    UIWidgets::PAWidget* m_leftShade = nullptr;
    UIWidgets::PAWidget* m_rightShade = nullptr;
    int m_timerId = 0;
};

} // namespace ZEPHRA

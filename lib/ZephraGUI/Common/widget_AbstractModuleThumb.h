#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include "ZephraCore/ZephraChInfo.h"

#include <QString>
#include <QTimeLine>
#include <QVariantMap>

#include <cstdint>
#include <initializer_list>
#include <memory>

class QPixmap;
class QRegion;

namespace UIWidgets {
class IGUISystem;
class PAMeter;
} // namespace UIWidgets

namespace ZEPHRA {

// Where a module thumbnail lives.
enum ThumbStyle : int32_t { ThumbChannelBar = 0, ThumbChView = 1, ThumbSelCh = 2 };

// The base of every module thumbnail: a pressable tile that pictures one processing block of
// one channel and opens that block's view when its owner asks. It holds the channel, the display
// style, an optional cached picture, a blinking selected frame and a focus frame, and paints in
// a fixed order with hooks for the owner (signals) and the subclass (virtual operations); the
// overlay (meters) is painted last and can be repainted alone. GUI thread only.
class Widget_AbstractModuleThumb : public UIWidgets::PAButton {
    Q_OBJECT
public:
    Widget_AbstractModuleThumb(QWidget* parent, int32_t moduleIndex);
    ~Widget_AbstractModuleThumb() override;

    virtual int32_t setThumbChInfo(const ZephraChInfo& channel);
    // 0x80000000 without a cache.
    virtual int32_t invalidate();
    virtual int32_t recompute();
    virtual int32_t setBlinking(bool blinking);
    virtual int32_t setThumbStyle(int32_t style);
    virtual bool acceptsFocus();
    virtual int32_t takeFocus();
    virtual bool hasThumbFocus();
    // Clears the focus of the thumbnail and every widget below it. 0.
    virtual int32_t dropFocus();
    virtual int32_t setOpenProperties(const QVariantMap& properties);
    // Whether a paint of `region` covers only the overlay.
    virtual bool isOverlayRegion(const QRegion& region);
    virtual int32_t updateOverlay();
    // Opens the module view through the GUI system, carrying the overview's scroll position.
    virtual int32_t openModule();
    // What openModule opens the module view with.
    QVariantMap moduleOpenProperties(const UIWidgets::IGUISystem& guiSystem) const;
    virtual int32_t paintOverlay(QPainter& painter);
    virtual int32_t paintContent(QPainter& painter);
    // The own focus or selected frame (styles 0 and 2).
    virtual int32_t paintFrame(QPainter& painter);
    // Whether the picture shows a focus or selected frame, the only part a blink step changes.
    virtual bool showsFrame() const { return true; }

    // True creates a cache of the current size (0x80000000 when it cannot be made); false
    // deletes it. 0.
    int32_t setPixmapCache(bool on);
    int32_t setFrameCorners(int32_t corners);
    bool isChViewStyle() const { return m_style == ThumbChView; }

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    const ZephraChInfo& chInfo() const { return m_channel; }
    int32_t thumbStyle() const { return m_style; }
    int32_t moduleIndex() const { return m_moduleIndex; }
    bool isBlinking() const { return m_blinking; }
    bool hasPixmapCache() const { return m_cache != nullptr; }
    int32_t frameCorners() const { return m_frameCorners; }
    const QString& moduleViewName() const { return m_moduleViewName; }
    const QVariantMap& openProperties() const { return m_openProperties; }
    // 0.3 + 0.7 x (1 - v) of the blink; 0.95 and more count as 1.
    double blinkOpacity() const;
    QTimeLine& blinkTimeLine() { return m_blinkTimeLine; }

signals:
    void paintBackground(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void paintFocusFrameEvent(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void paintSelectFrameEvent(ZEPHRA::Widget_AbstractModuleThumb& widget, QPainter& painter);
    void refreshFocus(uint8_t factor);

public slots:
    void updateBlink();

protected:
    void setModuleViewName(const QString& name) { m_moduleViewName = name; }
    // The overlay update of thumbnails with meters: when a meter's picture changed, the meter
    // region repaints, and so does each shown meter over it (null meters are skipped).
    void repaintChangedMeters(std::initializer_list<UIWidgets::PAMeter*> meters, const QRegion& region);
    void paintEvent(QPaintEvent* event) override;

private:
    ZephraChInfo m_channel;
    std::unique_ptr<QPixmap> m_cache;
    int32_t m_style = ThumbChannelBar;
    int32_t m_moduleIndex;
    bool m_cacheStale = true;
    bool m_blinking = false;
    QTimeLine m_blinkTimeLine;
    QString m_moduleViewName;
    QVariantMap m_openProperties;
    int32_t m_frameCorners = 0;
    bool m_blinkRepaint = true;
};

} // namespace ZEPHRA

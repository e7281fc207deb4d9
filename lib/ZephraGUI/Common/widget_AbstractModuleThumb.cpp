/*
 * Paints a module thumbnail in layers: background signal, content, frame, then overlay. With a
 * cache on, the first two are kept in a pixmap, and invalidate() marks it stale so that the next
 * paintEvent() redraws it. The blink timeline only supplies an opacity that the frame reads while
 * it paints, so a blink step leaves the cache as it is. When isOverlayRegion() accepts the region
 * of a paint, the overlay is drawn alone. Opening the module view is separate from painting and
 * needs a view name and a GUI system.
 */
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAMeter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFrameMargin = 10;
    const char* const kFocusFrame = ":/ModuleThumb/thumb_frame_focus";
    const char* const kSelectedFrame = ":/ModuleThumb/thumb_frame_selected";

    // The function-local static runs the loop once, with the first thumbnail built; later
    // thumbnails skip it. paintFrame() looks these images up by the same names.
    void registerFrameImages()
    {
        static const bool registered = [] {
            for (const char* path : { ":/ModuleThumb/thumb_frame_focus_round",
                     ":/ModuleThumb/thumb_frame_selected_round", ":/ModuleThumb/thumb_frame_round" }) {
                // Already registered elsewhere is as good.
                (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
            }
            return true;
        }();
        (void)registered;
    }
} // namespace

// The timeline is a member and also has this widget as its parent. Members are destroyed before
// the QObject base, so the timeline has left the child list by the time the base deletes its
// children.
Widget_AbstractModuleThumb::Widget_AbstractModuleThumb(QWidget* parent, int32_t moduleIndex)
    : PAButton(parent, 2, QString(), 0)
    , m_moduleIndex(moduleIndex)
    , m_blinkTimeLine(kFocusPulseDurationMs, this)
{
    setUpFocusPulse(m_blinkTimeLine, nullptr);
    connect(&m_blinkTimeLine, &QTimeLine::valueChanged, this, &Widget_AbstractModuleThumb::updateBlink);
    registerFrameImages();
}

Widget_AbstractModuleThumb::~Widget_AbstractModuleThumb() = default;

// Stores the channel without a repaint or a stale mark, so a cached picture stays as it is until
// invalidate() is called.
int32_t Widget_AbstractModuleThumb::setThumbChInfo(const ZephraChInfo& channel)
{
    m_channel = channel;
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::invalidate()
{
    // Failure here also means that no repaint was asked for. A caller that needs one in either
    // case calls update() itself, as modelValueChanged() does.
    if (m_cache == nullptr)
        return UIWidgets::kResultFailed;
    m_cacheStale = true;
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::recompute()
{
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::setBlinking(bool blinking)
{
    // A repeated call must not restart a running pulse.
    if (blinking == m_blinking)
        return UIWidgets::kResultOk;
    m_blinking = blinking;
    if (blinking) {
        if (m_blinkTimeLine.state() != QTimeLine::Running)
            m_blinkTimeLine.start();
    } else {
        if (m_blinkTimeLine.state() == QTimeLine::Running)
            m_blinkTimeLine.stop();
        // stop() leaves the timeline where it halted, and a focused frame is painted with
        // blinkOpacity() even when nothing blinks. Without the rewind it would keep the opacity of
        // that moment.
        m_blinkTimeLine.setCurrentTime(0);
    }
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::setThumbStyle(int32_t style)
{
    m_style = style;
    update();
    return UIWidgets::kResultOk;
}

bool Widget_AbstractModuleThumb::acceptsFocus()
{
    return false;
}

int32_t Widget_AbstractModuleThumb::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

bool Widget_AbstractModuleThumb::hasThumbFocus()
{
    return hasFocus();
}

int32_t Widget_AbstractModuleThumb::dropFocus()
{
    clearFocus();
    for (QWidget* child : findChildren<QWidget*>())
        child->clearFocus();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::setOpenProperties(const QVariantMap& properties)
{
    m_openProperties = properties;
    return UIWidgets::kResultOk;
}

// The base claims no overlay, so each paint draws all layers. A subclass that returns true for a
// region gets only paintOverlay() for it.
bool Widget_AbstractModuleThumb::isOverlayRegion(const QRegion&)
{
    return false;
}

int32_t Widget_AbstractModuleThumb::updateOverlay()
{
    return UIWidgets::kResultOk;
}

void Widget_AbstractModuleThumb::repaintChangedMeters(
    std::initializer_list<UIWidgets::PAMeter*> meters, const QRegion& region)
{
    if (!UIWidgets::PAMeter::takeReadings(meters))
        return;
    update(region);
    // A shown meter is an opaque child over its place: the toolkit takes that place out of the
    // thumbnail's own repaint, so the meter is asked as well.
    for (UIWidgets::PAMeter* meter : meters) {
        if (meter != nullptr)
            meter->update();
    }
}

int32_t Widget_AbstractModuleThumb::openModule()
{
    if (m_moduleViewName.isEmpty())
        return UIWidgets::kResultFailed;
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (guiSystem == nullptr)
        return UIWidgets::kResultFailed;
    return guiSystem->openView(m_moduleViewName, moduleOpenProperties(*guiSystem), true);
}

QVariantMap Widget_AbstractModuleThumb::moduleOpenProperties(const UIWidgets::IGUISystem& guiSystem) const
{
    // Works on a copy, so the scroll position never enters the stored properties. Without an
    // overview holder the copy goes out as it was set.
    QVariantMap properties = m_openProperties;
    if (UIWidgets::ViewHolder* overview = guiSystem.holder(QStringLiteral("View_Overview")))
        properties[QStringLiteral("_ScrollVertical")] = overview->viewInfo().property(QStringLiteral("_ChBarScroll"));
    return properties;
}

int32_t Widget_AbstractModuleThumb::paintOverlay(QPainter&)
{
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::paintContent(QPainter&)
{
    return UIWidgets::kResultOk;
}

// A timeline value of 0.5 gives 0.65 and a value of 1 gives 0.3. A value of 0.05 gives 0.965,
// which the threshold lifts to 1.0.
double Widget_AbstractModuleThumb::blinkOpacity() const
{
    const double opacity = 0.3 + 0.7 * (1.0 - m_blinkTimeLine.currentValue());
    return opacity >= 0.95 ? 1.0 : opacity;
}

int32_t Widget_AbstractModuleThumb::paintFrame(QPainter& painter)
{
    // Focus wins over blinking when both hold; with neither, nothing is drawn and the result is
    // still success.
    const bool focused = hasThumbFocus();
    if (!focused && !m_blinking)
        return UIWidgets::kResultOk;
    const QString frame = QString::fromLatin1(focused ? kFocusFrame : kSelectedFrame);
    const QPixmap corner = UIWidgets::ResourceCache::instance().pixmap(frame + QStringLiteral("_round"));
    if (corner.isNull())
        return UIWidgets::kResultFailed;
    // The right and bottom quarters take the odd pixel. A corner image 21 wide in a viewport 100
    // wide gives hw 10 and right 89, and the right quarter, 11 wide, ends exactly at 100.
    const int hw = corner.width() / 2;
    const int hh = corner.height() / 2;
    const QSize viewport = painter.viewport().size();
    const int right = hw + viewport.width() - corner.width();
    const int bottom = hh + viewport.height() - corner.height();
    const QRect boxes[4]
        = { QRect(0, 0, hw, hh), QRect(right, 0, hw, hh), QRect(0, bottom, hw, hh), QRect(right, bottom, hw, hh) };
    const QRect quarters[4] = { QRect(0, 0, hw, hh), QRect(hw, 0, corner.width() - hw, hh),
        QRect(0, hh, hw, corner.height() - hh), QRect(hw, hh, corner.width() - hw, corner.height() - hh) };
    const QPoint places[4] = { QPoint(1, 0), QPoint(right, 0), QPoint(1, bottom), QPoint(right, bottom) };

    QPixmap layer(viewport);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished layer is drawn onto the widget.
        QPainter layerPainter(&layer);
        layerPainter.setOpacity(blinkOpacity());
        // Bits 0 to 3 stand for top-left, top-right, bottom-left and bottom-right, so 5 rounds
        // both left corners. Those boxes are cut from the clip first, or the square corners of the
        // nine-patch would show beneath the round ones.
        if (m_frameCorners != 0) {
            QRegion kept(QRect(QPoint(0, 0), viewport));
            for (int bit = 0; bit < 4; ++bit) {
                if ((m_frameCorners & (1 << bit)) != 0)
                    kept -= QRegion(boxes[bit]);
            }
            layerPainter.setClipRegion(kept);
        }
        UIWidgets::paintNinePatchImage(
            layerPainter, rect().adjusted(1, 0, -1, 0), frame, kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
        // The round pieces belong in the places just cut out, so the clip has to go before they
        // are drawn.
        layerPainter.setClipping(false);
        for (int bit = 0; bit < 4; ++bit) {
            if ((m_frameCorners & (1 << bit)) != 0)
                layerPainter.drawPixmap(places[bit], corner, quarters[bit]);
        }
    }
    painter.save();
    painter.drawPixmap(0, 0, layer);
    painter.restore();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::setPixmapCache(bool on)
{
    if (!on) {
        m_cache.reset();
        return UIWidgets::kResultOk;
    }
    // An existing cache is kept at the size it was made with. After a resize, it has to be
    // switched off and on again to match.
    if (m_cache != nullptr)
        return UIWidgets::kResultOk;
    auto cache = std::make_unique<QPixmap>(size());
    if (cache->isNull())
        return UIWidgets::kResultFailed;
    m_cache = std::move(cache);
    // A new pixmap has no defined contents; the stale mark makes the next cached paint fill it
    // before it is shown.
    m_cacheStale = true;
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::setFrameCorners(int32_t corners)
{
    m_frameCorners = corners;
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractModuleThumb::modelValueChanged(uint32_t, ModelFramework::IModelData*)
{
    // Without a cache the plain repaint below is all there is.
    (void)invalidate();
    update();
    return UIWidgets::kResultOk;
}

void Widget_AbstractModuleThumb::updateBlink()
{
    // A subclass whose picture has no frame returns false from showsFrame() and is spared a
    // repaint for each blink step.
    if (m_blinkRepaint && showsFrame())
        UIWidgets::MeterClock::instance().updateOnNextFrame(this);
}

void Widget_AbstractModuleThumb::paintEvent(QPaintEvent* event)
{
    if (event == nullptr)
        return;
    QPainter painter(this);
    // The tile's background is the whole bar picture laid under the thumbnail, reaching over its
    // neighbours. Drawn through a painter with a clip of its own (the editor's screen cache), the
    // toolkit does not narrow that clip to each widget, so the thumbnail keeps to its event's part.
    painter.setClipRegion(event->region(), Qt::IntersectClip);
    if (!isOverlayRegion(event->region())) {
        // The ThumbChView style bypasses the cache and leaves its stale flag alone. After a switch
        // to another style the old cached picture returns, unless invalidate() was called in
        // between.
        if (m_cache != nullptr && m_style != ThumbChView) {
            if (m_cacheStale) {
                QPainter cachePainter(m_cache.get());
                emit paintBackground(*this, cachePainter);
                paintContent(cachePainter);
                cachePainter.end();
                m_cacheStale = false;
            }
            painter.drawPixmap(0, 0, *m_cache);
        } else {
            emit paintBackground(*this, painter);
            paintContent(painter);
        }
        if (m_style == ThumbChView) {
            const bool focused = hasThumbFocus();
            if (focused || m_blinking) {
                // The opacity must not outlast the signal. paintFrame() applies blinkOpacity() to
                // its own layer, so a leaked 0.65 would count twice and give about 0.42.
                painter.save();
                painter.setOpacity(blinkOpacity());
                if (focused)
                    emit paintFocusFrameEvent(*this, painter);
                else
                    emit paintSelectFrameEvent(*this, painter);
                painter.restore();
            }
            // The wheel and the arrows turn this block: the frame around it says so, as on
            // every other screen.
            if (focused)
                (void)paintFrame(painter);
        } else {
            // A missing corner image draws no frame.
            (void)paintFrame(painter);
        }
    }
    // Runs for both kinds of paint, and last, so that the overlay lies above the frame.
    paintOverlay(painter);
}

} // namespace ZEPHRA

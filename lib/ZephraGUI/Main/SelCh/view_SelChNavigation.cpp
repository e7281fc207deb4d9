/*
 * Slides a channel bar in and out and keeps it matched to the selected channel and open module.
 * Opening, notifications, refreshes and channel changes all meet in showBar, which reuses or
 * rebuilds m_chBar, applies one scroll offset and passes the state on to the overview.
 * m_pendingOffset carries an offset into the next showBar, with INT_MAX meaning none. One
 * animation object serves both directions, so eventOpen and eventClose each drop its old
 * connections before adding their own.
 */
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "klib/KVariant.h"

#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kOpenModuleSlot = 1;
    constexpr uint32_t kSelectedBankSlot = 2;
    // The bank whose channel changes leave the bar alone.
    constexpr int32_t kLockedBank = 6;
    // Below Qt's default of about 1.7, so the bar runs only slightly past its resting place before
    // settling back.
    constexpr qreal kOvershoot = 0.8;
} // namespace

void View_SelChNavigation::registerMetaType()
{
    qRegisterMetaType<VIEWTYPE>("ZEPHRA::View_SelChNavigation::VIEWTYPE");
}

View_SelChNavigation::View_SelChNavigation(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractNavigation(viewInfo, parent)
    , m_slideAnimation(this, "pos")
{
    registerMetaType();
    m_slideAnimation.setDuration(kSlideMs);
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(kOvershoot);
    m_slideAnimation.setEasingCurve(curve);
    setObjectName(QStringLiteral("View_SelChNavigation"));
    setParameterName(QStringLiteral("/ConsoleStatus/GUI:0/Module:0"), kOpenModuleSlot, false);
    setParameterName(QStringLiteral("/ConsoleSetup/FaderBank:0/SelectedBank:0"), kSelectedBankSlot, false);
}

int32_t View_SelChNavigation::viewTypeOf(const QVariantMap& properties)
{
    // Accepts the registered enum or whatever QVariant can turn into an int: the string "1" gives
    // 1, while "abc" or a missing key gives ModulePage. A number outside the enum is passed
    // through as it is.
    const QVariant type = properties.value(QStringLiteral("ViewType"));
    if (type.userType() == qMetaTypeId<VIEWTYPE>())
        return type.value<VIEWTYPE>();
    bool ok = false;
    const int32_t value = type.toInt(&ok);
    return ok ? value : ModulePage;
}

void View_SelChNavigation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

bool View_SelChNavigation::isChannelViewShown() const
{
    return guiSystem().layer(QStringLiteral("LayerChView")).currentView() == QLatin1String("View_ChView");
}

bool View_SelChNavigation::isBankLocked()
{
    // A missing model or a failed read counts as not locked, so the bar goes on following the
    // channel.
    ModelFramework::IModelData* bank = modelData(kSelectedBankSlot);
    if (bank == nullptr)
        return false;
    int32_t error = 0;
    const KVariant value = bank->getValue(0, nullptr, &error);
    return error >= 0 && value.getInteger() == kLockedBank;
}

int32_t View_SelChNavigation::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t opened = View_AbstractNavigation::eventOpen(rect, properties);
    if (opened < 0)
        return opened;
    // An absent key gives 0, not INT_MAX, so an opening without an offset asks for the top of the
    // bar.
    m_pendingOffset = properties.value(QStringLiteral("_ScrollVertical")).toInt();

    const QRect layer = viewInfo() ? guiSystem().layer(viewInfo()->layerName()).rect() : rect;
    // Starts one layer width left of zero at the layer's own height. With a layer at (0, 40) that
    // is 120 wide, the slide runs from (-120, 40) to (0, 40).
    m_slideStart = QPoint(-layer.width(), layer.top());
    m_slideAnimation.setStartValue(m_slideStart);
    m_slideAnimation.setEndValue(layer.topLeft());
    m_slideAnimation.setDirection(QAbstractAnimation::Forward);
    // Drops connections left by an earlier slide; otherwise a closing that was turned round would
    // still report closed at its end.
    m_slideAnimation.disconnect();

    int32_t result = UIWidgets::kResultOk;
    // A bar that has already slid in stands at 400 ms, so opening it again neither replays the
    // slide nor defers the result.
    const bool atEnd = m_slideAnimation.currentTime() == kSlideMs;
    if (!atEnd && m_slideAnimation.state() != QAbstractAnimation::Running) {
        if (m_slideAnimation.state() == QAbstractAnimation::Stopped)
            m_slideAnimation.start();
        else
            m_slideAnimation.resume();
        connect(&m_slideAnimation, &QAbstractAnimation::finished, this, &UIWidgets::View::opened);
        result = UIWidgets::kResultDeferred;
    }
    (void)showBar(viewTypeOf(properties), properties);
    return result;
}

int32_t View_SelChNavigation::eventOpened()
{
    return UIWidgets::kResultOk;
}

int32_t View_SelChNavigation::eventClose()
{
    // Without this, an opening slide interrupted by the close would still emit opened when it
    // finishes.
    m_slideAnimation.disconnect();
    const QAbstractAnimation::State state = m_slideAnimation.state();
    // Already heading out: stopped at 0 ms means the bar is gone and the close is complete at
    // once, while a slide halted on the way is set going again and defers the close.
    if (m_slideAnimation.direction() == QAbstractAnimation::Backward) {
        if (state == QAbstractAnimation::Stopped) {
            if (m_slideAnimation.currentTime() == 0)
                return UIWidgets::kResultOk;
            m_slideAnimation.start();
        } else if (state == QAbstractAnimation::Paused && m_slideAnimation.currentTime() != 0) {
            m_slideAnimation.resume();
        } else {
            return UIWidgets::kResultOk;
        }
    } else {
        // The same start and end values are played from 400 ms down to 0, so a close during the
        // opening slide turns back from where the bar stands.
        m_slideAnimation.setDirection(QAbstractAnimation::Backward);
        if (state == QAbstractAnimation::Stopped) {
            m_slideAnimation.start();
        } else if (state == QAbstractAnimation::Paused) {
            m_slideAnimation.resume();
        } else {
            m_slideAnimation.pause();
            m_slideAnimation.resume();
        }
    }
    connect(&m_slideAnimation, &QAbstractAnimation::finished, this, &UIWidgets::View::closed);
    return UIWidgets::kResultDeferred;
}

int32_t View_SelChNavigation::eventClosed()
{
    // The bar itself is kept, so the next opening with the same channel and type can reuse it.
    if (m_chBar != nullptr)
        m_chBar->resetThumbs();
    return UIWidgets::View::eventClosed();
}

int32_t View_SelChNavigation::showBar(int32_t type, const QVariantMap&)
{
    // Reuse needs both the same channel and the same type, since the type decides the bar's mode,
    // which is fixed at construction.
    if (m_chBar != nullptr && m_chBar->chInfo() == channel() && type == m_viewType) {
        ZephraGUIUtil::recomputeModuleThumbs(m_chBar);
    } else {
        m_viewType = type;
        Widget_ChBar::BarMode mode = Widget_ChBar::Navigation;
        if (type == SelChScreen) {
            mode = Widget_ChBar::Compact;
            // The compact bar starts at the top, whatever offset the opening or the previous bar
            // left behind.
            m_pendingOffset = 0;
        }
        if (m_chBar != nullptr) {
            // The old bar may be the sender of the change that rebuilds it.
            m_chBar->hide();
            m_chBar->deleteLater();
        }
        m_chBar = new (std::nothrow) Widget_ChBar(this, channel(), mode);
        if (m_chBar == nullptr)
            return UIWidgets::kResultFailed;
        // Locked only on a new bar, as a reused one keeps the lock it got when it was built.
        if (m_chBar->contentHeight() <= kFittingContent)
            m_chBar->scrollArea().setScrollLocked(true);
        connect(m_chBar, &Widget_ChBar::offsetChanged, this, &View_SelChNavigation::offsetChanged);
    }
    m_chBar->move(kBarX, 0);
    m_chBar->setActive(true);
    // An offset that brings the selection into sight wins over the pending one. If both are
    // INT_MAX the bar stays where it is; otherwise the pending value is used up here, so it cannot
    // act on a later call.
    const int32_t selection = m_chBar->offsetToShowSelection();
    const int32_t offset = selection != INT_MAX ? selection : m_pendingOffset;
    if (offset != INT_MAX) {
        m_chBar->setOffsetValue(offset, false);
        m_pendingOffset = INT_MAX;
    }
    m_chBar->show();
    return handOverToOverview();
}

int32_t View_SelChNavigation::handOverToOverview()
{
    if (zephraGUISystem() == nullptr)
        return UIWidgets::kResultFailed;
    UIWidgets::ViewHolder* overview = guiSystem().holder(QStringLiteral("View_Overview"));
    if (overview == nullptr || m_chBar == nullptr)
        return UIWidgets::kResultOk;
    // The compact bar's position is not handed over, so the overview keeps the scroll it got from
    // a module page. The channel is handed over for both types.
    if (m_viewType != SelChScreen)
        overview->viewInfo().setProperty(QStringLiteral("_ChBarScroll"), m_chBar->overviewScrollOffset());
    overview->viewInfo().setProperty(QStringLiteral("_ChInfo"), QVariant::fromValue(channel()));
    return UIWidgets::kResultOk;
}

void View_SelChNavigation::offsetChanged()
{
    (void)handOverToOverview();
}

int32_t View_SelChNavigation::updateChBarFocus()
{
    if (m_viewType != SelChScreen)
        return UIWidgets::kResultOk;
    if (m_chBar == nullptr)
        return UIWidgets::kResultFailed;
    return m_chBar->mode() == Widget_ChBar::Compact ? m_chBar->refreshThumbs() : UIWidgets::kResultOk;
}

int32_t View_SelChNavigation::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    (void)View_AbstractNavigation::modelValueChanged(slot, modelData);
    // The base class has already seen the change; only the bar's own reaction is skipped while the
    // channel view is shown or before a first bar exists.
    if (isChannelViewShown() || m_chBar == nullptr)
        return UIWidgets::kResultOk;
    if (slot == kSelectedChannelSlot) {
        if (!isBankLocked()) {
            // The scroll position is carried over only between channels of one kind. It must be
            // read before showBar, which replaces the bar.
            if (channel().getKind() == m_chBar->chInfo().getKind())
                m_pendingOffset = m_chBar->scrollArea().offsetValue();
            (void)showBar(m_viewType, QVariantMap());
        }
    } else if (slot == kOpenModuleSlot) {
        m_chBar->refreshThumbs();
        // INT_MAX means no scrolling is called for, so the user's position is kept.
        const int32_t offset = m_chBar->offsetToShowSelection();
        if (offset != INT_MAX)
            m_chBar->setOffsetValue(offset, false);
    }
    return UIWidgets::kResultOk;
}

int32_t View_SelChNavigation::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractNavigation::eventNotify(properties);
    // A notification with "ViewType" goes to showBar and is not examined for a focus update, even
    // if it carries both keys.
    if (properties.contains(QStringLiteral("ViewType"))) {
        (void)showBar(viewTypeOf(properties), properties);
    } else if (properties.value(QStringLiteral("_UpdateFocusFromSelChView")).toString() == QLatin1String("_UpdateFocus")
        && m_viewType == SelChScreen && m_chBar != nullptr) {
        (void)updateChBarFocus();
    }
    return result;
}

int32_t View_SelChNavigation::eventRefresh()
{
    const int32_t result = View_AbstractMain::eventRefresh();
    (void)showBar(m_viewType, QVariantMap());
    return result;
}

} // namespace ZEPHRA

/*
 * Supplies the default behaviour of console views on top of UIWidgets::View. The event handlers
 * run the base class first; opening and closing then close the context-menu layer, and some
 * notifications hide pop-ups. Menu changes, the top-view test and the focus query go through
 * zephraGUISystem(), which is null when the view runs in another GUI system, so each of them has
 * an answer for that case. The focus setters act only after isTopView() agrees.
 */
#include "ZephraGUI/ZephraView.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    const QString kContextMenuLayer = QStringLiteral("LayerContextMenu");

} // namespace

ZephraView::ZephraView(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : UIWidgets::View(viewInfo, parent)
{
    m_menu.clear();
}

ZephraView::~ZephraView()
{
    m_menu.clear();
}

ZephraGUISystem* ZephraView::zephraGUISystem() const
{
    // A checked cast, so a different GUI system gives null rather than a wrong pointer; callers
    // must test the result.
    return dynamic_cast<ZephraGUISystem*>(&guiSystem());
}

void ZephraView::closeContextMenuLayer()
{
    guiSystem().closeView(kContextMenuLayer, QString(), true);
}

int32_t ZephraView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = UIWidgets::View::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Reached only after the base has opened the view; a failed open leaves the layer as it was.
    closeContextMenuLayer();
    return 0;
}

int32_t ZephraView::eventRefresh()
{
    const int32_t result = UIWidgets::View::eventRefresh();
    // Folds positive base results into 0; negative ones pass through.
    return result < 0 ? result : 0;
}

int32_t ZephraView::eventClose()
{
    const int32_t result = UIWidgets::View::eventClose();
    if (result < 0)
        return result;
    closeContextMenuLayer();
    return 0;
}

int32_t ZephraView::eventNotify(const QVariantMap& properties)
{
    const int32_t result = UIWidgets::View::eventNotify(properties);
    const QVariant type = properties.value(QStringLiteral("_NotificationType"));
    if (type == QStringLiteral("_Recalled") || type == QStringLiteral("_ProjectChanged")) {
        // Done even when the base handler failed; findChildren searches nested children too, not
        // just direct ones.
        for (Widget_PopupMenu* popup : findChildren<Widget_PopupMenu*>())
            popup->hide();
    }
    return result;
}

bool ZephraView::hasContextMenu() const
{
    return false;
}

ZephraContextMenu& ZephraView::contextMenu()
{
    return m_menu;
}

int32_t ZephraView::notifyMenuConditionChanged()
{
    ZephraGUISystem* system = zephraGUISystem();
    return system ? system->onMenuConditionChanged() : kFailed;
}

bool ZephraView::isBookmarkable() const
{
    return true;
}

int32_t ZephraView::title(QString& text) const
{
    text = objectName();
    return 0;
}

int32_t ZephraView::bookmarkProperties(QVariantMap& /*properties*/) const
{
    return 0;
}

bool ZephraView::isClosable() const
{
    return true;
}

bool ZephraView::isTopView() const
{
    const ZephraGUISystem* system = zephraGUISystem();
    const ZephraView* current = system ? system->currentView() : nullptr;
    // Compares names, not pointers, so another view object with the same view name as the current
    // one also counts as top.
    return current && current->viewInfo() && viewInfo()
        && current->viewInfo()->viewName() == viewInfo()->viewName();
}

int32_t ZephraView::setDefaultFocus()
{
    if (!isTopView())
        return kFailed;
    UIWidgets::PASlider2* candidate = nullptr;
    QPoint candidateCorner;
    for (UIWidgets::PASlider2* slider : findChildren<UIWidgets::PASlider2*>()) {
        if (!slider->isVisible() || !slider->isEnabled())
            continue;
        // Corners are taken in this view's coordinates, as sliders under different parents could
        // not be compared by their own positions.
        const QPoint corner = slider->mapTo(this, QPoint(0, 0));
        // Both coordinates must be smaller to replace the candidate: after (50, 40), a slider at
        // (10, 20) takes over, one at (10, 40) does not.
        if (!candidate || (corner.x() < candidateCorner.x() && corner.y() < candidateCorner.y())) {
            candidate = slider;
            candidateCorner = corner;
        }
    }
    if (!candidate)
        return kFailed;
    candidate->setFocus(Qt::OtherFocusReason);
    return 0;
}

int32_t ZephraView::setFocusIfTop(QWidget* widget)
{
    if (!widget || !isTopView())
        return kFailed;
    widget->setFocus(Qt::OtherFocusReason);
    return 0;
}

bool ZephraView::answerKey(const QKeyEvent&)
{
    return false;
}

int32_t ZephraView::moduleNumber() const
{
    return ZephraGUIUtil::moduleOfView(viewInfo() ? viewInfo()->viewName() : QString(), QVariantMap());
}

QWidget* ZephraView::focusWidget() const
{
    const ZephraGUISystem* system = zephraGUISystem();
    return system ? system->focusWidget() : nullptr;
}

} // namespace ZEPHRA

// The console GUI system's top views: which view is on top of which layers, closing and
// bookmarks, the main and navigation views' visibility, popup menus and the focus.
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUISystem_p.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraFxChannelQuery.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraView.h"
#include "wmsg/WarningManager.h"

#include <QStringList>
#include <QWidget>

namespace ZEPHRA {

using namespace GUISystemDetail;

namespace {

    const QString kLayerNavigation = QStringLiteral("LayerNavigation");
    const QString kLayerLogin = QStringLiteral("LayerLogin");
    const QString kLayerChView = QStringLiteral("LayerChView");

    // Ordered front to back: topViewInLayers() and frontView() stop at the first match, so moving
    // an entry changes which view counts as current. LayerContextMenu and LayerNavigation are
    // absent, so an open context menu or the navigation view never becomes the current view
    // through this list.
    const QStringList& currentViewLayers()
    {
        static const QStringList layers { "LayerLogin", "LayerConfirmation", "LayerHelp", "LayerLibrarySub",
            "LayerLibrary", "LayerIncoming", "LayerService", "LayerChView", "LayerMain" };
        return layers;
    }

    // Same order as currentViewLayers(), with LayerContextMenu added behind LayerConfirmation, for
    // callers that let an open context menu count as the top view.
    const QStringList& menuLayers()
    {
        static const QStringList layers { "LayerLogin", "LayerConfirmation", "LayerContextMenu", "LayerHelp",
            "LayerLibrarySub", "LayerLibrary", "LayerIncoming", "LayerService", "LayerChView", "LayerMain" };
        return layers;
    }

    // Layers whose console view hides the main and navigation views. LayerLogin, LayerConfirmation
    // and LayerContextMenu are left out, so a view there leaves what lies beneath it shown.
    const QStringList& coveringLayers()
    {
        static const QStringList layers { "LayerHelp", "LayerLibrarySub", "LayerLibrary", "LayerIncoming",
            "LayerService", "LayerChView" };
        return layers;
    }

    const QStringList& popupLayers()
    {
        static const QStringList layers { "LayerLogin", "LayerConfirmation", "LayerContextMenu", "LayerHelp",
            "LayerLibrarySub", "LayerLibrary", "LayerIncoming", "LayerService", "LayerMain" };
        return layers;
    }

    bool isHomeView(const QString& name)
    {
        return name == kViewOverview || name == kViewSelChView;
    }

} // namespace

// ---- Top view, visibility and focus ------------------------------------------------------------

ZephraView* ZephraGUISystem::consoleViewIn(const QString& layerName) const
{
    // The result is null both for a layer without a current holder and for an instance that is not
    // a ZephraView; qobject_cast also passes a null instance through as null.
    const UIWidgets::ViewHolder* viewHolder = holder(layer(layerName).currentView());
    return viewHolder ? qobject_cast<ZephraView*>(viewHolder->instance()) : nullptr;
}

// Unlike topViewInLayers(), this skips hidden views and instances that are not a ZephraView and
// goes on to the next layer.
ZephraView* ZephraGUISystem::frontView() const
{
    for (const QString& layerName : currentViewLayers()) {
        ZephraView* view = consoleViewIn(layerName);
        if (view != nullptr && view->isVisible())
            return view;
    }
    return nullptr;
}

// The first layer with a holder decides the result, even if its instance is missing or is not a
// ZephraView: the name is then cleared and false returned without looking further back. If no
// layer has a holder, viewName keeps the caller's value, so test the return value or pass in an
// empty string.
bool ZephraGUISystem::topViewInLayers(const QStringList& layers, QString& viewName) const
{
    for (const QString& layerName : layers) {
        const UIWidgets::ViewHolder* viewHolder = holder(layer(layerName).currentView());
        if (!viewHolder)
            continue;
        const ZephraView* view = qobject_cast<ZephraView*>(viewHolder->instance());
        viewName = view ? viewHolder->viewInfo().viewName() : QString();
        return !viewName.isEmpty();
    }
    return false;
}

bool ZephraGUISystem::currentViewName(QString& viewName) const
{
    return topViewInLayers(currentViewLayers(), viewName);
}

bool ZephraGUISystem::currentViewNameWithMenu(QString& viewName) const
{
    return topViewInLayers(menuLayers(), viewName);
}

// Finds the view a library action applies to. The library layers are not searched, so with a
// library view open the answer is the view behind it.
bool ZephraGUISystem::currentViewNameForLibrary(QString& viewName) const
{
    // A console view in any of these three layers blocks the lookup, whatever lies behind it.
    for (const char* name : { "LayerLogin", "LayerConfirmation", "LayerHelp" }) {
        if (consoleViewIn(QString::fromLatin1(name))) {
            viewName.clear();
            return false;
        }
    }
    // On this console the service layer counts only while it holds kViewServiceFx; any other
    // service view is passed over in favour of LayerChView and then the main layer.
    if (isThisConsole() && layer(kLayerService).currentView() == kViewServiceFx) {
        viewName = kViewServiceFx;
        return true;
    }
    return topViewInLayers({ QStringLiteral("LayerChView"), kLayerMain }, viewName);
}

// Returns 1 while channel (15, 0) is being edited, 2 for (15, 1) and 0 for everything else.
// onViewClosed() turns this into two flags, of which at most one is set.
int32_t ZephraGUISystem::fxEditState() const
{
    ZephraChInfo edited;
    QString current;
    currentViewName(current);
    if (isThisConsole()) {
        const UIWidgets::ViewHolder* viewHolder = holder(kViewServiceFx);
        // The edited channel is asked through the ZephraFxChannelQuery interface, so a view that
        // does not implement it yields 0.
        const auto* query = viewHolder ? dynamic_cast<const ZephraFxChannelQuery*>(viewHolder->instance()) : nullptr;
        if (current != kViewServiceFx || !query)
            return 0;
        edited = query->editedChannel();
    } else {
        // Otherwise the channel comes from the selection model, and it counts only while one of
        // these two views is current; a null m_selectedChannel gives 0.
        if ((current != QStringLiteral("View_SelChFx") && current != QStringLiteral("View_FxSelectType"))
            || !m_selectedChannel)
            return 0;
        edited = ZephraChInfo(static_cast<uint32_t>(m_selectedChannel->getValue(0, nullptr, nullptr).getInteger()));
    }
    if (edited == ZephraChInfo(15, 0))
        return 1;
    if (edited == ZephraChInfo(15, 1))
        return 2;
    return 0;
}

// Both the holder (canClose) and the view (isClosable) must agree before the layer is closed. An
// empty or unknown name fails without closing anything.
int32_t ZephraGUISystem::closeViewIfAllowed(const QString& viewName)
{
    if (viewName.isEmpty())
        return kFailed;
    UIWidgets::ViewHolder* viewHolder = holder(viewName);
    if (!viewHolder || !viewHolder->canClose())
        return kFailed;
    const ZephraView* view = qobject_cast<ZephraView*>(viewHolder->instance());
    if (!view || !view->isClosable())
        return kFailed;
    closeView(viewHolder->viewInfo().layerName(), QString(), true);
    return 0;
}

// Closes at most one view per call, trying login and confirmation, then the context menu, then the
// covering layers. A refusal ends the call with kFailed instead of trying the next layer back.
int32_t ZephraGUISystem::closeTopView()
{
    for (const QString& layerName : { kLayerLogin, kLayerConfirmation }) {
        if (consoleViewIn(layerName))
            return closeViewIfAllowed(layer(layerName).currentView());
    }
    // A context menu need not be a ZephraView, so only the holder's canClose() is asked here and
    // closeViewIfAllowed(), which requires one, is not used.
    if (UIWidgets::ViewHolder* menuHolder = holder(layer(kLayerContextMenu).currentView())) {
        const QString name = menuHolder->instance() ? menuHolder->viewInfo().viewName() : QString();
        UIWidgets::ViewHolder* named = name.isEmpty() ? nullptr : holder(name);
        if (!named || !named->canClose())
            return kFailed;
        closeView(named->viewInfo().layerName(), QString(), true);
        return 0;
    }
    QString covering;
    // With no covering console view there is nothing to close, which counts as success; the main
    // layer is never closed from here.
    return topViewInLayers(coveringLayers(), covering) ? closeViewIfAllowed(covering) : 0;
}

int32_t ZephraGUISystem::storeBookmark(QString& bookmark, const QString& viewName, const QVariantMap& properties)
{
    // An empty viewName means the top view, context menu included. If none is found, name stays
    // empty and the call fails below.
    QString name = viewName;
    if (name.isEmpty())
        currentViewNameWithMenu(name);
    const UIWidgets::ViewHolder* viewHolder = name.isEmpty() ? nullptr : holder(name);
    const ZephraView* view = viewHolder ? qobject_cast<ZephraView*>(viewHolder->instance()) : nullptr;
    if (!view || !view->isBookmarkable())
        return kFailed;
    QString title;
    view->title(title);
    // The view gets a copy to extend, so the caller's properties stay unchanged.
    QVariantMap extended = properties;
    view->bookmarkProperties(extended);
    return ZephraGUIUtil::makeBookmark(bookmark, title, name, extended);
}

// Shows `view` unless a covering layer holds a console view; a view shown again is refreshed.
static int32_t applyCoveredVisibility(ZephraGUISystem& system, UIWidgets::ViewHolder* viewHolder, bool covered)
{
    ZephraView* view = viewHolder ? qobject_cast<ZephraView*>(viewHolder->instance()) : nullptr;
    if (!view)
        return kFailed;
    // The refresh depends on the result of showInstance(), so repeated calls for a view that stays
    // covered do not refresh it.
    if (covered)
        viewHolder->hideInstance();
    else if (viewHolder->showInstance())
        system.refreshView(viewHolder->viewInfo().viewName(), true);
    return 0;
}

// Acts only while the main layer's view is a home view; for any other main view it returns kFailed
// and leaves visibility alone. It reads m_mainViewName, which onViewOpened() must therefore set
// first.
int32_t ZephraGUISystem::updateMainViewVisibility()
{
    if (!isHomeView(m_mainViewName))
        return kFailed;
    QString covering;
    const bool covered = topViewInLayers(coveringLayers(), covering);
    return applyCoveredVisibility(*this, holder(layer(kLayerMain).currentView()), covered);
}

int32_t ZephraGUISystem::updateNavigationVisibility()
{
    if (m_mainViewName == QStringLiteral("View_DAWRemote"))
        return kFailed;
    QString covering;
    const bool covered = topViewInLayers(coveringLayers(), covering);
    return applyCoveredVisibility(*this, holder(layer(kLayerNavigation).currentView()), covered);
}

// Hides popup menus from the given layer towards the back. For LayerContextMenu the walk starts at
// index 2, so menus in LayerLogin and LayerConfirmation stay open. A layer name not in
// popupLayers() gives kFailed.
int32_t ZephraGUISystem::hidePopupMenus(const QString& layerName)
{
    const int start = popupLayers().indexOf(layerName);
    if (start < 0)
        return kFailed;
    for (int i = start; i < popupLayers().size(); ++i) {
        const UIWidgets::ViewHolder* viewHolder = holder(layer(popupLayers()[i]).currentView());
        if (!viewHolder)
            break;
        UIWidgets::View* view = viewHolder->instance();
        if (!view)
            continue;
        for (QWidget* child : view->findChildren<QWidget*>()) {
            // Widget_PopupEditMenu is matched by its class name at run time, so its type need not
            // be known here; renaming that class means changing this string too.
            if (qobject_cast<Widget_PopupMenu*>(child) || child->inherits("ZEPHRA::Widget_PopupEditMenu"))
                child->hide();
        }
    }
    return 0;
}

// Moves the focus when the current view changes: the old view's focused widget is remembered by
// object name in its view info, then the new view's remembered widget or its default gets the
// focus.
int32_t ZephraGUISystem::updateFocus()
{
    QString name;
    currentViewName(name);
    const UIWidgets::ViewHolder* viewHolder = name.isEmpty() ? nullptr : holder(name);
    ZephraView* view = viewHolder ? qobject_cast<ZephraView*>(viewHolder->instance()) : nullptr;
    if (!view) {
        m_currentView = nullptr;
        return kFailed;
    }
    // Repeated calls for the same view end here, so they do not pull the focus away from the
    // widget the user is on.
    if (view == m_currentView)
        return 0;
    m_currentView = view;
    if (QWidget* focused = focusWidget()) {
        // The nearest ZephraView ancestor owns the focused widget. The name is stored before the
        // focus is cleared, and the loop stops there so that outer views keep their own remembered
        // name.
        for (QWidget* parent = focused->parentWidget(); parent; parent = parent->parentWidget()) {
            auto* owner = qobject_cast<ZephraView*>(parent);
            if (!owner)
                continue;
            if (owner->viewInfo())
                owner->viewInfo()->setProperty(kRememberedFocusKey, focused->objectName());
            if (QWidget* window = focused->window())
                window->setFocus(Qt::OtherFocusReason);
            focused->clearFocus();
            break;
        }
    }
    const QString remembered = view->viewInfo() ? view->viewInfo()->property(kRememberedFocusKey).toString() : QString();
    // An empty name, or one that no longer matches a child PAWidget, falls back to the view's
    // default focus.
    UIWidgets::PAWidget* target = remembered.isEmpty() ? nullptr : view->findChild<UIWidgets::PAWidget*>(remembered);
    const int32_t result = target ? view->setFocusIfTop(target) : view->setDefaultFocus();
    if (result == kFailed) {
        // Forgetting the view lets the next call try again instead of returning early as if the
        // focus were already set.
        m_currentView = nullptr;
        return kFailed;
    }
    return 0;
}

int32_t ZephraGUISystem::onViewOpened(const QString& layerName, const QString& viewName)
{
    // Recorded before the updates below, because both visibility methods read m_mainViewName.
    // m_homeViewName changes only for home views, so it still holds the last one while another
    // main view is open.
    if (layerName == kLayerMain) {
        m_mainViewName = viewName;
        if (isHomeView(viewName))
            m_homeViewName = viewName;
    }
    // Only main, channel and service views count as pages, so opening help or a library keeps the
    // menu warnings. The first page closes none, since m_pageViewName is still empty.
    if ((layerName == kLayerMain || layerName == kLayerChView || layerName == kLayerService)
        && viewName != m_pageViewName) {
        // "Gate Parameters Pasted" belongs to the page it was pasted on.
        if (!m_pageViewName.isEmpty())
            WMSG::WarningManager::getInstance()->closeLowStartingWith("WMID_MENU_");
        m_pageViewName = viewName;
    }
    updateKeyLamps();
    updateFocus();
    hidePopupMenus(layerName);
    updateMainViewVisibility();
    updateNavigationVisibility();
    sendPageChanged(QStringLiteral("_Opened"), layerName, viewName);
    return 0;
}

int32_t ZephraGUISystem::onViewClosed(const QString& layerName, const QString& viewName)
{
    startTimer(m_lampTimer, kLampTimerMs);
    if (isThisConsole()) {
        // Evaluated after the close, so the flags reflect the view that is now current; state 0
        // switches both off.
        const int32_t state = fxEditState();
        forwardFxEdit(0, state == 1);
        forwardFxEdit(1, state == 2);
    }
    updateFocus();
    updateMainViewVisibility();
    updateNavigationVisibility();
    sendPageChanged(QStringLiteral("_Closed"), layerName, viewName);
    return 0;
}

} // namespace ZEPHRA

// The console GUI system's panel keys, editor keyboard and mouse, key lamps and screenshots.
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUISystem_p.h"

#include "ModelFramework/IModelData.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewCourse.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/IZephraUserDefinedKeys.h"
#include "ZephraGUI/ZephraFxChannelQuery.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraView.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWheelEvent>

namespace ZEPHRA {

using namespace GUISystemDetail;

namespace {

    // These first constants are matched against index1() of a panel id in routeByRunMode. The two
    // key ids for the keyboard hold the same numbers 16 bits up: 0x40000 is 4 << 16 (HOME) and
    // 0x50000 is 5 << 16 (library), so the pairs must change together.
    constexpr int32_t kFxKeys = 0;
    constexpr int32_t kHomeKey = 4;
    constexpr int32_t kLibraryKey = 5;
    constexpr int32_t kMenuKey = 6;
    constexpr int32_t kViewKeys = 7;
    constexpr int32_t kUserDefinedKeys = 11;
    constexpr int32_t kUserDefinedKnobs = 12;
    constexpr int32_t kFootSwitches = 15;
    constexpr int32_t kHomePanelId = 0x40000;
    constexpr int32_t kLibraryPanelId = 0x50000;
    constexpr int32_t kFocusEncoderPanelId = 0x20080000;
    constexpr int32_t kFxFactor = 35;
    const char* const kModulePath = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";

    // The view a widget belongs to, null outside every view.
    const UIWidgets::View* enclosingView(const QWidget* widget)
    {
        // The walk starts at the widget itself, so a view passed in is its own answer.
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (const auto* view = qobject_cast<const UIWidgets::View*>(widget))
                return view;
        }
        return nullptr;
    }

    // Whether the user can see that the widget holds the encoder: it has the real focus (its
    // window is active and no menu is open; the focus frames are painted from it), some of it is
    // on screen, and there no other view lies over it.
    bool focusShownToUser(const QWidget* widget)
    {
        // hasFocus() is asked beside isVisible() because a widget can stay visible while its
        // window is inactive; a null widget ends here too.
        if (widget == nullptr || !widget->hasFocus() || !widget->isVisible())
            return false;
        QWidget* top = widget->window();
        const UIWidgets::View* own = enclosingView(widget);
        QRegion shown = widget->visibleRegion();
        // A widget its own children cover whole (a list under its rows) shows through them.
        if (shown.isEmpty())
            shown = QRegion(widget->rect());
        // The centre of each visible rectangle is probed for the topmost child there. One centre
        // that still lies in the widget's own view is enough, so a page half covered by a box
        // keeps the encoder. For a widget outside every view both sides are null and match.
        for (const QRect& part : shown) {
            if (enclosingView(top->childAt(widget->mapTo(top, part.center()))) == own)
                return true;
        }
        return false;
    }

    const QString kLayerLibrary = QStringLiteral("LayerLibrary");
    const QString kLayerKnobTip = QStringLiteral("LayerKnobTip");
    const QString kViewServiceLibrary = QStringLiteral("View_ServiceLibrary");
    const QString kViewSelChFx = QStringLiteral("View_SelChFx");
    const QString kViewContextMenu = QStringLiteral("View_ContextMenu");
    const QString kViewKnobTip = QStringLiteral("View_UserDefinedKnobTip");
    const QString kReason = QStringLiteral("_Reason");
    const QString kSelectedChannel = QStringLiteral("_SelectedChannel");

    bool sendToView(const UIWidgets::ViewHolder* viewHolder, QEvent* event)
    {
        // An absent holder or a view not built yet counts as handled, so the key stops here
        // instead of being offered elsewhere. Otherwise the receiver's own answer is returned.
        if (!viewHolder || !viewHolder->instance())
            return true;
        return QCoreApplication::sendEvent(viewHolder->instance(), event);
    }

    // The model path of a parameter of `field` in the GUI's merged collection.
    QString fieldPath(int32_t field, const char* path)
    {
        // Paths begin with "/" and the field name, as the cores are registered; the caller passes
        // the rest without a leading slash.
        return QStringLiteral("/%1/%2").arg(QString::fromLatin1(ZephraFacadeCollection::getFieldName(field)),
            QString::fromLatin1(path));
    }

} // namespace

int32_t ZephraGUISystem::setLibraryLED(bool /*on*/) { return 0; }
int32_t ZephraGUISystem::setContextMenuAvailable(bool /*available*/) { return 0; }

int32_t ZephraGUISystem::setChannelKindLimit(int32_t kind, int32_t module)
{
    // kind indexes m_moduleOfKind directly, so this check guards the array: 15 is the last kind
    // accepted, 16 fails.
    if (kind < 0 || kind >= kChannelKindCount)
        return kFailed;
    // A module such as 22 or -1 leaves the stored value as it was, and the call still reports
    // success. kNoModule passes although it is far above 21, because it is the way to clear a
    // kind.
    if ((module >= 0 && module < 22) || module == kNoModule)
        m_moduleOfKind[kind] = module;
    return 0;
}

bool ZephraGUISystem::isPress(const UIWidgets::HUIEvent* event) const
{
    // The event types are members of a run-time object, not constants, hence comparisons here and
    // in onUserDefinedKey instead of a switch.
    return event->type() == UIWidgets::GUIEventTypes::instance().buttonPress;
}

// ---- Routing -------------------------------------------------------------------------------

bool ZephraGUISystem::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    return routeByRunMode(event, true);
}

// All four button phases share one route; the handlers tell press, release and the two others
// apart by the event's type.
bool ZephraGUISystem::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) { return onPanelButtonEvent(event); }
bool ZephraGUISystem::panelButtonEventA(UIWidgets::HUIButtonEvent* event) { return onPanelButtonEvent(event); }
bool ZephraGUISystem::panelButtonEventB(UIWidgets::HUIButtonEvent* event) { return onPanelButtonEvent(event); }
bool ZephraGUISystem::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) { return onPanelButtonEvent(event); }

bool ZephraGUISystem::routeByRunMode(UIWidgets::HUIEvent* event, bool encoder)
{
    // In mode 0 encoders leave at once and buttons go on to the key table below. Modes 1 and 2
    // hand both kinds to one view, so no console key acts there. In other modes the event is
    // swallowed.
    switch (m_runMode) {
    case 0:
        if (encoder)
            return onKnobEvent(event);
        break;
    case 1: return sendToMaintenanceView(event);
    case 2: return sendToDiagnosisView(event);
    default: return true;
    }
    // The cast holds because encoders have already returned in mode 0, and the one caller passing
    // encoder = false hands in a HUIButtonEvent.
    auto* button = static_cast<UIWidgets::HUIButtonEvent*>(event);
    switch (event->panelId().index1()) {
    case kFxKeys: return onFxKey(button);
    case kHomeKey: return onHomeKey(button);
    case kLibraryKey: return onLibraryKey(button);
    case kMenuKey: return onMenuKey(button);
    // View keys are not interpreted here: the current view receives the raw event, releases
    // included. Without a current view the key is swallowed by sendToView.
    case kViewKeys: {
        QString name;
        currentViewName(name);
        return sendToView(name.isEmpty() ? nullptr : holder(name), event);
    }
    case kUserDefinedKeys:
    case kFootSwitches: return onUserDefinedKey(button);
    // A knob's button takes the same path as its rotation, so pressing a knob also brings up its
    // tip.
    case kUserDefinedKnobs: return onKnobEvent(event);
    default: return true;
    }
}

bool ZephraGUISystem::onPanelButtonEvent(UIWidgets::HUIButtonEvent* event)
{
    return routeByRunMode(event, false);
}

bool ZephraGUISystem::sendToMaintenanceView(UIWidgets::HUIEvent* event)
{
    return sendToView(holder(QStringLiteral("View_Maintenance")), event);
}

bool ZephraGUISystem::sendToDiagnosisView(UIWidgets::HUIEvent* event)
{
    // The upper diagnosis layer wins while it shows a view; the lower one is asked when it is
    // empty.
    QString name = layer(QStringLiteral("LayerDiagUpper")).currentView();
    if (name.isEmpty())
        name = layer(QStringLiteral("LayerDiag")).currentView();
    return sendToView(name.isEmpty() ? nullptr : holder(name), event);
}

// ---- Keys ----------------------------------------------------------------------------------

bool ZephraGUISystem::onFxKey(UIWidgets::HUIButtonEvent* event)
{
    const UIWidgets::PanelId& id = event->panelId();
    // Accepted are presses with index2 of 2 and index3 of 0 or 1, the latter being the bus. Other
    // phases are consumed without effect.
    if (!isPress(event) || id.index2() != 2 || id.index3() >= 2)
        return true;
    const int32_t bus = id.index3();
    // fxEditState() gives 0 when no effect is edited and bus + 1 otherwise, so key 0 is compared
    // with 1 and key 1 with 2.
    const int32_t edited = fxEditState();
    const uint32_t fxBus = ZephraChInfo(15, bus).toId();
    // On the console itself the key toggles the service page, and m_bookmark is neither read nor
    // written. The bookmark logic below serves the other case.
    if (isThisConsole()) {
        if (edited == bus + 1)
            closeViewIfAllowed(kViewServiceFx);
        else
            openView(kViewServiceFx,
                { { kSelectedChannel, fxBus }, { QStringLiteral("_Factor"), kFxFactor }, { kReason, "Bookmark" } },
                true);
        return true;
    }
    // Pressing the key of the bus already edited leads back to the bookmarked page. An unreadable
    // bookmark leaves the screen as it is.
    if (edited == bus + 1) {
        QVariantMap properties { { kReason, "Bookmark" } };
        QString title;
        QString viewName;
        if (ZephraGUIUtil::parseBookmark(title, viewName, properties, m_bookmark) == 0) {
            const int32_t module = ZephraGUIUtil::moduleOfView(viewName, properties);
            // A page without a module is reopened only if it is one of these three; for those,
            // kNoModule itself is written as the module, so the parameter no longer names the
            // effect page.
            if (module != kNoModule || viewName == kViewOverview || viewName == kViewSelChView
                || viewName == QStringLiteral("View_DAWRemote")) {
                openView(viewName, properties, true);
                setParameterValue(QString::fromLatin1(kModulePath), KVariant(static_cast<uint32_t>(module)));
            }
        }
        return true;
    }
    // The bookmark is taken only when coming from outside the effect pages. With key 0 then key 1
    // pressed, edited is 1 at the second press and the bookmark survives, so pressing key 1 again
    // returns to the page before both.
    if (edited == 0 && m_selectedChannel) {
        const QVariantMap selected { { kSelectedChannel,
            static_cast<uint32_t>(m_selectedChannel->getValue(0, nullptr, nullptr).getInteger()) } };
        // The channel layer is searched before the main layer; the wider search is the fallback
        // when neither gives a name.
        QString name;
        if (!topViewInLayers({ QStringLiteral("LayerChView"), kLayerMain }, name) || name.isEmpty())
            currentViewNameWithMenu(name);
        storeBookmark(m_bookmark, name, selected);
    }
    openView(kViewSelChFx,
        { { kSelectedChannel, fxBus }, { QStringLiteral("_Factor"), kFxFactor }, { QStringLiteral("_FxKind"), 3 },
            { kReason, "Bookmark" } },
        true);
    setParameterValue(QString::fromLatin1(kModulePath), KVariant(int32_t(8)));
    return true;
}

int32_t ZephraGUISystem::overviewMode() const
{
    const UIWidgets::ViewHolder* overview = holder(kViewOverview);
    if (!overview)
        return 0;
    // A property that is missing or not a number gives mode 0, the same as an overview that has no
    // holder.
    bool ok = false;
    const int32_t mode = overview->viewInfo().properties().value(QStringLiteral("_OverviewMode")).toInt(&ok);
    return ok ? mode : 0;
}

QString ZephraGUISystem::homeTarget(const QString& mainView, bool closedSomething, uint32_t mode) const
{
    // An empty result means stay. With the overview shown and nothing closed, modes 0, 1, 2 and 6
    // return the overview itself, which makes onHomeKey pass the key to it; modes 3 to 5 go to the
    // selected channel view, and modes above 6 stay.
    if (mainView == kViewOverview) {
        if (!closedSomething) {
            if (mode <= 2 || mode == 6)
                return kViewOverview;
            return mode <= 5 ? kViewSelChView : QString();
        }
        // When the key has already closed something, the overview is named again only if its own
        // mode differs from the wanted one: mode 1 wants overview mode 1 and acts on 0, while
        // modes 0 and above 6 act on 1. Modes 2, 4, 5 and 6 are content with the closing.
        if (mode == 1)
            return overviewMode() == 0 ? kViewOverview : QString();
        if (mode == 3)
            return kViewSelChView;
        if (mode == 0 || mode > 6)
            return overviewMode() == 1 ? kViewOverview : QString();
        return QString();
    }
    // From the selected channel view, mode 4 goes to the overview if nothing was closed, but stays
    // if something was. Modes 0 to 2 go to the overview in both cases.
    if (mainView == kViewSelChView) {
        if (!closedSomething)
            return (mode == 3 || mode > 6) ? QString() : kViewOverview;
        return mode <= 2 ? kViewOverview : QString();
    }
    // From any other main page the closing makes no difference. m_homeViewName may be empty, in
    // which case onHomeKey opens nothing.
    if (mode == 3)
        return kViewSelChView;
    if (mode >= 4 && mode <= 6)
        return m_homeViewName;
    return kViewOverview;
}

bool ZephraGUISystem::onHomeKey(UIWidgets::HUIButtonEvent* event)
{
    if (!isPress(event))
        return true;
    bool closedSomething = false;
    // These layers lie over the main page and are cleared first, because whether one of them
    // closed decides the target below.
    for (const char* name :
        { "LayerHelp", "LayerIncoming", "LayerChView", "LayerLibrary", "LayerLibrarySub", "LayerService" }) {
        const QString layerName = QString::fromLatin1(name);
        if (!layer(layerName).hasView())
            continue;
        closeView(layerName, QString(), false);
        // The layer is asked again after the close: a view that is still there does not count as
        // closed, so the key then acts as if nothing had been in the way.
        closedSomething = closedSomething || !layer(layerName).hasView();
    }
    UIWidgets::ViewLayer& mainLayer = layer(kLayerMain);
    if (mainLayer.isNull())
        return true;
    // The cast turns a negative setting into a very large number, which homeTarget treats like the
    // modes above 6.
    const uint32_t mode = static_cast<uint32_t>(getParameterValue(QString::fromLatin1(kHomeKeyModePath)).getInteger());
    const QString shown = mainLayer.currentView();
    const QString target = homeTarget(shown, closedSomething, mode);
    bool result = true;
    // The target is already shown, so the key is given to that view to act on. A view that may not
    // close, or is of another kind, ends the key here.
    if (!target.isEmpty() && target == shown) {
        UIWidgets::ViewHolder* viewHolder = holder(shown);
        if (!viewHolder || !viewHolder->canClose() || !qobject_cast<ZephraView*>(viewHolder->instance()))
            return true;
        result = QCoreApplication::sendEvent(viewHolder->instance(), event);
        // The overview keeps the target bus as it is; a home page that was sent the key goes on to
        // the reset below.
        if (target == kViewOverview)
            return result;
    } else if (!target.isEmpty()) {
        QVariantMap properties;
        const UIWidgets::ViewHolder* overview = holder(kViewOverview);
        // The overview is reopened with the channel and scroll position its view info kept. The
        // scroll is stored as _ChBarScroll but handed over as _ScrollVertical.
        if (target == kViewOverview && overview) {
            properties.insert(QStringLiteral("_ScrollVertical"),
                overview->viewInfo().properties().value(QStringLiteral("_ChBarScroll")));
            properties.insert(QStringLiteral("_ChInfo"), overview->viewInfo().properties().value(QStringLiteral("_ChInfo")));
        }
        openView(target, properties, true);
    }
    // Reached also when no page changes: HOME with an empty target still sets the target bus to 0.
    setParameterValue(QString::fromLatin1(kTargetBusPath), KVariant(int32_t(0)));
    return result;
}

bool ZephraGUISystem::onLibraryKey(UIWidgets::HUIButtonEvent* event)
{
    if (!isPress(event))
        return true;
    // A second press closes the library again.
    if (layer(kLayerLibrary).currentView() == kViewServiceLibrary) {
        closeView(kLayerLibrary, QString(), true);
        return true;
    }
    QVariantMap properties;
    // The properties are gathered before any layer changes, since they describe the page the user
    // is on now. If the library cannot open, the service layer stays untouched.
    if (prepareLibrary(properties)) {
        openView(kViewServiceLibrary, properties, false);
        closeView(kLayerService, QString(), true);
    }
    return true;
}

// Opens nothing itself, so that the library key and updateKeyLamps can share it: the lamp state
// follows the same test the key will apply. On false, properties may be partly filled and should
// be dropped.
bool ZephraGUISystem::prepareLibrary(QVariantMap& properties) const
{
    QString name;
    if (!currentViewNameForLibrary(name) || name.isEmpty())
        return false;
    UIWidgets::ViewHolder* library = holder(kViewServiceLibrary);
    if (!library)
        return false;
    if (name == kViewSelChFx && fillFxLibraryProperties(properties) == kFailed)
        return false;
    if (name == kViewServiceFx) {
        const UIWidgets::ViewHolder* fxHolder = holder(kViewServiceFx);
        // The channel is asked through the query interface, so the page's concrete class is not
        // needed. A page not built yet gives null and refuses the library.
        const auto* fx = fxHolder ? dynamic_cast<const ZephraFxChannelQuery*>(fxHolder->instance()) : nullptr;
        if (!fx)
            return false;
        properties.insert(kSelectedChannel, fx->editedChannel().toId());
        properties.insert(QStringLiteral("_RightButton"), kViewServiceFx);
    }
    properties.insert(QStringLiteral("_CurrentView"), name);
    // The holder has the last word, judging the complete set of properties.
    return library->canOpen(properties);
}

int32_t ZephraGUISystem::fillFxLibraryProperties(QVariantMap& properties) const
{
    const KVariant value = getParameterValue(QString::fromLatin1(kSelectedChannelPath));
    const ZephraChInfo channel(static_cast<uint32_t>(value.getInteger()));
    if (!value.isValid() || !channel.isValid())
        return kFailed;
    // For these channels 0 is returned without adding a property: the library opens, but with no
    // effect channel preset. Kind 6 goes on only on the console itself.
    const int32_t kind = channel.getKind();
    if (kind < 3 || kind > 6 || (kind == 6 && !isThisConsole()))
        return 0;
    const UIWidgets::ViewHolder* fxHolder = holder(kViewSelChFx);
    const auto* view = fxHolder ? qobject_cast<const ZephraView*>(fxHolder->instance()) : nullptr;
    if (!view)
        return kFailed;
    const int32_t module = view->moduleNumber();
    if (module != 9 && module != 10)
        return kFailed;
    // Modules 9 and 10 become effect 0 and 1. Module 10 thus gives ZephraChInfo(15, 1) on the
    // console, the id onFxKey builds for its second key, and ZephraChInfo(6, 2) elsewhere, where
    // each effect takes two indexes.
    const int32_t index = module - 9;
    const ZephraChInfo target = isThisConsole() ? ZephraChInfo(15, index) : ZephraChInfo(6, index * 2);
    properties.insert(kSelectedChannel, target.toId());
    return 0;
}

bool ZephraGUISystem::onMenuKey(UIWidgets::HUIButtonEvent* event)
{
    if (!isPress(event) || layer(kLayerContextMenu).isNull())
        return true;
    // The menu key toggles. When opening, the name of the page underneath goes along, and without
    // such a page nothing opens.
    if (layer(kLayerContextMenu).currentView() == kViewContextMenu) {
        closeView(kLayerContextMenu, QString(), true);
        return true;
    }
    QString name;
    if (currentViewName(name))
        openView(kViewContextMenu, { { QStringLiteral("_CurrentView"), name } }, true);
    return true;
}

bool ZephraGUISystem::onUserDefinedKey(UIWidgets::HUIButtonEvent* event)
{
    const UIWidgets::PanelId& id = event->panelId();
    // While capture is enabled the first user-defined key is taken over completely. Its release is
    // swallowed too, so the key manager never gets a release without its press. Foot switches keep
    // their meaning, as index1 is checked.
    if (m_captureEnabled && id.index1() == kUserDefinedKeys && id.index3() == 0) {
        if (isPress(event))
            captureScreen();
        return true;
    }
    // The manager exists only while the model runs; before and after that the keys are consumed
    // without effect.
    if (!m_keyManager)
        return true;
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    const QEvent::Type type = event->type();
    if (type == types.buttonPress)
        m_keyManager->onPanelPress(id);
    else if (type == types.buttonRelease)
        m_keyManager->onPanelRelease(id);
    else if (type == types.buttonA)
        m_keyManager->onPanelHold(id);
    else if (type == types.buttonB)
        m_keyManager->onPanelRepeat(id);
    return true;
}

bool ZephraGUISystem::onKnobEvent(UIWidgets::HUIEvent* event)
{
    UIWidgets::ViewLayer& knobLayer = layer(kLayerKnobTip);
    if (knobLayer.isNull())
        return true;
    // With the tip open, events go straight to it. The event that opens it travels in the
    // properties instead, so the first turn of a knob is not lost.
    if (knobLayer.currentView() == kViewKnobTip)
        return sendToView(holder(kViewKnobTip), event);
    QVariantMap properties { { QStringLiteral("_EncoderEvtType"), static_cast<int>(event->type()) },
        { QStringLiteral("_EncoderIndex"), event->panelId().index3() } };
    // Buttons arrive here as well, and for them _EncoderDelta is left out.
    if (auto* encoder = dynamic_cast<UIWidgets::HUIEncoderEvent*>(event))
        properties.insert(QStringLiteral("_EncoderDelta"), encoder->delta());
    openView(kViewKnobTip, properties, true);
    return true;
}

// ---- Keyboard and mouse --------------------------------------------------------------------

bool ZephraGUISystem::eventFilter(QObject* watched, QEvent* event)
{
    // A key or click taken by the console does not reach the base filter; true also stops Qt from
    // delivering it to the watched object.
    return filterApplicationEvent(event) || UIWidgets::GUISystem::eventFilter(watched, event);
}

bool ZephraGUISystem::filterApplicationEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return filterMouseButtonEvent(static_cast<QMouseEvent*>(event));
    // Releases go to onKeyPress too: the panel keys it imitates need both halves.
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return onKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel: return onWheelEvent(static_cast<QWheelEvent*>(event));
    default: return false;
    }
}

bool ZephraGUISystem::filterMouseButtonEvent(QMouseEvent* event)
{
    // The second click of a right double click is dropped; all other mouse events pass.
    return event->type() == QEvent::MouseButtonDblClick && event->button() == Qt::RightButton;
}

bool ZephraGUISystem::onWheelEvent(QWheelEvent* event)
{
    // Only the direction counts: an angle of -240 is one step of -1, not two. Shift asks for step
    // mode, as it does with the arrow keys.
    sendEncoderStep(event->angleDelta().y() < 0 ? -1 : 1, 1, (event->modifiers() & Qt::ShiftModifier) != 0);
    // Taken: a notch the user turned goes no further up to the parents, each another step.
    event->accept();
    return true;
}

bool ZephraGUISystem::sendPanelKey(int32_t panelId, bool press)
{
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    UIWidgets::HUIButtonEvent key(UIWidgets::PanelId(panelId), press ? types.buttonPress : types.buttonRelease);
    // The event goes to the system itself, so the keyboard takes the same route as a real panel
    // key, run mode included. Delivery is immediate, which is why the event can live on the stack.
    QCoreApplication::sendEvent(this, &key);
    return true;
}

bool ZephraGUISystem::keyAnsweredByBox(const QKeyEvent& event) const
{
    ZephraView* front = frontView();
    return front != nullptr && front->answerKey(event);
}

bool ZephraGUISystem::onKeyPress(QKeyEvent* event)
{
    // The box comes before every shortcut, for releases as well as presses; otherwise Escape would
    // both cancel a box and act as HOME.
    if (keyAnsweredByBox(*event))
        return true;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const int key = event->key();
    if (event->type() == QEvent::KeyPress) {
        // Other keys with both modifiers fall through to the tests below, so Ctrl+Shift+Left still
        // steps the channel.
        if (ctrl && shift) {
            const char* command = key == Qt::Key_C ? "_Copy" : key == Qt::Key_V ? "_Paste" : key == Qt::Key_X ? "_Cut" : nullptr;
            if (command) {
                sendMenuCommand(QString::fromLatin1(command));
                return true;
            }
        }
        if (ctrl && (key == Qt::Key_5 || key == Qt::Key_6)) {
            openView(key == Qt::Key_5 ? QStringLiteral("View_ServiceScene") : QStringLiteral("View_ServiceMeter"),
                QVariantMap(), true);
            return true;
        }
        if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            stepSelectedChannel(key == Qt::Key_Right);
            return true;
        }
        if (!ctrl && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            sendEncoderStep(key == Qt::Key_Up ? 1 : -1, 1, shift);
            return true;
        }
        if (!ctrl && !shift && key == Qt::Key_F2) {
            openView(QStringLiteral("View_KeyboardChAttribute"), QVariantMap(), true);
            return true;
        }
    }
    // From here presses and releases are treated alike. Escape is HOME unless Ctrl is held, and
    // Ctrl+L without Shift is the library key; other keys return false and go on to the focused
    // widget.
    const bool press = event->type() == QEvent::KeyPress;
    const int32_t panelKey = key == Qt::Key_Escape && !ctrl ? kHomePanelId
        : key == Qt::Key_L && ctrl && !shift                ? kLibraryPanelId
                                                            : 0;
    if (panelKey == 0)
        return false;
    // A panel key pressed and held is one press: the keyboard's repeats would act again on what
    // the first press left in front (HOME closing the screen behind a page it cancelled).
    return event->isAutoRepeat() || sendPanelKey(panelKey, press);
}

bool ZephraGUISystem::event(QEvent* event)
{
    // For these three pages an encoder step meant for the focus widget goes to the page instead,
    // provided the focus lies inside it. It is then consumed whatever the page answers; other
    // encoder events take the base route.
    if (event->type() == UIWidgets::GUIEventTypes::instance().encoder) {
        auto* encoder = dynamic_cast<UIWidgets::HUIEncoderEvent*>(event);
        ZephraView* view = currentView();
        QWidget* focused = focusWidget();
        if (encoder && view && focused && encoder->panelId().kind() == UIWidgets::PanelId::kKindFocusWidget
            && view->viewInfo() && view->isAncestorOf(focused)) {
            const QString& name = view->viewInfo()->viewName();
            if (name == kViewOverview || name == kViewSelChView || name == QStringLiteral("View_DAWRemote")) {
                QCoreApplication::sendEvent(view, event);
                return true;
            }
        }
    }
    return UIWidgets::GUISystem::event(event);
}

int32_t ZephraGUISystem::sendEncoderStep(int32_t delta, int32_t acceleration, bool stepMode)
{
    QWidget* focused = focusWidget();
    // Never a control the user cannot see holds the encoder: hidden, covered or without focus.
    if (!focusShownToUser(focused))
        return kFailed;
    const auto* area = qobject_cast<UIWidgets::PAScrollArea*>(focused);
    // Scrolled lists count upwards where the knob counts down.
    if ((area && area->orientation() == UIWidgets::PAScrollArea::kVertical) || qobject_cast<Widget_Picker*>(focused))
        delta = -delta;
    // Sent to the system and not to the widget, so that event() above can still redirect it to a
    // page. The result tells that the step was sent, not that a widget used it.
    UIWidgets::HUIEncoderEvent step(UIWidgets::PanelId(kFocusEncoderPanelId), delta, acceleration, stepMode ? 1 : 0);
    QCoreApplication::sendEvent(this, &step);
    return 0;
}

int32_t ZephraGUISystem::stepSelectedChannel(bool next)
{
    const QString path = QString::fromLatin1(kSelectedChannelPath);
    const KVariant value = getParameterValue(path);
    // Without a readable selection nothing is written. What follows the last or precedes the first
    // channel is left to ZephraChInfo.
    if (!value.isValid())
        return kFailed;
    ZephraChInfo channel(static_cast<uint32_t>(value.getInteger()));
    if (next)
        channel.increment();
    else
        channel.decrement();
    setParameterValue(path, KVariant(channel.toId()));
    return 0;
}

int32_t ZephraGUISystem::sendMenuCommand(const QString& command)
{
    QString name;
    currentViewName(name);
    const UIWidgets::ViewHolder* viewHolder = name.isEmpty() ? nullptr : holder(name);
    // The command is addressed to the view its holder's layer shows at this moment. With no
    // current view it is dropped, and 0 is returned all the same.
    if (viewHolder)
        notifyView({ { QStringLiteral("_NotificationType"), QStringLiteral("_MenuCommand") },
                       { QStringLiteral("_CommandType"), command } },
            viewHolder->viewInfo().layerName(), layer(viewHolder->viewInfo().layerName()).currentView(), true);
    return 0;
}

// ---- Key lamps -----------------------------------------------------------------------------

int32_t ZephraGUISystem::updateKeyLamps()
{
    // Qt timers repeat, so the lamp timer is stopped first: one start gives one update.
    stopTimer(m_lampTimer);
    // The properties are thrown away; only the answer whether the library could open is wanted.
    QVariantMap scratch;
    setLibraryLED(prepareLibrary(scratch));
    setContextMenuAvailable(canOfferContextMenu());
    const int32_t state = fxEditState();
    // Both effects are reported each time, so going from state 1 to 2 switches the first off and
    // the second on.
    forwardFxEdit(0, state == 1);
    forwardFxEdit(1, state == 2);
    return 0;
}

bool ZephraGUISystem::canOfferContextMenu() const
{
    const ZephraView* view = currentView();
    if (!view)
        return false;
    // A page with its own context menu is offered it without looking at the lock or the user.
    if (view->hasContextMenu())
        return true;
    const KVariant lock = getParameterValue(fieldPath(6, "ConsoleLock:0/Lock:0"));
    const KVariant user = getParameterValue(fieldPath(4, "UserAccount:0/CurrentUserIndex:0"));
    // A value that cannot be read does not block the menu; a readable 1 in either place does.
    if (lock.isValid() && lock.getInteger() == 1)
        return false;
    return !(user.isValid() && user.getInteger() == 1);
}

// ---- Screenshots ---------------------------------------------------------------------------

int32_t ZephraGUISystem::grabCourses(QPixmap& picture) const
{
    // The editor has no "ExtendCourse": the main course's window is the whole screen.
    QWidget* window = course(QStringLiteral("MainCourse")).window();
    if (!window)
        return kFailed;
    // The grab is made from the top-level window, so it holds everything painted in it, not just
    // the course.
    picture = window->window()->grab();
    return picture.isNull() ? kFailed : 0;
}

int32_t ZephraGUISystem::captureScreen()
{
    // Storage is checked before the picture is taken and encoded, so a missing device costs no
    // work and gets its own warning.
    if (getParameterValue(QStringLiteral("/Status/USBStorage:0/ConnectStatus:0")).toInt() < 2) {
        showWarning("WMID_FILE_NO_STORAGE_ERROR");
        return kFailed;
    }
    QPixmap picture;
    if (grabCourses(picture) != 0)
        return kFailed;
    // The picture is encoded in memory because fsw_write takes a buffer and a length, not a Qt
    // device.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString path = QStringLiteral("%1/screen_%2.png")
                             .arg(QString::fromStdString(ZephraProductInfo::getInstance().getStoragePath()),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")));
    FswFile file { FSW_INVALID_HANDLE };
    // Created or truncated: a second capture in the same second keeps no tail of the first.
    const int32_t opened = fsw_open(&file, path.toUtf8().constData(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS);
    if (opened != 0) {
        showWarning("WMID_FILE_WRITE_ERROR");
        return opened;
    }
    uint32_t written = 0;
    const int32_t wrote = fsw_write(png.constData(), &written, static_cast<uint32_t>(png.size()), &file);
    // A short write counts as a failure even when fsw_write reports 0, as on a storage that fills
    // up midway.
    showWarning(wrote == 0 && written == static_cast<uint32_t>(png.size()) ? "WMID_SCREEN_CAPTURED"
                                                                            : "WMID_FILE_WRITE_ERROR");
    // The file is closed before the flush is requested, so that the flush comes after the last
    // access to it.
    fsw_close(&file);
    TMS::AbstractMessage flush;
    flush.prepare(TMS::AbstractMessage::KIND_USER, 0);
    flush.setStringParameter("CommandName", "FlushStorage");
    flush.sendWithWaitingTo("DeviceControl");
    return 0;
}

} // namespace ZEPHRA

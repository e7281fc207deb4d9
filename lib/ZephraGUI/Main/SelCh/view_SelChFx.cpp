/*
 * Runs the selected channel's effect page, where the kind given at opening decides nearly
 * everything else: the module number, the effect bus, the title and the parameter addresses.
 * Refreshes, channel changes and plug-in changes go through refreshEffect, which binds the effect,
 * replaces the hosted effect widget and then fills in names, safe state and meters. That widget
 * and its two recall-safe keys are replaced together and may be null, so code that touches the
 * page has to allow for that. Focus and page changes are stored per effect and type, and are read
 * back after a rebuild.
 */
#include "ZephraGUI/Main/SelCh/view_SelChFx.h"

#include "ZephraGUI/Main/SelCh/view_SelChSafeKeys.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/SelChModule/view_SelChFxLayout.h"
#include "ZephraGUI/Common/util_FxPageHost.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "expression/ExpressionCollection.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

#include <climits>
#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    // As a signed number this is negative (-2147483642), so it counts as a failure wherever a
    // result is tested with "< 0".
    constexpr int32_t kRefusedOpen = static_cast<int32_t>(0x80000006u);
    constexpr int32_t kFxRightClass = 3;
    constexpr int32_t kSendFx1 = EffectType::SendFx1;
    constexpr int32_t kSendFx2 = EffectType::SendFx2;
    constexpr int32_t kFxBusKind = EffectType::FxBus;
    constexpr int32_t kFxModule = 8;
    constexpr int32_t kFx1SendModule = 9;
    constexpr int32_t kFx2SendModule = 10;
    constexpr uint32_t kPluginNameSlot = 1;
    constexpr uint32_t kLibraryNameSlot = 2;
    constexpr uint32_t kSafeOnSlot = 3;
    constexpr uint32_t kSafeTargetSlot = 4;
    constexpr uint32_t kCurrentUserSlot = 5;
    constexpr int32_t kFocusInEvent = QEvent::FocusIn;
    const QRect kPageRect(100, 10, 528, 420);

    const char* const kEffectMeterGroups[] = { "MeterRackMCompLo", "MeterRackMCompMid", "MeterRackMCompHi" };
    constexpr int32_t kFirstRackMeterGroup = 10;
    constexpr int32_t kLeftMeterGroup = 16;
    constexpr int32_t kRightMeterGroup = 17;

    int32_t moduleOfKind(int32_t fxKind)
    {
        switch (fxKind) {
        case kSendFx1:
            return kFx1SendModule;
        case kSendFx2:
            return kFx2SendModule;
        case kFxBusKind:
            return kFxModule;
        default:
            // No channel can have this module: hasModule turns down 32 and above, so a page whose
            // kind is not set counts as unavailable without a check of its own.
            return INT_MAX;
        }
    }

    bool hasModule(const ZephraChInfo& channel, int32_t module)
    {
        if (!channel.isValid() || module < 0 || module >= 32)
            return false;
        // A mask of -1 has all bits set and would seem to offer every module, so it is sorted out
        // before the bit test. Otherwise bit n stands for module n: module 9 is present when the
        // mask contains 0x200.
        const int32_t mask = channel.getModuleMask();
        return mask != -1 && (static_cast<uint32_t>(mask) & (1u << module)) != 0;
    }

    template <class Child>
    Child* childNamed(const QObject& parent, const char* name)
    {
        return parent.findChild<Child*>(QLatin1String(name));
    }
} // namespace

View_SelChFx::View_SelChFx(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChFx"));
    m_access.setCollection(modelCollection());
    m_core.attachAccess(&m_access);
    (void)setModelNode(&m_core, FXAPI::getFxExpressionCollection());

    ZephraWidgetFactory factory;
    // The controls have to exist before the lookups below, which find them by object name. A name
    // that the layout lacks gives null, which is why the update methods test each pointer before
    // using it.
    if (factory.build(this, SelChFxLayout::table()) != kResultOk)
        K_DBGBRK();
    m_sendOn = childNamed<UIWidgets::PAWidget>(*this, "ButtonToFxOn");
    m_sendLevelLabel = childNamed<UIWidgets::PAWidget>(*this, "LabelToFxLevel");
    m_sendLevel = childNamed<UIWidgets::PAWidget>(*this, "SliderToFxLevel");
    m_sendPre = childNamed<UIWidgets::PAWidget>(*this, "ButtonToFxPre");
    m_sendCaption = childNamed<UIWidgets::PAWidget>(*this, "LabelSend");
    m_meterL = childNamed<Widget_Meter>(*this, "MeterL");
    m_meterR = childNamed<Widget_Meter>(*this, "MeterR");
    m_fx1On = childNamed<UIWidgets::PAWidget>(*this, "FX1OnButton");
    m_fx2On = childNamed<UIWidgets::PAWidget>(*this, "FX2OnButton");
    m_cue = childNamed<UIWidgets::PAWidget>(*this, "ButtonCue");
    (void)setParameterName(QStringLiteral("/StaticSetup/UserAccount/CurrentUserIndex"), kCurrentUserSlot, false);
    (void)m_menu.addItems(this, CopyCompareMenu::records(CopyCompareMenu::CopyEntries::CloseMenu));
}

View_SelChFx::~View_SelChFx()
{
    // The page's controls hold parameters of the effect core: they go before it.
    delete m_page;
    m_page = nullptr;
    m_core.detachAccess();
}

ZephraChInfo View_SelChFx::effectChannel() const
{
    // The two sends lead to fixed buses, 0 and 1, whatever channel is selected and whether or not
    // it has the send module. Callers that need the send itself must therefore ask
    // isModuleAvailable as well. Only the bus kind checks the module here, because there the
    // selected channel is the effect bus.
    switch (m_fxKind) {
    case kSendFx1:
        return ZephraChInfo(ZephraChInfo::kFxBus, 0);
    case kSendFx2:
        return ZephraChInfo(ZephraChInfo::kFxBus, 1);
    case kFxBusKind:
        return hasModule(channel(), kFxModule) ? channel() : ZephraChInfo();
    default:
        return ZephraChInfo();
    }
}

bool View_SelChFx::isModuleAvailable() const
{
    return hasModule(channel(), moduleOfKind(m_fxKind));
}

int32_t View_SelChFx::moduleNumber() const
{
    return moduleOfKind(m_fxKind);
}

int32_t View_SelChFx::title(QString& text) const
{
    switch (m_fxKind) {
    case kSendFx1:
        text = QStringLiteral("TO FX1");
        return kResultOk;
    case kSendFx2:
        text = QStringLiteral("TO FX2");
        return kResultOk;
    case kFxBusKind:
        text = QStringLiteral("FX");
        return kResultOk;
    default:
        return kResultFailed;
    }
}

int32_t View_SelChFx::bookmarkProperties(QVariantMap& properties) const
{
    // eventOpen refuses to open without this entry, so a bookmark that lacked it could not bring
    // the page back.
    properties.insert(QStringLiteral("_FxKind"), m_fxKind);
    return kResultOk;
}

bool View_SelChFx::isTopView() const
{
    // A new effect type can arrive while the type dialog is still the current view.
    // restorePageState gives up when the page is not on top, so without this case the rebuilt page
    // would get neither its stored state nor a focus.
    if (View_AbstractSelCh::isTopView())
        return true;
    const ZephraGUISystem* system = zephraGUISystem();
    QString current;
    return system != nullptr && system->currentViewName(current) && current == QLatin1String("View_FxSelectType");
}

bool View_SelChFx::hasContextMenu() const
{
    return true;
}

bool View_SelChFx::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    (void)View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    // Without the module there is no number to fill in, so the placeholders stay in the address.
    if (!isModuleAvailable())
        return true;
    // The number is that of the effect bus, not of the selected channel. With "TO FX2" it is 1, so
    // "/FX/#SEL_FX/Param:0/PluginName:0" becomes "/FX/FX:1/Param:0/PluginName:0".
    const QString number = QString::number(effectChannel().getNumber());
    parameter.replace(QLatin1String("#SEL_TOFX"), QStringLiteral("ToFX:") + number);
    parameter.replace(QLatin1String("#SEL_FX"), QStringLiteral("FX:") + number);
    parameter.replace(QLatin1String("#SEL_RSAFE_FXTYPE"), QStringLiteral("FxBus:") + number);
    parameter.replace(QLatin1String("#SEL_MSAFE_FXTYPE"), QStringLiteral("FxBus:") + number);
    return true;
}

int32_t View_SelChFx::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // A stored bookmark may carry any value.
    bool ok = false;
    const int32_t kind = properties.value(QStringLiteral("_FxKind")).toInt(&ok);
    // toInt gives 0 both for a missing entry and for text that is no number, and 0 lies within the
    // accepted range. Presence and conversion are therefore tested apart from the range. On
    // refusal the kind of the previous opening stays.
    if (!properties.contains(QStringLiteral("_FxKind")) || !ok || kind < 0 || kind > kFxBusKind)
        return kRefusedOpen;
    // The kind must be stored before the addresses below are set, since their placeholders are
    // resolved from it. The module number on the next line depends on it too.
    m_fxKind = kind;
    setModule(moduleNumber());
    (void)setParameterName(QStringLiteral("/FX/#SEL_FX/Param:0/PluginName:0"), kPluginNameSlot, false);
    (void)setParameterName(QStringLiteral("/FX/#SEL_FX/Param:0/LibraryName:0"), kLibraryNameSlot, false);
    (void)setParameterName(
        QStringLiteral("/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/SafeOn:0"), kSafeOnSlot, false);
    (void)setParameterName(
        QStringLiteral("/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/Target:0"), kSafeTargetSlot, false);
    return result;
}

int32_t View_SelChFx::eventRefresh()
{
    // A negative number means that no effect is bound yet, so the collection is handed over again
    // before refreshEffect binds one.
    if (m_access.currentEffect() < 0)
        m_access.setCollection(modelCollection());
    (void)refreshEffect(true);
    // The page's controls are new: the press filter goes on them too.
    const int32_t result = View_AbstractSelCh::eventRefresh();
    updateMeters();
    (void)setConditionMenu();
    raiseWidgets();
    (void)restorePageState();
    return result;
}

int32_t View_SelChFx::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventNotify(properties);
    FxPageHost::runMenuCommand(*this, properties);
    return result;
}

int32_t View_SelChFx::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot:
        // The rebuild is forced because another channel can have a different effect of the same
        // type, which a comparison of types would miss. If the new channel lacks the module,
        // refreshEffect fails before it touches anything, and meters, menu and focus are left
        // alone too.
        if (refreshEffect(true) == kResultOk) {
            updateMeters();
            (void)setConditionMenu();
            (void)restorePageState();
        }
        break;
    case kPluginNameSlot:
        if (refreshEffect(true) == kResultOk)
            (void)restorePageState();
        break;
    case kLibraryNameSlot:
        updateLibraryName();
        break;
    case kSafeOnSlot:
    case kSafeTargetSlot:
        updateRecallSafe();
        break;
    case kCurrentUserSlot:
        (void)setConditionMenu();
        break;
    default:
        break;
    }
    return kResultOk;
}

// ---- The effect page ------------------------------------------------------------------------

int32_t View_SelChFx::refreshEffect(bool force)
{
    if (!isModuleAvailable())
        return kResultFailed;
    // The type is read afresh from the plug-in name's model data, so that slot has to be set
    // before this gives a usable answer.
    const int32_t type = FxPageHost::effectTypeOf(modelData(kPluginNameSlot));
    const ZephraChInfo effect = effectChannel();
    if (!effect.isValid())
        return kResultFailed;
    (void)m_access.bindEffect(false, static_cast<uint32_t>(effect.getNumber()), false);
    if (force || type != m_effectType) {
        m_effectType = type;
        rebuildPage();
        // The focus watch belongs to the controls of one page and is lost with them. It is set
        // again after each rebuild, or chanedFocus would no longer hear of focus moves and the
        // stored state would go stale.
        FxPageHost::watchFocus(*this, this, &View_SelChFx::chanedFocus);
    }
    // These steps write into the widgets that rebuildPage has just made, so they have to come
    // after it.
    updateSendWidgets();
    updateRecallSafe();
    raiseWidgets();
    updateRackMeters();
    return kResultOk;
}

void View_SelChFx::rebuildPage()
{
    // The recall-safe keys came with this page from buildPage. They are cleared along with it, so
    // that the early return below leaves no pointer to a control of the deleted page.
    delete m_page;
    m_page = nullptr;
    m_recallSafe = nullptr;
    m_launchRecallSafe = nullptr;
    const ZephraChInfo effect = effectChannel();
    if (!effect.isValid())
        return;
    const FxPageHost::PageParts parts = FxPageHost::buildPage(
        this, kPageRect, m_effectType, static_cast<EffectType::KindEnum>(m_fxKind), effect, this);
    m_page = parts.page;
    m_recallSafe = parts.recallSafe;
    m_launchRecallSafe = parts.launchRecallSafe;
}

void View_SelChFx::updateSendWidgets()
{
    if (!isModuleAvailable())
        return;
    const bool sends = m_fxKind == kSendFx1 || m_fxKind == kSendFx2;
    // The send controls have a meaning only on the two send pages; on the page of an effect bus
    // all five are hidden.
    for (UIWidgets::PAWidget* widget : { m_sendOn, m_sendLevelLabel, m_sendLevel, m_sendPre, m_sendCaption })
        if (widget != nullptr)
            widget->setVisible(sends);
    // On an effect bus its own number picks the key: bus 0 shows FX1, any other bus FX2. On other
    // channels the kind picks it, so an input with "TO FX2" shows only FX2. If such a channel is
    // shown with the bus kind, "first" is false and the test for FX2 fails as well, so both keys
    // are hidden.
    const bool first = channel().getKind() == ZephraChInfo::kFxBus ? channel().getNumber() == 0 : m_fxKind == kSendFx1;
    if (m_fx1On != nullptr)
        m_fx1On->setVisible(first);
    if (m_fx2On != nullptr)
        m_fx2On->setVisible(channel().getKind() == ZephraChInfo::kFxBus || m_fxKind == kSendFx2 ? !first : false);
    updateLibraryName();
    FxPageHost::showTypeName(m_page, m_effectType);
}

void View_SelChFx::updateLibraryName()
{
    FxPageHost::showLibraryName(m_page, modelData(kLibraryNameSlot));
}

void View_SelChFx::updateRecallSafe()
{
    FxPageHost::showRecallSafe(m_recallSafe, parameterInt(kSafeOnSlot), parameterInt(kSafeTargetSlot));
}

void View_SelChFx::updateMeters()
{
    // The meters follow the effect bus: its own number on the bus page, 0 for "TO FX1" and 1 for
    // "TO FX2".
    const int32_t position = m_fxKind == kFxBusKind ? channel().getNumber() : (m_fxKind == kSendFx2 ? 1 : 0);
    const int32_t groups[] = { kLeftMeterGroup, kRightMeterGroup };
    Widget_Meter* meters[] = { m_meterL, m_meterR };
    for (int side = 0; side < 2; ++side) {
        if (meters[side] == nullptr)
            continue;
        // The accessor is made only to work out the block index that belongs to this group and
        // position; setMeterPoint wants it as a separate argument.
        const Widget_Meter::ZephraMeterAccessor point(groups[side], 0, position);
        (void)meters[side]->setMeterPoint(groups[side], 0, point.blockIndex(), position);
    }
}

void View_SelChFx::updateRackMeters()
{
    if (m_page == nullptr)
        return;
    int32_t position = 0;
    if (m_fxKind == kSendFx2 || (m_fxKind == kFxBusKind && effectChannel().getNumber() != 0))
        position = 1;
    int32_t group = kFirstRackMeterGroup;
    for (const char* name : kEffectMeterGroups) {
        if (auto* meter = childNamed<Widget_Meter>(*m_page, name)) {
            const Widget_Meter::ZephraMeterAccessor point(group, 0, position);
            (void)meter->setMeterPoint(group, 0, point.blockIndex(), position);
        }
        // The group advances even when the page has no meter of that name, so Lo, Mid and Hi stay
        // tied to groups 10, 11 and 12. An effect with only the Hi meter still reads group 12.
        ++group;
    }
}

void View_SelChFx::raiseWidgets()
{
    // Qt stacks a newly made child above its older siblings, so a rebuilt page would cover these
    // controls until they are raised again.
    for (UIWidgets::PAWidget* widget : { m_cue, m_sendLevelLabel, m_fx1On, m_fx2On })
        if (widget != nullptr)
            widget->raise();
}

// ---- Page memory ----------------------------------------------------------------------------

QString View_SelChFx::pageKeyPrefix() const
{
    // The key uses the number of the effect bus, so "TO FX1" and the page of effect bus 0 share
    // one memory. Without a valid effect the prefix is empty.
    const ZephraChInfo effect = effectChannel();
    return effect.isValid() ? QStringLiteral("_FXSnd%0_").arg(effect.getNumber()) : QString();
}

void View_SelChFx::savePageState(const QWidget& widget)
{
    if (m_page != nullptr)
        FxPageHost::savePageState(viewInfo(), pageKeyPrefix(), m_effectType, *m_page, widget);
}

int32_t View_SelChFx::restorePageState()
{
    if (m_page == nullptr || !isTopView())
        return kResultFailed;
    // A stored state wins. Without one, the focus goes to the send level if the page has it, and
    // otherwise the effect page is only updated. isVisibleTo is asked instead of isVisible because
    // it also holds while this view itself is not shown yet.
    if (FxPageHost::restorePageState(viewInfo(), pageKeyPrefix(), m_effectType, *m_page, *this))
        return kResultOk;
    if (isTopView() && m_sendLevel != nullptr && m_sendLevel->isVisibleTo(this))
        m_sendLevel->setFocus(Qt::OtherFocusReason);
    else
        (void)m_page->updatePage();
    return kResultOk;
}

int32_t View_SelChFx::setDefaultFocus()
{
    return restorePageState();
}

int32_t View_SelChFx::setFocusIfTop(QWidget*)
{
    // The proposed widget is ignored; restorePageState itself checks that the page is on top.
    return restorePageState();
}

void View_SelChFx::chanedFocus(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    // The event is only watched. Left unconsumed, it still reaches the control, which can then
    // handle its focus as usual.
    returnConsumed = false;
    if (event.type() == kFocusInEvent && !widget.objectName().isEmpty())
        savePageState(widget);
}

void View_SelChFx::pageChanged()
{
    if (m_page == nullptr || !isTopView())
        return;
    // Turning a page need not move the focus, so chanedFocus may not run. The state is therefore
    // stored here with the control that has the focus now; if that is no named PAWidget, nothing
    // is stored.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    if (focused != nullptr && !focused->objectName().isEmpty())
        savePageState(*focused);
}

// ---- Painting and keys ----------------------------------------------------------------------

void View_SelChFx::paintBaseTop(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = FxPageHost::paintTop(widget, m_effectType);
}

void View_SelChFx::paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    returnConsumed = button != nullptr;
    if (button != nullptr)
        SelChSafeKeys::paintJumpKey(*button, QPoint(13, 11));
}

void View_SelChFx::releaseEffectType(UIWidgets::PAButton*)
{
    const ZephraChInfo effect = effectChannel();
    if (!isModuleAvailable() || !effect.isValid())
        return;
    const ZephraUserLevelFacade rights;
    // The right is asked for the effect bus, not for the selected channel: on "TO FX1" a user
    // needs it for effect bus 0, because the type is changed there for all channels that send to
    // it.
    if (!rights.isChPermitted(effect, kFxRightClass)) {
        (void)rights.notifyPermissionDenied();
        return;
    }
    (void)guiSystem().openView(QStringLiteral("View_FxSelectType"),
        FxPageHost::effectTypeDialogProperties(static_cast<EffectType::KindEnum>(m_fxKind), m_effectType, effect),
        true);
}

void View_SelChFx::releaseRSafeOn(UIWidgets::PAButton*)
{
    const ZephraChInfo effect = effectChannel();
    if (!isModuleAvailable() || !effect.isValid())
        return;
    (void)guiSystem().openView(
        QStringLiteral("View_SettingRecallSafe"), { { QStringLiteral("_ChInfo"), QVariant::fromValue(effect) } }, true);
}

// ---- Menu -----------------------------------------------------------------------------------

bool View_SelChFx::enableCopy() const
{
    return isModuleAvailable();
}

bool View_SelChFx::enablePaste() const
{
    // The module is tested first because effectChannel returns a valid bus for a send even when
    // the channel has no such send.
    return isModuleAvailable() && FxPageHost::canPasteEffect(effectChannel());
}

bool View_SelChFx::enableCompare() const
{
    return enablePaste();
}

bool View_SelChFx::enableDefault() const
{
    const ZephraChInfo effect = effectChannel();
    return isModuleAvailable() && effect.isValid() && ZephraUserLevelFacade().isChPermitted(effect, kFxRightClass);
}

int32_t View_SelChFx::setConditionMenu()
{
    CopyCompareMenu::enable(m_menu, enableCopy(), enablePaste(), enableCompare(), enableDefault());
    (void)notifyMenuConditionChanged();
    return kResultOk;
}

void View_SelChFx::menuCopy()
{
    const ZephraChInfo effect = effectChannel();
    // A copy can change what enablePaste answers, so the menu is worked out again once it has
    // succeeded.
    if (isModuleAvailable() && effect.isValid() && FxPageHost::copyEffect(effect))
        (void)setConditionMenu();
}

void View_SelChFx::menuPaste()
{
    if (enablePaste() && FxPageHost::pasteEffect(effectChannel()))
        (void)refreshEffect(true);
}

void View_SelChFx::menuCompare()
{
    if (enablePaste() && FxPageHost::compareEffect(effectChannel()))
        (void)refreshEffect(true);
}

void View_SelChFx::menuDefault()
{
    // This only opens the confirmation, which is given the view name, the effect bus and the copy
    // kind. The rights are tested again here, so the command does not depend on the state of the
    // menu entry.
    if (!enableDefault())
        return;
    (void)guiSystem().openView(QStringLiteral("View_ConfirmReturnDefaultChSetting"),
        { { QStringLiteral("_ViewName"), QStringLiteral("View_SelChFx") },
            { QStringLiteral("_ChInfoData"), effectChannel().toId() },
            { QStringLiteral("_CopyType"), kCopyKind } },
        true);
}

} // namespace ZEPHRA

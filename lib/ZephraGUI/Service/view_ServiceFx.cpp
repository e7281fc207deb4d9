/*
 * Shows the rack of one effect bus: fixed controls built once in the constructor, around an effect
 * page that rebuildPage() deletes and builds anew. eventOpen() must settle m_channel first,
 * because slot paths, button parameters, meters, title and page memory take the bus number from
 * it. After that, eventRefresh() and a changed plugin name both lead to rebuildEffectArea(), which
 * binds the effect, replaces the page and brings labels, meters and the on buttons into line.
 * Focus changes save the page state under a key for the bus, and restorePageState() reads it back
 * once the new page stands.
 */
#include "ZephraGUI/Service/view_ServiceFx.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/util_FxPageHost.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "expression/ExpressionCollection.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QApplication>
#include <QFocusEvent>

#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    // The top bit is set, so as an int32_t the code is negative and a test for a result below 0
    // sees the refusal.
    constexpr int32_t kRefusedOpen = static_cast<int32_t>(0x80000006u);
    constexpr int32_t kFxRightClass = 3;
    constexpr int32_t kFxModule = 8;
    constexpr int32_t kOutPoint = 22;
    // The right meter takes the next group, 17.
    constexpr int32_t kLeftMeterGroup = 16;
    constexpr int32_t kFirstRackMeterGroup = 10;
    constexpr int32_t kMeterType = 10;
    constexpr int32_t kMeterIntervalMs = 60;
    const QRect kPageRect(0, 0, 528, 420);
    const QPoint kPageOffset(0, -5);

    // Indexed by Slot, so the order must match the enum. evaluateParameterAddress() fills in the #
    // placeholders from m_channel, which is why slots 0 to 3 are named in eventOpen() and not in
    // the constructor.
    const char* const kSlotNames[] = { "/FX/#SEL_FX/Param:0/PluginName:0", "/FX/#SEL_FX/Param:0/LibraryName:0",
        "/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/SafeOn:0", "/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/Target:0",
        "/ConsoleStatus/GUI:0/View_ServiceFx:0/SelectedChannel:0", "/StaticSetup/UserAccount/CurrentUserIndex" };
    // The order sets the meter group: 10, 11 and 12, counted up from kFirstRackMeterGroup.
    const char* const kRackMeters[] = { "MeterRackMCompLo", "MeterRackMCompMid", "MeterRackMCompHi" };
    // Looked up by object name, so the spelling here must stay equal to that of the widgets; a
    // name without a match is skipped.
    const char* const kOverlays[] = { "LabeFxType", "ButtonCue", "LabelToFxLevel" };

    // Searches children at any depth and gives null when none has both the name and the type.
    template <class Child>
    Child* childNamed(const QObject& parent, const char* name)
    {
        return parent.findChild<Child*>(QLatin1String(name));
    }

    // The parent owns the new base. Just a base of type BackgroundColour paints opaquely and
    // passes its colour as a value; other types pass a plain 0 and leave the look to the
    // background string.
    UIWidgets::PABase* makeBase(QWidget* parent, const char* name, const QRect& geometry, int32_t type,
        const char* background)
    {
        auto* base = new UIWidgets::PABase(parent);
        base->setObjectName(QLatin1String(name));
        base->setGeometry(geometry);
        base->setOpaquePaintEvent(type == UIWidgets::BackgroundColour);
        base->setBackground(KVariant(background != nullptr && type == UIWidgets::BackgroundColour
                                    ? KVariant(background, 16)
                                    : KVariant(int32_t { 0 })),
            type, background);
        return base;
    }

    // The constructor gets a fixed 0 as its last argument; updateMeters() sets the point again
    // with the bus number once a channel is known. The geometry goes in through setMeterType().
    Widget_Meter* makeMeter(QWidget* parent, const char* name, int32_t group, const QRect& geometry)
    {
        auto* meter = new Widget_Meter(parent, group, kOutPoint, 0);
        meter->setObjectName(QLatin1String(name));
        meter->setOrientation(UIWidgets::PAMeter::kVertical);
        (void)meter->setUpdateInterval(kMeterIntervalMs);
        meter->setLevelImage(UIWidgets::BackgroundImage, ":/Common/Meter/meter_selch_standard_fg");
        meter->setBackgroundImage(UIWidgets::BackgroundImage, ":/Common/Meter/meter_selch_standard_bg");
        meter->setOpaquePaintEvent(true);
        (void)meter->setMeterType(kMeterType, geometry.x(), geometry.y(), geometry.width(), geometry.height());
        return meter;
    }

    // A two-state button whose state 0 and 1 stand for the values 0 and 1.
    UIWidgets::PAButton* makeToggle(QWidget* parent, const char* name, const QRect& geometry, const char* text,
        const char* parameter, const char* off, const char* on, int32_t backgroundType)
    {
        auto* button = new UIWidgets::PAButton(parent, 0, QLatin1String(text), 0);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(geometry);
        button->setOpaquePaintEvent(false);
        button->setClickable(true);
        // The images follow the parameter's value, not the meaning of the button: a caller whose
        // parameter is 0 for "lit" passes the lit image as off.
        button->addState(KVariant(int32_t { 0 }), 13, "#a6a6a6", nullptr, nullptr, backgroundType, off, off);
        button->addState(KVariant(int32_t { 1 }), 13, "#181818", nullptr, nullptr, backgroundType, on, on);
        button->setParameterName(QLatin1String(parameter), 0, false);
        return button;
    }
} // namespace

View_ServiceFx::View_ServiceFx(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
{
    // The core works on m_access, so the access object gets its collection before the core
    // attaches to it. m_access is also declared before m_core and therefore outlives it.
    m_access.setCollection(modelCollection());
    m_core.attachAccess(&m_access);
    (void)setModelNode(&m_core, FXAPI::getFxExpressionCollection());
    setObjectName(QStringLiteral("View_ServiceFx"));
    buildRack();
    (void)setParameterName(QLatin1String(kSlotNames[SlotCurrentUser]), SlotCurrentUser, false);
    (void)m_menu.addItems(this, CopyCompareMenu::records(CopyCompareMenu::CopyEntries::CloseMenu));
    setServiceTab(kServiceTab);
}

// Left to Qt, the page would be deleted by the base class destructor, after m_core and m_access
// are gone; hence the explicit delete and then the detach, in that order.
View_ServiceFx::~View_ServiceFx()
{
    // The page's controls hold parameters of the effect core: they go before it.
    delete m_page;
    m_page = nullptr;
    m_core.detachAccess();
}

// Runs once. The three columns meet without a gap: 20 + 100 = 120 and 120 + 528 = 648. Qt
// ownership covers everything made here, and later only the page inside m_area is replaced.
void View_ServiceFx::buildRack()
{
    m_area = makeBase(this, "FxArea", QRect(120, 15, 528, 409), UIWidgets::BackgroundNone, nullptr);
    // The bus has no send controls to hold: the left column shows the view's ground, not a black panel.
    UIWidgets::PABase* left = makeBase(this, "FxAreaL", QRect(20, 15, 100, 409), UIWidgets::BackgroundNone, nullptr);
    makeBase(left, "BaseFXType", QRect(1, -6, 86, 47), UIWidgets::BackgroundNone, nullptr);
    UIWidgets::PABase* right = makeBase(this, "FxAreaR", QRect(648, 15, 85, 409), UIWidgets::BackgroundColour, "#000000");
    auto* out = new UIWidgets::PALabel(right);
    // 3 pixels wider on each side about the same centre: "OUT" needs 42 pixels in its font.
    out->setGeometry(22, 77, 44, 21);
    out->setOpaquePaintEvent(false);
    (void)out->setText(QStringLiteral("OUT"));
    (void)out->setFontKey(12);
    (void)out->setTextColor(QColor(0xbebebe));
    (void)out->setAlignment(Qt::AlignCenter);
    (void)out->setBackground(KVariant(int32_t { 0 }), UIWidgets::BackgroundNone, nullptr);
    makeBase(right, "MeterOver", QRect(29, 102, 31, 11), UIWidgets::BackgroundImage, ":/Common/Meter/meter_text_over");
    m_meterL = makeMeter(right, "MeterL", kLeftMeterGroup, QRect(34, 132, 8, 215));
    m_meterR = makeMeter(right, "MeterR", kLeftMeterGroup + 1, QRect(46, 132, 8, 215));
    makeBase(right, "MeterScale", QRect(56, 115, 17, 234), UIWidgets::BackgroundImage,
        ":/Common/Meter/meter_selch_standard_text_scale");
    makeToggle(right, "ButtonCue", QRect(9, 367, 66, 42), "CUE", "/Volatile/Cue:0/#SEL_FX/On:0",
        ":/Common/Button/bt_off", ":/Common/Button/bt_on", UIWidgets::BackgroundImage);
    // Not bypassed (0) shows the lit rack button.
    m_fx1On = makeToggle(right, "Fx1OnButton", QRect(27, 23, 106, 50), "", "/FX/#SEL_FX/Bypass:0",
        ":/FX/FX_bt_FX1_on", ":/FX/FX_bt_FX1_off", UIWidgets::BackgroundImage);
    // Same rectangle and same parameter as the FX1 button; the two differ in their images, and
    // rebuildEffectArea() shows the one that fits the bus.
    m_fx2On = makeToggle(right, "Fx2OnButton", QRect(27, 23, 106, 50), "", "/FX/#SEL_FX/Bypass:0",
        ":/FX/FX_bt_FX2_on", ":/FX/FX_bt_FX2_off", UIWidgets::BackgroundImage);
    // Two visible buttons would lie on top of each other until the first rebuild.
    m_fx2On->hide();
}

bool View_ServiceFx::isChannelValid() const
{
    if (!m_channel.isValid())
        return false;
    const int32_t mask = m_channel.getModuleMask();
    // A mask of -1 has every bit set and would pass the test for bit 8 (0x100), so it is ruled out
    // first.
    return mask != -1 && (static_cast<uint32_t>(mask) & (1u << kFxModule)) != 0;
}

ZephraChInfo View_ServiceFx::editedChannel() const
{
    return m_channel;
}

int32_t View_ServiceFx::moduleNumber() const
{
    return kFxModule;
}

int32_t View_ServiceFx::title(QString& text) const
{
    // Bus numbers start at 0 while the names start at 1; a number other than 0 gives FX2.
    text = m_channel.getNumber() == 0 ? QStringLiteral("FX1") : QStringLiteral("FX2");
    return kResultOk;
}

int32_t View_ServiceFx::bookmarkProperties(QVariantMap& properties) const
{
    // The same key that eventOpen() reads, so opening with these properties brings back the same
    // bus.
    properties.insert(QStringLiteral("_SelectedChannel"), m_channel.toId());
    return kResultOk;
}

// The effect type view counts as part of this one. Otherwise restorePageState() and pageChanged()
// would do nothing while it is current, and a page rebuilt at that moment would not get its state
// back.
bool View_ServiceFx::isTopView() const
{
    if (View_AbstractService::isTopView())
        return true;
    const ZephraGUISystem* system = zephraGUISystem();
    QString current;
    return system != nullptr && system->currentViewName(current) && current == QLatin1String("View_FxSelectType");
}

bool View_ServiceFx::hasContextMenu() const
{
    return true;
}

// The base class replaces its own placeholders first. For bus 1, "/FX/#SEL_FX/Bypass:0" becomes
// "/FX/FX:1/Bypass:0", and "#SEL_RSAFE_FXTYPE" becomes "FxBus:1". The result is true when either
// side changed the address.
bool View_ServiceFx::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool base = View_AbstractService::evaluateParameterAddress(widget, parameter);
    const QString number = QString::number(m_channel.getNumber());
    bool replaced = false;
    // Without a valid channel this placeholder stays in place; eventOpen() binds the parameters
    // again once the bus is known.
    if (parameter.contains(QLatin1String("#SEL_FX")) && m_channel.isValid()) {
        parameter.replace(QLatin1String("#SEL_FX"), QStringLiteral("FX:") + number);
        replaced = true;
    }
    if (parameter.contains(QLatin1String("#SEL_RSAFE_FXTYPE"))) {
        parameter.replace(QLatin1String("#SEL_RSAFE_FXTYPE"), QStringLiteral("FxBus:") + number);
        replaced = true;
    }
    return replaced || base;
}

int32_t View_ServiceFx::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractService::eventOpen(rect, properties);
    if (result < 0)
        return result;
    (void)setParameterName(QLatin1String(kSlotNames[SlotSelectedChannel]), SlotSelectedChannel, false);
    const QVariant given = properties.value(QStringLiteral("_SelectedChannel"));
    // A channel in the properties wins over the last selected one, which is why the slot for the
    // selected channel is named before this line.
    const ZephraChInfo channel(given.isValid() ? given.toUInt() : static_cast<uint32_t>(parameterInt(SlotSelectedChannel)));
    if (channel.getKind() != ZephraChInfo::kFxBus) {
        K_DBGBRK();
        return kRefusedOpen;
    }
    (void)setParameterValue(KVariant(channel.toId()), SlotSelectedChannel);
    // Must come before the loop and the rebinding below, since both resolve their paths with the
    // number of m_channel.
    m_channel = channel;
    // Relies on the four slots having consecutive values, 0 to 3.
    for (uint32_t slot = SlotPluginName; slot <= SlotSafeTarget; ++slot)
        (void)setParameterName(QLatin1String(kSlotNames[slot]), slot, false);
    // The rack's own controls follow the new bus.
    (void)rebindParameters(false);
    return kResultOk;
}

// The page must be rebuilt before its state can be restored, so that step comes last. The result
// is that of the base class; failures of the later steps are not passed on.
int32_t View_ServiceFx::eventRefresh()
{
    const int32_t result = View_AbstractService::eventRefresh();
    // A negative current effect makes the access object take the collection again before
    // rebuildEffectArea() binds the bus.
    if (m_access.currentEffect() < 0)
        m_access.setCollection(modelCollection());
    (void)rebuildEffectArea(true);
    updateMeters();
    (void)setConditionMenu();
    raiseOverlays();
    (void)restorePageState();
    return result;
}

// The base class sees the notification first and supplies the result; a menu command carried in
// the properties runs afterwards.
int32_t View_ServiceFx::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractService::eventNotify(properties);
    FxPageHost::runMenuCommand(*this, properties);
    return result;
}

int32_t View_ServiceFx::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_AbstractService::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    switch (slot) {
    // The rebuild is forced, so the page is renewed even when the new plugin name maps to the same
    // effect type. Page and focus are restored only after a successful rebuild.
    case SlotPluginName: {
        const int32_t rebuilt = rebuildEffectArea(true);
        return rebuilt == kResultOk ? restorePageState() : rebuilt;
    }
    case SlotLibraryName:
        updateLibraryName();
        break;
    // Both values feed one display, so a change of either redraws it from both.
    case SlotSafeOn:
    case SlotSafeTarget:
        (void)updateRecallSafe();
        break;
    // What the user may do depends on the account, so the menu conditions are worked out again.
    case SlotCurrentUser:
        (void)setConditionMenu();
        break;
    default:
        break;
    }
    return kResultOk;
}

// Fails without touching the present page when the channel is not valid. With force false, the
// page is kept as long as the effect type is the same, but labels, buttons and meters are still
// updated.
int32_t View_ServiceFx::rebuildEffectArea(bool force)
{
    if (!isChannelValid())
        return kResultFailed;
    const int32_t type = FxPageHost::effectTypeOf(modelData(SlotPluginName));
    (void)m_access.bindEffect(false, static_cast<uint32_t>(m_channel.getNumber()), false);
    if (force || type != m_effectType) {
        m_effectType = type;
        rebuildPage();
        // A new page brings new widgets, so focus reporting to chanedFocus() has to be set up
        // after each rebuild.
        FxPageHost::watchFocus(*this, this, &View_ServiceFx::chanedFocus);
    }
    updateLibraryName();
    FxPageHost::showTypeName(m_page, m_effectType);
    if (m_fx1On != nullptr)
        m_fx1On->setVisible(m_channel.getNumber() == 0);
    if (m_fx2On != nullptr)
        m_fx2On->setVisible(m_channel.getNumber() == 1);
    (void)updateRecallSafe();
    raiseOverlays();
    if (m_page != nullptr) {
        // The page's meters show one of two positions: 1 for bus 1, otherwise 0.
        const int32_t position = m_channel.getNumber() == 1 ? 1 : 0;
        int32_t group = kFirstRackMeterGroup;
        // Pages without these meters are passed over. The group counts up even when a name is
        // missing, so "MeterRackMCompMid" gets group 11 whether or not the first meter exists.
        for (const char* name : kRackMeters) {
            if (auto* meter = childNamed<Widget_Meter>(*m_page, name))
                (void)meter->setMeterPoint(group, kOutPoint, ZephraMeterPool::getMeterIndex(group, kOutPoint), position);
            ++group;
        }
    }
    return kResultOk;
}

// The old page goes before the new one is built in the same area. If there is no area, the view
// stays without a page, and the other methods test for that.
void View_ServiceFx::rebuildPage()
{
    delete m_page;
    m_page = nullptr;
    // The two buttons came with the old page; keeping the pointers would leave them dangling if
    // the build below is not reached.
    m_recallSafe = nullptr;
    m_launchRecallSafe = nullptr;
    if (m_area == nullptr)
        return;
    const FxPageHost::PageParts parts = FxPageHost::buildPage(
        m_area, kPageRect, m_effectType, static_cast<EffectType::KindEnum>(m_fxKind), m_channel, this);
    m_page = parts.page;
    m_recallSafe = parts.recallSafe;
    m_launchRecallSafe = parts.launchRecallSafe;
    // Puts the page 5 pixels above the top of m_area, which cuts off its uppermost strip.
    if (m_page != nullptr)
        m_page->move(kPageOffset);
}

void View_ServiceFx::updateLibraryName()
{
    FxPageHost::showLibraryName(m_page, modelData(SlotLibraryName));
}

// Fails when the present page came without a recall-safe button.
int32_t View_ServiceFx::updateRecallSafe()
{
    if (m_recallSafe == nullptr)
        return kResultFailed;
    FxPageHost::showRecallSafe(m_recallSafe, parameterInt(SlotSafeOn), parameterInt(SlotSafeTarget));
    return kResultOk;
}

// Groups 16 and 17 are left and right; the bus number picks the position inside the group, so FX2
// reads position 1.
void View_ServiceFx::updateMeters()
{
    Widget_Meter* meters[] = { m_meterL, m_meterR };
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t group = kLeftMeterGroup + side;
        if (meters[side] != nullptr)
            (void)meters[side]->setMeterPoint(
                group, kOutPoint, ZephraMeterPool::getMeterIndex(group, kOutPoint), m_channel.getNumber());
    }
}

// A newly created child lies above its older siblings, so these widgets are lifted again after
// each rebuild. raise() works only among children of the same parent.
void View_ServiceFx::raiseOverlays()
{
    for (const char* name : kOverlays)
        if (auto* widget = childNamed<QWidget>(*this, name))
            widget->raise();
}

// ---- Page memory ----------------------------------------------------------------------------

QString View_ServiceFx::pageKeyPrefix() const
{
    // The bus number keeps the states of the two racks apart; the effect type is handed over
    // separately when saving and restoring.
    return QStringLiteral("_FX%0_").arg(m_channel.getNumber());
}

void View_ServiceFx::savePageState(const QWidget& widget)
{
    if (m_page != nullptr)
        FxPageHost::savePageState(viewInfo(), pageKeyPrefix(), m_effectType, *m_page, widget);
}

// Refuses while another view is in front, so that focus is not taken from it. When no state can be
// restored, the first slider of the page gets the focus.
int32_t View_ServiceFx::restorePageState()
{
    if (m_page == nullptr || !isTopView())
        return kResultFailed;
    if (!FxPageHost::restorePageState(viewInfo(), pageKeyPrefix(), m_effectType, *m_page, *this))
        (void)m_page->focusFirstSliderOfPage();
    return kResultOk;
}

int32_t View_ServiceFx::setDefaultFocus()
{
    return restorePageState();
}

// The widget passed in is ignored: the remembered control takes precedence.
int32_t View_ServiceFx::setFocusIfTop(QWidget*)
{
    return restorePageState();
}

void View_ServiceFx::chanedFocus(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    // The event is only observed, and the widget still handles it itself.
    returnConsumed = false;
    // A widget without an object name leaves the earlier saved state as it is.
    if (event.type() == QEvent::FocusIn && !widget.objectName().isEmpty())
        savePageState(widget);
}

// Turning a page need not move the focus, so the state is saved here with the control that has the
// focus now. The cast gives null when nothing, or a foreign widget, has it.
void View_ServiceFx::pageChanged()
{
    if (m_page == nullptr || !isTopView())
        return;
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    if (focused != nullptr && !focused->objectName().isEmpty())
        savePageState(*focused);
}

// ---- Painting and keys ----------------------------------------------------------------------

void View_ServiceFx::paintBaseTop(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = FxPageHost::paintTop(widget, m_effectType);
}

void View_ServiceFx::paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Claims the painting only for a real button; another widget falls back to its own.
    returnConsumed = button != nullptr;
    if (button != nullptr)
        FxPageHost::paintJumpKey(*button);
}

void View_ServiceFx::releaseEffectType(UIWidgets::PAButton*)
{
    if (!isChannelValid())
        return;
    // Rights are checked on each press, and a refusal is reported to the user. The chosen type is
    // not read back here: a changed plugin name arrives through modelValueChanged() and rebuilds
    // the page.
    const ZephraUserLevelFacade rights;
    if (!rights.isChPermitted(m_channel, kFxRightClass)) {
        (void)rights.notifyPermissionDenied();
        return;
    }
    (void)guiSystem().openView(QStringLiteral("View_FxSelectType"),
        FxPageHost::effectTypeDialogProperties(static_cast<EffectType::KindEnum>(m_fxKind), m_effectType, m_channel),
        true);
}

void View_ServiceFx::releaseRSafeOn(UIWidgets::PAButton*)
{
    if (!isChannelValid())
        return;
    (void)guiSystem().openView(QStringLiteral("View_SettingRecallSafe"),
        { { QStringLiteral("_ChInfo"), QVariant::fromValue(m_channel) },
            { QStringLiteral("_RightButton"), QStringLiteral("View_ServiceFx") } },
        true);
}

// ---- Menu -----------------------------------------------------------------------------------

bool View_ServiceFx::enableCopy() const
{
    return isChannelValid();
}

bool View_ServiceFx::enablePaste() const
{
    return isChannelValid() && FxPageHost::canPasteEffect(m_channel);
}

bool View_ServiceFx::enableCompare() const
{
    // Comparing needs the same as pasting: a valid bus and an effect that can be pasted to it.
    return enablePaste();
}

bool View_ServiceFx::enableDefault() const
{
    return isChannelValid() && ZephraUserLevelFacade().isChPermitted(m_channel, kFxRightClass);
}

// Hands over all four conditions and then announces the change. Anything that alters a condition,
// such as a copy or another user, has to call this.
int32_t View_ServiceFx::setConditionMenu()
{
    CopyCompareMenu::enable(m_menu, enableCopy(), enablePaste(), enableCompare(), enableDefault());
    (void)notifyMenuConditionChanged();
    return kResultOk;
}

void View_ServiceFx::menuCopy()
{
    // A successful copy can make paste and compare possible, so the menu is brought up to date.
    if (isChannelValid() && FxPageHost::copyEffect(m_channel))
        (void)setConditionMenu();
}

void View_ServiceFx::menuPaste()
{
    // The condition is tested again because it may have changed since the menu was last updated.
    // The forced rebuild shows the pasted effect at once.
    if (enablePaste() && FxPageHost::pasteEffect(m_channel))
        (void)rebuildEffectArea(true);
}

void View_ServiceFx::menuCompare()
{
    if (enableCompare() && FxPageHost::compareEffect(m_channel))
        (void)rebuildEffectArea(true);
}

void View_ServiceFx::menuDefault()
{
    // Nothing is reset here: the confirmation view receives the channel id and the kind of data.
    if (!enableDefault())
        return;
    (void)guiSystem().openView(QStringLiteral("View_ConfirmReturnDefaultChSetting"),
        { { QStringLiteral("_ViewName"), QStringLiteral("View_ServiceFx") },
            { QStringLiteral("_ChInfoData"), m_channel.toId() }, { QStringLiteral("_CopyType"), kCopyKind } },
        true);
}

} // namespace ZEPHRA

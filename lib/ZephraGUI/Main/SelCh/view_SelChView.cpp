/*
 * Runs the screen of the selected channel. Panels and thumbnails are created once and kept in
 * m_fixed; rebuildModules shows the ones the channel has and lists them in m_activePanels and
 * m_activeThumbs, which meters, focus and console keys then work through. The selected module
 * lives in the parameter behind SlotModule: a thumbnail press writes it, and modelValueChanged
 * moves the highlight. One timer drives the meters between eventOpen and eventClose. The home key
 * mode decides whether the screen stays or hands over to the overview.
 */
#include "ZephraGUI/Main/SelCh/view_SelChView.h"

#include "ZephraGUI/Main/SelCh/view_SelChAnalyserOffset.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleCommands.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleComp.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGate.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleInput_TROV.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_ModuleThumbAutoMixer.h"
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"
#include "ZephraGUI/Common/widget_ModuleThumbLibrary.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "surface/surface_PanelLEDState.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

#include <new>

namespace ZEPHRA {

namespace {
    const char* const kViewName = "View_SelChView";
    const char* const kHomeKeyModePath = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
    const char* const kSendsTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kNavigationLayer = "LayerNavigation";
    const char* const kNavigationView = "View_SelChNavigation";
    const char* const kKnobTipView = "View_UserDefinedKnobTip";
    const QString kNotificationType = QStringLiteral("_NotificationType");
    // The views in these layers take the Shift key away from the screen.
    const char* const kShiftLayers[] = { "LayerLibrarySub", "LayerLibrary", "LayerIncoming", "LayerService", "LayerChView" };
    // Where the selection goes when the channel lacks the selected module.
    constexpr int32_t kFallbackOrder[] = { 0, 19, 3, 4, 6, 7, 21, 8, 9, 10, 11, 2, 16, 12, 15, 1 };
    // Whether the channel has this module selects the context menu table, with or without the
    // sends.
    constexpr int32_t kSendModule = 2;
    // Modules 0 to 18 are bits of the channel's module mask; the two numbers below lie outside it
    // and hasModule answers them in other ways.
    constexpr int32_t kLastMaskModule = 18;
    constexpr int32_t kAutoMixerModule = 19;
    constexpr int32_t kLibraryModule = 21;
    // homeKeyMode reads larger values as 0.
    constexpr int32_t kHighestMode = 6;
    constexpr int32_t kSelChThumbStyle = 2;

    // The editor gets no analyser offset label and reads some home key modes as 0.
    bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }

    // Kinds 3 to 6, 9, 10 and 12 to 15 keep a library.
    bool hasLibrary(int32_t kind)
    {
        constexpr bool kLibraryKinds[] = { false, false, false, true, true, true, true, false, false, true, true,
            false, true, true, true, true };
        // The range test has to come first, as the kind is used directly as the index.
        return kind >= 0 && kind < int32_t(sizeof kLibraryKinds / sizeof kLibraryKinds[0]) && kLibraryKinds[kind];
    }
} // namespace

// ---- Holder ---------------------------------------------------------------------------------

View_SelChView::ViewHolder_SelChView::ViewHolder_SelChView(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : UIWidgets::ViewHolder(parent, layerName, viewName, keepInstance)
{
}

// Refuses to open while the stored mode is 0, 1 or 2, the modes whose home is the overview. A
// bookmark opens the screen in any mode, and so does a mode that cannot be read.
bool View_SelChView::ViewHolder_SelChView::canOpen(const QVariantMap& properties)
{
    if (isBookmarkOpening(properties))
        return true;
    int32_t mode = 0;
    // The stored mode: the editor's reading of modes 1, 2, 5 and 6 does not apply here.
    return !readStoredHomeKeyMode(guiSystem(), mode) || mode < 0 || mode > 2;
}

UIWidgets::View* View_SelChView::ViewHolder_SelChView::createView(QWidget* parent)
{
    return new (std::nothrow) View_SelChView(&viewInfo(), parent);
}

// ---- Construction ---------------------------------------------------------------------------

View_SelChView::View_SelChView(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractMain(viewInfo, parent)
{
    setObjectName(QString::fromLatin1(kViewName));
    // The order of these steps matters: the analyser label is handed to the EQ panel, so the
    // panels come first, and stopOwnMeters can reach only children that already exist.
    createPanels();
    createThumbnails();
    createAnalyserOffset();
    stopOwnMeters();
    (void)setParameterName(QString::fromLatin1(Widget_SelChModuleAbstract::kOpenModule), SlotModule, false);
    (void)setParameterName(QString::fromLatin1(kHomeKeyModePath), SlotHomeKeyMode, false);
    (void)setParameterName(QStringLiteral("/StaticSetup/UserAccount/CurrentUserIndex"), SlotCurrentUser, false);
    // Needs the slot bound above, as homeKeyMode answers 0 without its data.
    m_homeKeyModeAtOpen = homeKeyMode();
    rebuildMenu();
}

View_SelChView::~View_SelChView()
{
    // Covers a screen destroyed without eventClose; the clock was given a pointer to this object.
    stopMeterTimer();
}

void View_SelChView::createPanels()
{
    // The order is tied to kPanelRects, kPanelModules and the panel places in m_fixed, EQPanel
    // among them. A panel moved here has to move in all of them.
    Widget_SelChModuleAbstract* panels[kPanelCount] = { new Widget_SelChModuleInput_TROV(this),
        new Widget_SelChModuleEQ(this), new Widget_SelChModuleGate(this), new Widget_SelChModuleComp(this),
        new Widget_SelChModuleGEQ(this) };
    for (int32_t index = 0; index < kPanelCount; ++index) {
        panels[index]->setGeometry(SelChViewConstants::kPanelRects[index]);
        panels[index]->hide();
        m_fixed[size_t(FirstPanel + index)] = panels[index];
    }
    // The input panel's own thumbnails stand for the input module, the panel's tag.
    Widget_SelChModuleAbstract* input = panels[0];
    for (Widget_AbstractModuleThumb* thumb : input->findChildren<Widget_AbstractModuleThumb*>()) {
        thumb->setTag(input->tag());
        connect(thumb, &UIWidgets::PAButton::pressed, this, &View_SelChView::pressedModuleThumb);
    }
}

void View_SelChView::createThumbnails()
{
    // Same order as kThumbnailModules and kThumbnailRects.
    Widget_AbstractModuleThumb* thumbs[kThumbCount] = { new Widget_ModuleThumbAutoMixer(this, kSelChThumbStyle),
        new Widget_ModuleThumbDelay(this, kSelChThumbStyle), new Widget_ModuleThumbLibrary(this) };
    for (int32_t index = 0; index < kThumbCount; ++index) {
        Widget_AbstractModuleThumb* thumb = thumbs[index];
        // The tag is the module number: rebuildThumbnails tests it against the channel and a press
        // writes it to SlotModule.
        thumb->setTag(SelChViewConstants::kThumbnailModules[index]);
        (void)thumb->setPixmapCache(false);
        thumb->setGeometry(SelChViewConstants::kThumbnailRects[index]);
        thumb->hide();
        connect(thumb, &UIWidgets::PAButton::pressed, this, &View_SelChView::pressedModuleThumb);
        connect(thumb, &Widget_AbstractModuleThumb::paintBackground, this, &View_SelChView::paintModuleThumbBackground);
        m_fixed[size_t(FirstThumb + index)] = thumb;
    }
}

void View_SelChView::createAnalyserOffset()
{
    // The label's place in m_fixed is left unset here, which is why rebuildModules tests it for
    // null.
    if (isEditor())
        return;
    Widget_FocusableLabel* offset = SelChAnalyserOffset::create(this, SelChViewConstants::kAnalyserOffset,
        ":/SelChView/RTAOffset/selch_rta_offset", ":/SelChView/RTAOffset/selch_rta_offset_focus", Qt::AlignCenter);
    // Kept in m_fixed for its visibility, while the EQ panel is given the same label to work with.
    m_fixed[RTAOffset] = offset;
    if (auto* eq = qobject_cast<Widget_SelChModuleEQ*>(m_fixed[EQPanel]))
        (void)eq->setRTAOffsetWidget(offset);
}

// findChildren also reaches the meters nested inside the panels. A meter created after this call
// would keep its own interval.
void View_SelChView::stopOwnMeters()
{
    // The screen's timer drives the meters; only the gain finders keep their own.
    for (UIWidgets::PAMeter* meter : findChildren<UIWidgets::PAMeter*>()) {
        if (qobject_cast<Widget_GainFinder*>(meter) != nullptr)
            continue;
        meter->hide();
        (void)meter->setUpdateInterval(0);
    }
}

// Null for an index out of range, and also for a place that was not filled, so callers have to
// test the result.
QWidget* View_SelChView::fixedWidget(int32_t index) const
{
    return index >= 0 && index < FixedCount ? m_fixed[size_t(index)] : nullptr;
}

int32_t View_SelChView::title(QString& text) const
{
    text = QStringLiteral("SELCHVIEW");
    return UIWidgets::kResultOk;
}

bool View_SelChView::hasContextMenu() const
{
    return true;
}

// ---- Modules ----------------------------------------------------------------------------------

bool View_SelChView::hasModule(int32_t module) const
{
    const ZephraChInfo& selected = channel();
    if (!selected.isValid())
        return false;
    // Each module is one bit: module 3 tests 1 << 3, which is 8. A mask of -1 is refused first,
    // since with all its bits set it would claim every module.
    if (module >= 0 && module <= kLastMaskModule) {
        const int32_t mask = selected.getModuleMask();
        return mask != -1 && (mask & (1 << module)) != 0;
    }
    if (module == kAutoMixerModule)
        return selected.hasAutoMixer();
    if (module == kLibraryModule)
        return hasLibrary(selected.getKind());
    // Other numbers, such as 20 or a negative one, count as missing, so a stray selection makes
    // rebuildModules fall back.
    return false;
}

// The mode the screen acts on. Missing data and values outside 0 to 6 give 0, and so do modes 1,
// 2, 5 and 6 in the editor. As 0 is an overview mode, such cases lead to the overview.
int32_t View_SelChView::homeKeyMode() const
{
    const int32_t mode = modelData(SlotHomeKeyMode) != nullptr ? parameterInt(SlotHomeKeyMode) : 0;
    if (mode < 0 || mode > kHighestMode)
        return 0;
    if (isEditor() && (mode == 1 || mode == 2 || mode == 5 || mode == 6))
        return 0;
    return mode;
}

// Tests the upper end alone and leaves it to homeKeyMode to have removed negative values.
bool View_SelChView::isOverviewHome(int32_t mode)
{
    return mode <= 2;
}

bool View_SelChView::withSends() const
{
    return hasModule(kSendModule);
}

// Can be called repeatedly: 0 stands for no timer, and the id is cleared so that the same timer is
// not stopped twice.
void View_SelChView::stopMeterTimer()
{
    if (m_meterTimer != 0)
        UIWidgets::MeterClock::instance().stopMeterTimer(m_meterTimer);
    m_meterTimer = 0;
}

// Fits the screen to the selected channel. The order counts: the module selection is settled
// first, then the panels, then the thumbnails, which are partly collected from the active panels,
// and last the focus, which uses both lists.
int32_t View_SelChView::rebuildModules()
{
    // The timer rests while the lists it works through are rebuilt; stopping it also keeps the
    // start at the end from leaving two running.
    stopMeterTimer();
    const bool valid = channel().isValid();
    if (valid && !hasModule(parameterInt(SlotModule))) {
        // Takes the first module in the fallback order that the channel has: without 0 but with 19
        // and 3 it is 19. When none fits, kNoModule is written.
        int32_t fallback = kNoModule;
        for (int32_t module : kFallbackOrder) {
            if (hasModule(module)) {
                fallback = module;
                break;
            }
        }
        (void)setParameterValue(KVariant(fallback), SlotModule);
    }
    m_activePanels.clear();
    for (int32_t index = 0; index < kPanelCount; ++index) {
        // The cast holds because createPanels put nothing but module panels in these places.
        auto* panel = static_cast<Widget_SelChModuleAbstract*>(m_fixed[size_t(FirstPanel + index)]);
        const bool shown = valid && hasModule(SelChViewConstants::kPanelModules[index]);
        if (shown) {
            (void)panel->setChInfo(channel());
            m_activePanels.append(panel);
        } else {
            // A panel about to be hidden must not keep the focus on one of its controls.
            panel->clearChildFocus();
        }
        panel->setVisible(shown);
    }
    (void)rebuildThumbnails();
    // The label is hidden for an effect bus. Without a valid channel it keeps its present state.
    if (valid && m_fixed[RTAOffset] != nullptr)
        m_fixed[RTAOffset]->setVisible(channel().getKind() != ZephraChInfo::kFxBus);
    (void)setDefaultFocus();
    // m_open is set by eventOpen and cleared by eventClose, so a channel change on a closed screen
    // does not start the meters again.
    if (m_open)
        m_meterTimer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterMs);
    return UIWidgets::kResultOk;
}

// Collects the thumbnails that can be highlighted: first the screen's own that the channel has,
// then those inside the active panels. m_activePanels must be up to date before the call.
int32_t View_SelChView::rebuildThumbnails()
{
    m_activeThumbs.clear();
    const bool valid = channel().isValid();
    for (int32_t index = 0; index < kThumbCount; ++index) {
        auto* thumb = static_cast<Widget_AbstractModuleThumb*>(m_fixed[size_t(FirstThumb + index)]);
        const bool shown = valid && hasModule(thumb->tag());
        if (shown) {
            // The channel is set before the parameters are bound again and the picture recomputed,
            // as both depend on it.
            m_activeThumbs.append(thumb);
            (void)thumb->setThumbChInfo(channel());
            (void)thumb->rebindParameters(true);
            (void)thumb->recompute();
            (void)thumb->invalidate();
        } else {
            (void)thumb->dropFocus();
        }
        thumb->setVisible(shown);
    }
    // The list is empty by now and the screen's own thumbnails are hidden.
    if (!valid)
        return UIWidgets::kResultFailed;
    for (Widget_SelChModuleAbstract* panel : m_activePanels)
        m_activeThumbs.append(panel->findChildren<Widget_AbstractModuleThumb*>());
    return UIWidgets::kResultOk;
}

// Highlights one thumbnail by identity. Those in the input panel share a tag, so selectModule,
// which goes by tag, could not tell them apart. Null just clears the highlight of all.
void View_SelChView::markThumb(Widget_AbstractModuleThumb* selected)
{
    for (Widget_AbstractModuleThumb* thumb : m_activeThumbs) {
        if (thumb == selected)
            continue;
        (void)thumb->setBlinking(false);
        if (thumb->hasThumbFocus())
            (void)thumb->dropFocus();
    }
    if (selected == nullptr)
        return;
    (void)selected->setBlinking(true);
    // A thumbnail that takes no focus still has to remove it from the widget that holds it, or
    // highlight and focus would point at different things.
    if (!selected->acceptsFocus()) {
        if (auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget()))
            focused->clearFocus();
    } else if (!selected->hasThumbFocus()) {
        (void)selected->takeFocus();
    }
}

// Highlights by module number, for changes that come through the parameter. Thumbnails whose tag
// does not match stop blinking and lose the focus; if none matches, nothing is highlighted.
int32_t View_SelChView::selectModule(int32_t module)
{
    for (Widget_AbstractModuleThumb* thumb : m_activeThumbs) {
        // The input panel's own thumbnails follow presses only.
        if (thumb->tag() == 0)
            continue;
        // Several thumbnails may carry the same tag, and then each of them blinks.
        const bool selected = thumb->tag() == module;
        (void)thumb->setBlinking(selected);
        if (selected) {
            if (!thumb->acceptsFocus()) {
                if (auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget()))
                    focused->clearFocus();
            } else if (!thumb->hasThumbFocus()) {
                (void)thumb->takeFocus();
            }
        } else if (thumb->hasThumbFocus()) {
            (void)thumb->dropFocus();
        }
    }
    return UIWidgets::kResultOk;
}

void View_SelChView::pressedModuleThumb(UIWidgets::PAButton* button)
{
    auto* thumb = qobject_cast<Widget_AbstractModuleThumb*>(button);
    if (thumb == nullptr)
        return;
    // The first press highlights the thumbnail and the next one opens its module. One that accepts
    // focus but has lost it counts as not yet chosen, even if it still blinks, and is highlighted
    // again.
    if (!thumb->isBlinking() || (thumb->acceptsFocus() && !thumb->hasThumbFocus()))
        markThumb(thumb);
    else
        (void)thumb->openModule();
    (void)setParameterValue(KVariant(thumb->tag()), SlotModule);
}

int32_t View_SelChView::setDefaultFocus()
{
    // A view lying on top keeps its focus; the channel change still updates the panels underneath.
    if (!isTopView())
        return UIWidgets::kResultFailed;
    const int32_t module = parameterInt(SlotModule);
    // The selected module's panel gets its focus back and the others give theirs up. selectModule
    // comes afterwards, so a thumbnail of that module that accepts focus takes it last.
    for (Widget_SelChModuleAbstract* panel : m_activePanels) {
        if (panel->moduleId() == module)
            (void)panel->restoreFocus();
        else
            panel->clearChildFocus();
    }
    (void)selectModule(module);
    // The navigation view is told to update its focus too, and the outcome of that message is the
    // result of the call.
    return guiSystem().notifyView(
        { { QStringLiteral("_UpdateFocusFromSelChView"), QStringLiteral("_UpdateFocus") } },
        QString::fromLatin1(kNavigationLayer), QString::fromLatin1(kNavigationView), false);
}

// The widget asked for is ignored: on this screen the focus follows the selected module.
int32_t View_SelChView::setFocusIfTop(QWidget*)
{
    return setDefaultFocus();
}

// Resets the sends-on-fader target bus to 0 before leaving, and hands the selected channel to the
// overview.
int32_t View_SelChView::openOverview()
{
    const QString target = QString::fromLatin1(kSendsTargetBusPath);
    // Writes just when a bus is set, which spares a needless change of the shared parameter.
    if (valueOf(target).getInteger() != 0)
        (void)setValueOf(target, KVariant(int32_t(0)));
    return guiSystem().openView(
        QStringLiteral("View_Overview"), { { QStringLiteral("_ChInfo"), QVariant::fromValue(channel()) } }, true);
}

// ---- Meters and painting ----------------------------------------------------------------------

void View_SelChView::timerEvent(QTimerEvent* event)
{
    // Other timers of this object belong to the base class. After stopMeterTimer the id is 0, so a
    // late tick of the old timer goes there too and updates no meter.
    if (event->timerId() != m_meterTimer) {
        View_AbstractMain::timerEvent(event);
        return;
    }
    (void)updateMeters();
}

// Goes through the active lists alone, so hidden panels and thumbnails cost nothing per tick.
int32_t View_SelChView::updateMeters()
{
    for (Widget_SelChModuleAbstract* panel : m_activePanels)
        (void)panel->updateMeter();
    for (Widget_AbstractModuleThumb* thumb : m_activeThumbs)
        (void)thumb->updateOverlay();
    return UIWidgets::kResultOk;
}

void View_SelChView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(SelChViewConstants::kBackground));
}

void View_SelChView::paintModuleThumbBackground(Widget_AbstractModuleThumb&, QPainter& painter)
{
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(SelChViewConstants::kLibraryBackground));
}

bool View_SelChView::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    replaceChannelAddress(parameter);
    return false;
}

// ---- Console keys -----------------------------------------------------------------------------

bool View_SelChView::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // The focus widget of this screen, not the application's: the encoder turns the control last
    // focused here.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QWidget::focusWidget());
    // Without a target the event is reported as handled and goes no further.
    if (event == nullptr || focused == nullptr)
        return true;
    return QCoreApplication::sendEvent(focused, event);
}

// One key can reach two receivers: the panel of the selected module and the thumbnail that has the
// focus. The release takes the same path, but by the selection and focus at that moment.
void View_SelChView::forwardKey(UIWidgets::HUIButtonEvent* event, bool press)
{
    const int32_t module = parameterInt(SlotModule);
    for (Widget_SelChModuleAbstract* panel : m_activePanels) {
        if (panel->moduleId() != module)
            continue;
        (void)(press ? panel->panelButtonPressEvent(event) : panel->panelButtonReleaseEvent(event));
    }
    for (Widget_AbstractModuleThumb* thumb : m_activeThumbs) {
        if (!thumb->hasThumbFocus())
            continue;
        (void)(press ? thumb->panelButtonPressEvent(event) : thumb->panelButtonReleaseEvent(event));
    }
}

bool View_SelChView::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr)
        return true;
    // The key is used up in every mode, but it opens the overview in modes 4 to 6 alone. In the
    // editor that leaves mode 4, since homeKeyMode turns 5 and 6 into 0.
    if (event->panelId().index1() == kOverviewKey) {
        const int32_t mode = homeKeyMode();
        if (mode >= 4 && mode <= kHighestMode)
            (void)openOverview();
        return true;
    }
    forwardKey(event, true);
    return true;
}

bool View_SelChView::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event != nullptr)
        forwardKey(event, false);
    return true;
}

// Called on closing and when a view opens in one of the kShiftLayers, so the lamp does not stay
// lit for a screen that no longer has the key.
void View_SelChView::switchShiftOff()
{
    (void)Surface::setPanelLEDState("Shift", 0, 0);
}

// ---- Context menu -----------------------------------------------------------------------------

void View_SelChView::rebuildMenu()
{
    // Remembers which table the menu was built from; modelValueChanged compares it with the new
    // channel to see whether a rebuild is due.
    m_menuWithSends = withSends();
    (void)m_menu.clear();
    (void)m_menu.addItems(this, channelMenuTable(m_menuWithSends));
    // Has to follow addItems, as the earlier items went with the clear above.
    keepMenuOpenOnCopyAndPaste();
}

void View_SelChView::menuCopy()
{
    (void)copyChannel(CopyChannel);
}

void View_SelChView::menuCopyWithSend()
{
    (void)copyChannel(CopyChannelWithSends);
}

void View_SelChView::menuPaste()
{
    (void)pasteChannel();
}

void View_SelChView::menuDefault()
{
    (void)confirmChannelDefault(QString::fromLatin1(kViewName));
}

// ---- Life cycle -------------------------------------------------------------------------------

int32_t View_SelChView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventOpen(rect, properties);
    // Allows rebuildModules to start the meter timer; set here so that the refresh after opening
    // finds it.
    m_open = true;
    // These two values belong together: eventRefresh keeps a bookmarked screen for as long as the
    // mode equals the one noted here.
    m_openedByBookmark = isBookmarkOpening(properties);
    m_homeKeyModeAtOpen = homeKeyMode();
    const QVariantMap navigation {
        { QStringLiteral("ViewType"), QVariant::fromValue(View_SelChNavigation::SelChScreen) }
    };
    UIWidgets::IGUISystem& gui = guiSystem();
    const QString layer = QString::fromLatin1(kNavigationLayer);
    // A navigation view already in its layer is told about the screen type; otherwise it is opened
    // with the same properties.
    if (gui.layer(layer).hasView())
        (void)gui.notifyView(navigation, layer, QString::fromLatin1(kNavigationView), false);
    else
        (void)gui.openView(QString::fromLatin1(kNavigationView), navigation, false);
    UIWidgets::ViewHolder* tip = gui.holder(QString::fromLatin1(kKnobTipView));
    // The holder exists even when its view does not, so the instance decides whether there is a
    // tip to close.
    if (tip != nullptr && tip->instance() != nullptr)
        (void)gui.closeView(tip->viewInfo().layerName(), QString::fromLatin1(kKnobTipView), true);
    return result;
}

int32_t View_SelChView::eventRefresh()
{
    const int32_t result = View_AbstractMain::eventRefresh();
    const int32_t mode = homeKeyMode();
    // Opened by bookmark in mode 1, the screen stays although mode 1 has the overview as home. If
    // the mode then becomes 2 the overview opens; if it becomes 4 the screen stays, and later
    // refreshes follow the mode alone.
    if (m_openedByBookmark) {
        // A bookmark keeps the screen until the mode changes.
        if (mode != m_homeKeyModeAtOpen) {
            m_openedByBookmark = false;
            if (isOverviewHome(mode))
                (void)openOverview();
        }
    } else if (isOverviewHome(mode)) {
        (void)openOverview();
    }
    (void)rebuildModules();
    // Follows the modules, though it relies on the channel alone; refreshMenu then works on the
    // new items.
    rebuildMenu();
    (void)refreshMenu(false);
    // From here on a changed home key mode or an opened page is acted on. Notifications that
    // arrive during opening come before this point and are passed over.
    m_pageNotifications = true;
    return result;
}

int32_t View_SelChView::eventClose()
{
    stopMeterTimer();
    // Cleared along with the timer, as a later rebuildModules would otherwise start it again
    // behind a closed screen.
    m_open = false;
    m_pageNotifications = false;
    switchShiftOff();
    return View_AbstractMain::eventClose();
}

int32_t View_SelChView::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractMain::modelValueChanged(slot, modelData);
    switch (slot) {
    case kSelectedChannelSlot: {
        (void)rebuildModules();
        // Going from a channel with sends to one without changes the menu table. An open context
        // menu is closed before the rebuild, because it would show items that are about to be
        // cleared.
        const bool rebuilt = withSends() != m_menuWithSends;
        if (rebuilt) {
            if (zephraGUISystem() != nullptr)
                (void)guiSystem().closeView(QStringLiteral("LayerContextMenu"), QString(), false);
            rebuildMenu();
        }
        (void)refreshMenu(rebuilt);
        break;
    }
    // Covers changes from outside as well as the screen's own presses; the input panel's
    // thumbnails, tag 0, keep what markThumb gave them.
    case SlotModule:
        (void)selectModule(parameterInt(SlotModule));
        break;
    case SlotHomeKeyMode:
        // An overview mode set while the screen is in use hands over at once, even for a screen
        // opened by bookmark.
        if (m_pageNotifications && isOverviewHome(homeKeyMode()))
            (void)openOverview();
        break;
    case SlotCurrentUser:
        (void)refreshMenu(false);
        break;
    default:
        break;
    }
    return result;
}

int32_t View_SelChView::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventNotify(properties);
    // Runs for each notification, before and apart from the type handled below.
    SelChModuleCommands::runMenuCommand(*this, properties);
    const QString type = properties.value(kNotificationType).toString();
    if (type == QLatin1String("_PageChanged") && m_pageNotifications
        && properties.value(QStringLiteral("_OpenClose")).toString() == QLatin1String("_Opened")) {
        const QString layer = properties.value(QStringLiteral("_LayerName")).toString();
        for (const char* shiftLayer : kShiftLayers) {
            if (layer == QLatin1String(shiftLayer))
                switchShiftOff();
        }
    } else if (type == QLatin1String("_GEQOnFader")) {
        // A missing band reads as 0, the first page.
        const int32_t start = properties.value(QStringLiteral("_StartBand")).toInt();
        // Looks among the active panels, so the message has no effect for a channel without the
        // GEQ.
        for (Widget_SelChModuleAbstract* panel : m_activePanels) {
            if (auto* geq = qobject_cast<Widget_SelChModuleGEQ*>(panel))
                (void)geq->showFaderPage(start);
        }
    }
    return result;
}

} // namespace ZEPHRA

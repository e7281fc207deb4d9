/*
 * Hosts the graphic equaliser editor for the selected channel and decides when it is shown, active
 * or tied to the faders. Channel changes, paste and compare go through updateGeq, which gives the
 * editor the channel or hides it when the channel has no such module. Views that open over the
 * page are kept in a list, and the editor becomes active again only when the last of them has
 * closed. Page notifications count only between eventRefresh and eventClose.
 */
#include "ZephraGUI/Main/SelCh/view_SelChGEQ.h"

#include "ZephraGUI/Main/SelCh/view_SelChAnalyserOffset.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleCommands.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"

#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kProcessingRight = 3;
    const char* const kModuleName = "GEQ";
    const QString kNotificationType = QStringLiteral("_NotificationType");
    // The layers whose views make the editor inactive while they lie over the page; the
    // confirmations leave it as it is.
    const char* const kOverlayLayers[]
        = { "LayerConfirmation", "LayerLibrarySub", "LayerLibrary", "LayerIncoming", "LayerService", "LayerChView" };
    const char* const kConfirmationLayer = "LayerConfirmation";

    bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }

    bool hasGraphicEQ(const ZephraChInfo& channel)
    {
        // An invalid channel is treated like a mask of -1, that is, as having no modules; without
        // the test for -1 every bit would seem set.
        const int32_t mask = channel.isValid() ? channel.getModuleMask() : -1;
        return mask != -1 && (mask & (1 << View_SelChGEQ::kModule)) != 0;
    }
} // namespace

View_SelChGEQ::View_SelChGEQ(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    // The allocation returns null instead of throwing, which is why the methods of this class
    // check m_geq before they use it.
    m_geq = new (std::nothrow) Widget_GEQ(this, 0, channel(), this);
    setObjectName(QStringLiteral("View_SelChGEQ"));
    setModule(kModule);
    if (m_geq != nullptr) {
        m_geq->setGeometry(0, 0, Widget_GEQ::kWidth, Widget_GEQ::kHeight);
        connect(m_geq, &Widget_GEQ::requestViewOpen, this, &View_SelChGEQ::requestViewOpen);
    }
    (void)m_menu.addItems(this, CopyCompareMenu::records(CopyCompareMenu::CopyEntries::KeepMenuOpen));
    (void)setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0"), SlotSendsTargetBus, false);
    (void)setParameterName(QStringLiteral("/StaticSetup/UserAccount/CurrentUserIndex"), SlotCurrentUser, false);
    // In the editor application neither the offset parameter nor its label is set up, and
    // rtaOffset falls back to 0 when the slot has no model data.
    if (!isEditor()) {
        (void)setParameterName(QString::fromLatin1(SelChAnalyserOffset::kParameter), SlotRTAOffset, false);
        m_rtaOffsetLabel = SelChAnalyserOffset::create(this, QRect(597, 89, 41, 57), ":/EQ/EQ_rta_offset",
            ":EQ/EQ_RTA_offset_focus", Qt::AlignHCenter | Qt::AlignBottom);
    }
}

View_SelChGEQ::~View_SelChGEQ() = default;

bool View_SelChGEQ::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (m_geq != nullptr)
        (void)m_geq->panelButtonPressEvent(event);
    // The key event is reported as handled whatever the editor returns, and even when there is no
    // editor.
    return true;
}

bool View_SelChGEQ::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    if (m_geq != nullptr)
        (void)m_geq->panelButtonReleaseEvent(event);
    return true;
}

int View_SelChGEQ::rtaOffset()
{
    return modelData(SlotRTAOffset) != nullptr ? parameterInt(SlotRTAOffset) : 0;
}

int32_t View_SelChGEQ::title(QString& text) const
{
    text = QString::fromLatin1(kModuleName);
    return UIWidgets::kResultOk;
}

bool View_SelChGEQ::hasContextMenu() const
{
    return true;
}

int32_t View_SelChGEQ::bookmarkProperties(QVariantMap& properties) const
{
    const int32_t result = View_AbstractSelCh::bookmarkProperties(properties);
    if (m_geq != nullptr)
        properties.insert(QStringLiteral("_GEQOnFader"), m_geq->parameterBool(Widget_GEQ::SlotFaderAssign));
    return result;
}

void View_SelChGEQ::refreshGeq()
{
    if (m_geq == nullptr)
        return;
    (void)m_geq->updateChannelControls(true);
    (void)m_geq->updateAvailableBands();
    m_geq->styleAllFaders();
    m_geq->invalidateOverview();
}

int32_t View_SelChGEQ::updateGeq()
{
    if (m_geq == nullptr)
        return UIWidgets::kResultFailed;
    // A channel without the module still gets a refresh and the LED update before the editor is
    // hidden. The failure result reaches the caller of eventRefresh.
    if (!hasGraphicEQ(channel())) {
        refreshGeq();
        (void)m_geq->updateShiftLED(true);
        m_geq->hide();
        return UIWidgets::kResultFailed;
    }
    // Taking the channel refreshes the target, the caption, the band looks and the graph.
    (void)m_geq->setChannel(channel());
    (void)m_geq->updateFaderAssignTarget();
    (void)m_geq->updateShiftLED(false);
    m_geq->show();
    return UIWidgets::kResultOk;
}

int32_t View_SelChGEQ::updateMenu()
{
    // Paste and compare share one condition, since both need matching data in the copy buffer.
    // Copy is always offered, and the default entry depends on the user's right to the channel.
    const bool pasteable = SelChModuleCommands::canPaste(kCopyKind, channel());
    CopyCompareMenu::enable(
        m_menu, true, pasteable, pasteable, ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight));
    return notifyMenuConditionChanged();
}

// ---- Opening and closing ------------------------------------------------------------------------

int32_t View_SelChGEQ::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // Views noted during an earlier opening may have closed while notifications were off. Left in
    // the list, they would keep it from ever becoming empty, and the editor would stay inactive.
    m_overlayViews.clear();
    if (m_geq != nullptr) {
        const QString faderAssign = QStringLiteral("_GEQOnFader");
        // A bookmark carries the fader assignment and has it written back; any other opening only
        // refreshes the editor.
        if (properties.contains(faderAssign))
            (void)m_geq->writeGUIFaderAssignOn(properties.value(faderAssign).toBool());
        else
            refreshGeq();
        if (properties.contains(QStringLiteral("_FaderPage"))) {
            // A missing focus band is passed as the largest 32-bit value (-1 as unsigned), because
            // 0 could be taken for a band number. Missing start and end bands become 0.
            const QVariant focus = properties.value(QStringLiteral("_FocusBand"));
            (void)m_geq->showFaderPage(properties.value(QStringLiteral("_FaderPage")).toUInt(),
                properties.value(QStringLiteral("_StartBand")).toUInt(),
                properties.value(QStringLiteral("_EndBand")).toUInt(),
                focus.isValid() ? focus.toUInt() : static_cast<uint32_t>(-1));
        }
    }
    return View_AbstractSelCh::eventOpen(rect, properties);
}

int32_t View_SelChGEQ::eventRefresh()
{
    const int32_t result = View_AbstractSelCh::eventRefresh();
    const int32_t shown = updateGeq();
    (void)updateMenu();
    m_pageNotifications = true;
    // The bus is noted as the starting point for modelValueChanged, so that a sends-on-fader mode
    // already running at this moment is not taken for a new one.
    m_sendsTargetBus = parameterInt(SlotSendsTargetBus);
    // focusWidget gives the child that last had the focus in this view, even if the focus is
    // elsewhere now. It gets the focus back unless it has been hidden, in which case the default
    // applies.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(focusWidget());
    if (focused != nullptr && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
    else
        (void)setDefaultFocus();
    // Joining the results with OR keeps the sign bit, so a negative value from either side makes
    // the whole result negative.
    return result | shown;
}

int32_t View_SelChGEQ::eventClose()
{
    const int32_t result = View_AbstractSelCh::eventClose();
    m_pageNotifications = false;
    return result;
}

int32_t View_SelChGEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot:
        (void)updateGeq();
        (void)updateMenu();
        break;
    case SlotSendsTargetBus: {
        const int32_t target = parameterInt(SlotSendsTargetBus);
        // Sends on fader took the faders: the editor lets go of them.
        if (m_sendsTargetBus == 0 && target != 0)
            refreshGeq();
        m_sendsTargetBus = target;
        break;
    }
    case SlotCurrentUser:
        (void)updateMenu();
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

int32_t View_SelChGEQ::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventNotify(properties);
    SelChModuleCommands::runMenuCommand(*this, properties);
    const QString type = properties.value(kNotificationType).toString();
    if (type == QLatin1String("_GEQOnFader")) {
        if (m_geq != nullptr)
            (void)m_geq->scrollOverviewToBand(properties.value(QStringLiteral("_StartBand")).toUInt());
    } else if (type == QLatin1String("_PageChanged") && m_pageNotifications) {
        // Outside the time between refresh and close, overlays are not followed.
        followOverlay(properties);
    }
    return result;
}

void View_SelChGEQ::followOverlay(const QVariantMap& properties)
{
    const QString layer = properties.value(QStringLiteral("_LayerName")).toString();
    bool overlay = false;
    for (const char* name : kOverlayLayers)
        overlay = overlay || layer == QLatin1String(name);
    if (!overlay || m_geq == nullptr)
        return;
    const QString view = properties.value(QStringLiteral("_ViewName")).toString();
    const QString openClose = properties.value(QStringLiteral("_OpenClose")).toString();
    if (openClose == QLatin1String("_Opened")) {
        // Each view is listed once, even if it reports its opening twice. With A and B open,
        // closing A leaves B in the list and the editor inactive; closing B empties it and wakes
        // the editor.
        if (!m_overlayViews.contains(view))
            m_overlayViews.append(view);
        (void)m_geq->setActive(false);
        // A confirmation makes the editor inactive like the other layers, but skips the refresh.
        if (layer != QLatin1String(kConfirmationLayer))
            refreshGeq();
        (void)m_geq->updateShiftLED(true);
    } else if (openClose == QLatin1String("_Closed")) {
        // A close notice for a view that was never listed removes nothing, so it cannot wake the
        // editor.
        if (m_overlayViews.removeAll(view) > 0 && m_overlayViews.isEmpty()) {
            (void)m_geq->setActive(true);
            (void)m_geq->updateShiftLED(false);
        }
    }
}

// ---- Commands -----------------------------------------------------------------------------------

void View_SelChGEQ::requestViewOpen(QString viewName)
{
    QVariantMap properties;
    // Only the recall-safe view is told the channel; other views open with empty properties.
    if (viewName == QLatin1String("View_SettingRecallSafe"))
        properties.insert(QStringLiteral("_ChInfo"), QVariant::fromValue(channel()));
    (void)guiSystem().openView(viewName, properties, true);
}

void View_SelChGEQ::menuCopy()
{
    if (SelChModuleCommands::copy(kCopyKind, channel(), kModuleName) >= 0)
        (void)updateMenu();
}

void View_SelChGEQ::menuPaste()
{
    if (SelChModuleCommands::paste(kCopyKind, channel(), kModuleName, false) >= 0)
        (void)updateGeq();
}

void View_SelChGEQ::menuCompare()
{
    if (SelChModuleCommands::compare(kCopyKind, channel(), kModuleName) >= 0)
        (void)updateGeq();
}

void View_SelChGEQ::menuDefault()
{
    (void)SelChModuleCommands::confirmDefault(
        guiSystem(), viewInfo() != nullptr ? viewInfo()->viewName() : objectName(), kCopyKind, channel());
}

} // namespace ZEPHRA

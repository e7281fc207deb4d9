/*
 * Runs the parts common to the dynamics pages, which supply a module, a copy kind and a meter
 * table through Identity. A page builds its layout, calls findMeters and then updateMeters, which
 * works out the pairing and stores it in m_linked and m_partner. moveThresholdMark reads that
 * pairing, so it has to follow. The menu methods work on the shared copy buffer and call the
 * page's refreshModule after a paste or compare. Focus requests end in focusTarget, which picks
 * among a forced, a remembered and a default control.
 */
#include "ZephraGUI/Main/SelCh/view_SelChDynamics.h"

#include "ZephraGUI/Common/widget_Meter.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>

#include <algorithm>

namespace ZEPHRA {

namespace {
    const char* const kGrMeterOn = ":/Common/Meter/meter_selch_gr_fg";
    const char* const kGrMeterOff = ":/Common/Meter/meter_selch_gr_fg_off";
    constexpr int32_t kMarkMeterStyle = 10;

    struct Placement {
        int32_t index;
        bool whenLinked;
        bool right;
    };
    // The mono meters stand for an unpaired channel, the left and right ones for a pair.
    constexpr Placement kPlacements[] = {
        { View_SelChDynamics::KeyInMono, false, false },
        { View_SelChDynamics::KeyInLeft, true, false },
        { View_SelChDynamics::KeyInRight, true, true },
        { View_SelChDynamics::InMono, false, false },
        { View_SelChDynamics::InLeft, true, false },
        { View_SelChDynamics::InRight, true, true },
        { View_SelChDynamics::OutMono, false, false },
        { View_SelChDynamics::OutLeft, true, false },
        { View_SelChDynamics::OutRight, true, true },
    };

    // The Latin-1 bytes live in a local until the warning call returns, so the pointer handed to
    // KVariant stays valid for that time.
    int32_t warnWithName(const char* key, const QString& name)
    {
        const QByteArray text = name.toLatin1();
        const KVariant argument(text.constData(), static_cast<uint32_t>(text.size()));
        return showWarningWithArgs(key, &argument);
    }

    // Relies on the three key-in meters being the first values of MeterIndex, 0 to 2.
    bool isKeyIn(int32_t index)
    {
        return index <= View_SelChDynamics::KeyInRight;
    }
} // namespace

// Only the pointer to the meter table is kept, so the table must outlive the view. The "off" image
// is registered here, before updateGrMeterImage can ask for it.
View_SelChDynamics::View_SelChDynamics(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const Identity& identity)
    : View_AbstractSelCh(viewInfo, parent)
    , m_copyKind(identity.copyKind)
    , m_meterTable(identity.meters)
{
    setModule(identity.module);
    setObjectName(QLatin1String(identity.name));
    (void)m_menu.addItems(this, CopyCompareMenu::records(CopyCompareMenu::CopyEntries::CloseMenu));
    (void)m_linkControl.initialize(&m_fields);
    (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kGrMeterOff), true);
}

bool View_SelChDynamics::hasContextMenu() const
{
    return true;
}

Widget_Meter* View_SelChDynamics::meter(int32_t index) const
{
    return index >= 0 && index < kMeterCount ? m_meters[size_t(index)] : nullptr;
}

// Looks the meters up by name, so the layout must exist by now. A name that is not found leaves
// null, which the users of meter() test for.
void View_SelChDynamics::findMeters()
{
    for (int32_t index = 0; index < kMeterCount; ++index)
        m_meters[size_t(index)] = findChild<Widget_Meter*>(QLatin1String(m_meterTable[index].name));
}

UIWidgets::PAWidget* View_SelChDynamics::findByTag(int32_t tag) const
{
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>())
        if (widget->tag() == tag)
            return widget;
    return nullptr;
}

// The group is passed to the meter pool together with the meter's point. A kind not listed makes
// updateMeters fail.
int32_t View_SelChDynamics::meterGroupOf(int32_t kind)
{
    switch (kind) {
    case ZephraChInfo::kInput:
        return 0;
    case ZephraChInfo::kStereoInput:
        return 1;
    case ZephraChInfo::kFxReturn:
        return 2;
    case ZephraChInfo::kMix:
        return 3;
    case ZephraChInfo::kStereo:
        return 6;
    case ZephraChInfo::kMatrix:
        return 4;
    default:
        return kNoGroup;
    }
}

// The table is read as one entry per decibel with 0 dB at its end. With 60 entries, -20 gives
// index 39, +5 is held at 59, and -80 would give -21 and is raised to 0.
int32_t View_SelChDynamics::thresholdHeight(int32_t decibels)
{
    const MeterStyle& style = Widget_Meter::meterStyle(kMarkMeterStyle);
    const int32_t count = static_cast<int32_t>(style.tableLength);
    // A threshold above 0 dB stays at the top entry; far below the table, at its first.
    const int32_t index = std::max(0, std::min(count, count + decibels) - 1);
    return style.levelTable[index];
}

// Pairing is stored before the group is checked, so a kind without meters still updates m_linked
// and m_partner but leaves the meters as they were.
int32_t View_SelChDynamics::updateMeters(bool ownKeyIn)
{
    const ZephraChInfo& ch = channel();
    m_linked = ch.isValid() && m_linkControl.isLinked(ch);
    m_partner.clear();
    // A link whose partner cannot be found is treated as no link, since the right and left
    // positions need both numbers.
    if (m_linked && m_linkControl.getPartner(ch, m_partner) < 0)
        m_linked = false;
    const int32_t group = meterGroupOf(ch.getKind());
    if (group == kNoGroup)
        return UIWidgets::kResultFailed;
    const int32_t own = ch.getNumber();
    // The lower-numbered channel of a pair is its left side.
    const int32_t left = m_linked ? std::min(own, m_partner.getNumber()) : own;
    const int32_t right = m_linked ? std::max(own, m_partner.getNumber()) : own;
    const auto place = [this, group](int32_t index, int32_t position) {
        Widget_Meter* shown = meter(index);
        if (shown == nullptr)
            return;
        const int32_t point = m_meterTable[index].point;
        (void)shown->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), position);
        shown->show();
    };
    for (const Placement& placement : kPlacements) {
        // With ownKeyIn the key-in rows are handled as unlinked even in a pair: the mono meter is
        // shown and the left and right ones are hidden, while input and output still follow the
        // pair.
        const bool linked = m_linked && !(ownKeyIn && isKeyIn(placement.index));
        if (placement.whenLinked == linked)
            place(placement.index, placement.whenLinked ? (placement.right ? right : left) : own);
        else if (Widget_Meter* hidden = meter(placement.index))
            hidden->hide();
    }
    // Gain reduction is shown for the selected channel alone, also in a pair.
    place(GainReduction, own);
    return UIWidgets::kResultOk;
}

// Uses m_linked as updateMeters left it to choose the reference meter. Both geometries are
// relative to the parent, so the mark and the meter need the same one.
int32_t View_SelChDynamics::moveThresholdMark(uint32_t thresholdSlot, UIWidgets::PAWidget* mark)
{
    const Widget_Meter* reference = meter(m_linked ? KeyInLeft : KeyInMono);
    ModelFramework::IModelData* threshold = modelData(thresholdSlot);
    if (mark == nullptr || reference == nullptr || threshold == nullptr)
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    // The lower limit of 1 keeps the division below from dividing by zero. A raw value of -2050
    // with a scaling of 100 gives -20, because integer division drops the fraction.
    const int32_t scaling = std::max(1, threshold->getScaling(&error));
    const int32_t decibels = parameterInt(thresholdSlot) / scaling;
    const QRect bar = reference->geometry();
    const int32_t width = mark->width();
    const int32_t height = mark->height();
    // The mark ends half its width before the bar: with the bar at x 100 and a width of 10 it
    // starts at 85. Vertically its middle lies at the threshold's height above the bar's bottom.
    mark->move(bar.x() - width / 2 - width, bar.y() + bar.height() - height / 2 - thresholdHeight(decibels));
    return UIWidgets::kResultOk;
}

int32_t View_SelChDynamics::updateGrMeterImage(bool on)
{
    Widget_Meter* gr = meter(GainReduction);
    if (gr == nullptr)
        return UIWidgets::kResultFailed;
    return gr->setLevelImage(UIWidgets::BackgroundImage, on ? kGrMeterOn : kGrMeterOff);
}

// Data of another copy kind is refused even if the buffer would accept the channel.
bool View_SelChDynamics::canPasteHere() const
{
    return ZephraCopyBuffer::getCopiedKind(nullptr) == m_copyKind && ZephraCopyBuffer::canPaste(channel());
}

int32_t View_SelChDynamics::updateMenu()
{
    const bool paste = canPasteHere();
    CopyCompareMenu::enable(
        m_menu, true, paste, paste, ZephraUserLevelFacade().isChPermitted(channel(), kModuleRightClass));
    return presentMenu(false);
}

// The menu is updated only after a successful copy, which may have made pasting possible.
void View_SelChDynamics::menuCopy()
{
    if (ZephraCopyBuffer::copy(m_copyKind, channel()) < 0) {
        (void)showWarning("WMID_OPERATION_FAILED");
        return;
    }
    (void)warnWithName("WMID_MENU_COPY", copyName());
    (void)updateMenu();
}

// The test is repeated here because runMenuCommand calls this directly, without regard to the
// state of the menu entry.
void View_SelChDynamics::menuPaste()
{
    if (!canPasteHere())
        return;
    if (ZephraCopyBuffer::paste(channel()) < 0) {
        (void)showWarning("WMID_OPERATION_FAILED");
        return;
    }
    (void)warnWithName("WMID_MENU_PASTE", copyName());
    (void)refreshModule();
}

void View_SelChDynamics::menuCompare()
{
    if (!canPasteHere())
        return;
    if (ZephraCopyBuffer::compare(channel()) < 0) {
        (void)showWarning("WMID_OPERATION_FAILED");
        return;
    }
    (void)warnWithName("WMID_MENU_COMPARE", compareName());
    (void)refreshModule();
}

// Other notification types and other commands are ignored, so a page can pass on every
// notification it gets.
void View_SelChDynamics::runMenuCommand(const QVariantMap& properties)
{
    if (properties.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_MenuCommand"))
        return;
    const QString command = properties.value(QStringLiteral("_CommandType")).toString();
    if (command == QLatin1String("_Copy"))
        menuCopy();
    else if (command == QLatin1String("_Paste"))
        menuPaste();
}

// The page is identified by its object name, which the constructor took from Identity. The copy
// type comes from the caller and need not be m_copyKind.
int32_t View_SelChDynamics::confirmDefault(int32_t copyType)
{
    return guiSystem().openView(QStringLiteral("View_ConfirmReturnDefaultChSetting"),
        { { QStringLiteral("_ViewName"), objectName() }, { QStringLiteral("_ChInfoData"), channel().toId() },
            { QStringLiteral("_CopyType"), copyType } },
        true);
}

UIWidgets::PAWidget* View_SelChDynamics::forcedFocus() const
{
    return nullptr;
}

bool View_SelChDynamics::remembers(const UIWidgets::PAWidget&) const
{
    return true;
}

// The application's focus may be in another view, so only a control below this one is stored, and
// only if the page agrees to remember it.
void View_SelChDynamics::rememberFocus()
{
    auto* widget = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    if (widget != nullptr && isAncestorOf(widget) && remembers(*widget))
        m_lastFocus = widget;
}

int32_t View_SelChDynamics::focusTarget()
{
    UIWidgets::PAWidget* target = forcedFocus();
    // The remembered control is held by a QPointer, which turns null when the widget is destroyed;
    // the default then takes over.
    if (target == nullptr)
        target = m_lastFocus ? m_lastFocus.data() : m_defaultFocus.data();
    if (target == nullptr)
        return UIWidgets::kResultFailed;
    target->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// A view that is covered by another one must not pull the focus away from it.
int32_t View_SelChDynamics::setDefaultFocus()
{
    return isTopView() ? focusTarget() : UIWidgets::kResultFailed;
}

// The given widget is first stored as the last focus and then goes through focusTarget, so a
// forced control still wins. A null widget, or one the page does not remember, leaves the earlier
// choice in force.
int32_t View_SelChDynamics::setFocusIfTop(QWidget* widget)
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    auto* control = qobject_cast<UIWidgets::PAWidget*>(widget);
    if (control != nullptr && remembers(*control))
        m_lastFocus = control;
    return focusTarget();
}

} // namespace ZEPHRA

/*
 * Drives a screen for one output channel: its patch value is compared with the source stored for
 * each listed output port, and matching ports are shown on three side plates above a grid for
 * changing them. The constructor expands a static port list into m_ports and builds plates, grid
 * and menu. showChannel then refreshes them from m_patchValue, which must be set before the plates
 * and the grid are updated. A model change on a side plate runs the same port scan again. Port
 * presses and the menu commands go through the confirmation helpers.
 */
#include "ZephraGUI/Setting/view_SettingPatchOutput.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPortPlate.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kMoreTag = 8;
    constexpr int32_t kGridHeight = 176;
    constexpr int32_t kGridFirstTag = 100;
    const char* const kSourceLeaf = "/Patch:0/Source:0";
    // The three side plates are declared with this same parameter; evaluateParameterAddress swaps
    // the alias for the address of the port each plate currently shows.
    const char* const kSideParameter = "#SEL_SELCT/Patch:0/Source:0";
    const QString kChannelAlias = QStringLiteral("#SEL_SELCT");

    // The rows feed both the grid and m_ports, so their order is also the order in which fed ports
    // take the side plates. The kNone row yields no ports; the others give 8 + 16 + 16 + 2 + 2 =
    // 44.
    const SettingPatchPlateItem kPortsWithDante[] = {
        { 0, ZephraPortInfo::kOmniOutput, 0, 0, 0, 8, 1 },
        { 0, ZephraPortInfo::kDanteOutput, 0, 0, 0, 16, 1 },
        { 0, ZephraPortInfo::kUSBOutput, 0, 0, 0, 16, 1 },
        { 0, ZephraPortInfo::kUSBOutput, 0, 0, 16, 2, 1 },
        { 0, ZephraPortInfo::kNone, 0, 0, 0, 4, 1 },
        { 0, ZephraPortInfo::kRecorderInput, 0, 0, 0, 2, 1 },
    };
    // The same 44 ports with the Dante row moved to the end and its last field 0 instead of 1.
    // Dante ports stay listed so that one still fed by the channel is found and shown struck out.
    const SettingPatchPlateItem kPorts[] = {
        { 0, ZephraPortInfo::kOmniOutput, 0, 0, 0, 8, 1 },
        { 0, ZephraPortInfo::kUSBOutput, 0, 0, 0, 16, 1 },
        { 0, ZephraPortInfo::kUSBOutput, 0, 0, 16, 2, 1 },
        { 0, ZephraPortInfo::kNone, 0, 0, 0, 4, 1 },
        { 0, ZephraPortInfo::kRecorderInput, 0, 0, 0, 2, 1 },
        { 0, ZephraPortInfo::kDanteOutput, 0, 0, 0, 16, 0 },
    };

    // A function static: sideTable keeps the address of this block, so it has to outlive the call,
    // and it is built on first use rather than during static initialisation.
    const Widget_PortPlateProperty& sidePlateBlock()
    {
        static const Widget_PortPlateProperty block { ZephraPortInfo::kNone, 0, 0, 0, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 300 };
        return block;
    }

    const UIWidgets::PALabelProperty& moreBlock()
    {
        static const UIWidgets::PALabelProperty block { false, 13, "#FFFFFF", 0x84, "...", KVariant("#242424", 7),
            UIWidgets::BackgroundColour, "#242424" };
        return block;
    }

    // The plate tags 5, 6 and 7 must run on from kFirstSideTag without a gap, because the
    // constructor and evaluateParameterAddress convert between tag and array index by a plain
    // offset.
    const ZephraWidgetRecord* sideTable()
    {
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::ConsolePortPlate, "SidePlate1", 5, 476, 76, 78, 53, kSideParameter, nullptr,
                nullptr, 1, 0, 0, nullptr, nullptr, &sidePlateBlock(), nullptr },
            { ZephraWidgetFactory::ConsolePortPlate, "SidePlate2", 6, 556, 76, 78, 53, kSideParameter, nullptr,
                nullptr, 1, 0, 0, nullptr, nullptr, &sidePlateBlock(), nullptr },
            { ZephraWidgetFactory::ConsolePortPlate, "SidePlate3", 7, 636, 76, 78, 53, kSideParameter, nullptr,
                nullptr, 1, 0, 0, nullptr, nullptr, &sidePlateBlock(), nullptr },
            { ZephraWidgetFactory::TypeLabel, "...", kMoreTag, 714, 76, 20, 53, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &moreBlock(), nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Clear", 1, 1, ":/Common/ContextMenu/icon_clearall", SLOT(menuClearAll()) },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Default", 0, 1, ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };
    // Positions in kMenu, counting the Empty entries. updateMenu finds its items by them, so
    // adding or moving an entry there means changing these too.
    constexpr int kClearItem = 2;
    constexpr int kDefaultItem = 4;
} // namespace

View_SettingPatchOutput::View_SettingPatchOutput(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSettingChPatch(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingPatchOutput"));
    // No title picture exists for this screen: the strip reads its title.
    setTitle(QStringLiteral("OUTPUT CH PATCH"));
    const bool dante = mixerType() == kDanteMixerType;
    const SettingPatchPlateItem* items = dante ? kPortsWithDante : kPorts;
    const int32_t itemCount = static_cast<int32_t>(dante ? std::size(kPortsWithDante) : std::size(kPorts));
    m_gridList = SettingPatchPlateList { 0, nullptr, kGridHeight, kGridFirstTag, ZephraPortInfo::kNone, items, itemCount };
    for (int32_t i = 0; i < itemCount; ++i) {
        if (items[i].kind == ZephraPortInfo::kNone)
            continue;
        // A row with firstNumber 16 and count 2 adds ports 16 and 17.
        for (int32_t k = 0; k < items[i].count; ++k)
            m_ports.emplace_back(items[i].kind, 0, items[i].firstNumber + k);
    }

    // If the frame cannot be built, the view stays without plates, grid and menu entries, and the
    // member pointers keep their null defaults.
    if (buildFrame(Frame { 1, 2, 3, 4, 452 }, sideTable()) != UIWidgets::kResultOk) {
        K_DBGBRK();
        return;
    }
    for (int32_t i = 0; i < kSidePlates; ++i) {
        m_sidePlates[i] = qobject_cast<Widget_PortPlate*>(findChildByTag(kFirstSideTag + i, -1));
        if (m_sidePlates[i] == nullptr)
            continue;
        m_sidePlates[i]->setUseModelState(true);
        m_sidePlates[i]->setStateValue(0, KVariant(int32_t { -1 }));
        // The plate is cleared before its signal is connected, so the rebinding done here does not
        // start a port scan while later plates are still unset.
        clearSidePlate(i);
        connect(m_sidePlates[i], &UIWidgets::PAWidget::delegateModelValueChanged, this,
            &View_SettingPatchOutput::delegateModelValueChanged);
        addSidePlate(m_sidePlates[i]);
    }
    m_more = qobject_cast<UIWidgets::PALabel*>(findChildByTag(kMoreTag, -1));
    if (m_more != nullptr)
        m_more->hide();
    m_portGrid = new (std::nothrow) Widget_SettingPatchScrollAreaPortPlate(this, m_gridList,
        QStringLiteral("Change Output Patch"), QStringLiteral("Change Output Patch?\n[%0] Already Patched to [%1]."));
    placeGrid(m_portGrid);
    m_menu.addItems(this, kMenu);
}

// Null for an index outside 0 to 2, and also for a plate the frame did not supply.
Widget_PortPlate* View_SettingPatchOutput::sidePlate(int32_t index) const
{
    return index >= 0 && index < kSidePlates ? m_sidePlates[index] : nullptr;
}

QString View_SettingPatchOutput::patchAddress(const ZephraPortInfo& port)
{
    return QString::fromStdString(port.getName(ZephraPortInfo::kNameAddress)) + QString::fromLatin1(kSourceLeaf);
}

// Binds a temporary model object on each call and reads it at once, so nothing is cached. On a
// failed bind, a negative error or an invalid value, source is left as the caller set it.
bool View_SettingPatchOutput::readPortSource(const ZephraPortInfo& port, uint32_t& source)
{
    ModelFramework::TempModelData data;
    if (bindTempModelData(data, patchAddress(port)) != UIWidgets::kResultOk || data.get() == nullptr)
        return false;
    int32_t error = 0;
    const KVariant value = data.get()->getValue(0, nullptr, &error);
    if (error < 0 || !value.isValid())
        return false;
    source = static_cast<uint32_t>(value.getInteger());
    return true;
}

// The base class resolves the address first; an alias still present is then replaced by the port
// address held for that plate. A tag outside 5 to 7, or a plate with no port, keeps the base
// result, and the return value is the base's in either case.
bool View_SettingPatchOutput::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answered = View_AbstractService::evaluateParameterAddress(widget, parameter);
    const int32_t index = widget.tag() - kFirstSideTag;
    if (parameter.contains(kChannelAlias) && index >= 0 && index < kSidePlates && !m_sideAddresses[index].isEmpty())
        parameter.replace(kChannelAlias, m_sideAddresses[index]);
    return answered;
}

bool View_SettingPatchOutput::isOwnSide(const ZephraChInfo& channel) const
{
    return channel.isOutputSide();
}

// A range test on the enum values: a kind inserted between kMix and kMatrix becomes a step target
// too.
bool View_SettingPatchOutput::isStepTarget(const ZephraChInfo& channel) const
{
    return channel.getKind() >= ZephraChInfo::kMix && channel.getKind() <= ZephraChInfo::kMatrix;
}

ZephraChInfo View_SettingPatchOutput::firstChannel() const
{
    return ZephraChInfo(ZephraChInfo::kMix, 0);
}

void View_SettingPatchOutput::openOtherSide(const ZephraChInfo& channel)
{
    handOver(QStringLiteral("View_SettingPatchInput"), QStringLiteral("View_SelChInput"), channel);
}

void View_SettingPatchOutput::showChannel()
{
    PatchValue value;
    ZephraGUIUtil::channelOutputPatchValue(channel(), 0, value);
    m_patchValue = value.toId();
    showCenterPlate();
    updateSidePlates();
    if (m_portGrid != nullptr)
        m_portGrid->selectValue(static_cast<int32_t>(m_patchValue));
    updateMenu();
}

// Walks m_ports in list order and gives each match the next plate. With five matches the first
// three are shown, the fourth turns on the "..." label and ends the scan.
void View_SettingPatchOutput::updateSidePlates()
{
    int32_t shown = 0;
    bool more = false;
    for (const ZephraPortInfo& port : m_ports) {
        uint32_t source = 0;
        // Zero means no source here, so a channel with patch value 0 matches nothing; without this
        // test each unpatched port would appear as fed by it.
        if (!readPortSource(port, source) || source != m_patchValue || m_patchValue == 0)
            continue;
        if (shown == kSidePlates) {
            more = true;
            break;
        }
        showOnSidePlate(shown++, port);
    }
    if (m_more != nullptr)
        m_more->setVisible(more);
    // Plates past the last match may still hold a port from the previous scan.
    for (int32_t i = shown; i < kSidePlates; ++i)
        clearSidePlate(i);
}

void View_SettingPatchOutput::showOnSidePlate(int32_t index, const ZephraPortInfo& port)
{
    Widget_PortPlate* plate = m_sidePlates[index];
    if (plate == nullptr)
        return;
    // The address has to be stored before rebindParameters, since evaluateParameterAddress takes
    // it from here when the plate's parameter is resolved again.
    m_sideAddresses[index] = QString::fromStdString(port.getName(ZephraPortInfo::kNameAddress));
    plate->setPortInfo(port);
    plate->setStateValue(1, KVariant(m_patchValue));
    plate->setVisible(true);
    const bool dante = port.getKind() == ZephraPortInfo::kDanteOutput;
    // A Dante port can be patched while the mixer is of another type; the plate then shows the
    // port, but disabled and struck out.
    plate->setEnabled(!dante || mixerType() == kDanteMixerType);
    plate->setStrikeOut(dante && mixerType() != kDanteMixerType);
    plate->rebindParameters(false);
    plate->invalidate();
    plate->refreshPort();
}

// Undoes what showOnSidePlate sets, including the disabled and struck-out look, which would
// otherwise stay on the empty plate.
void View_SettingPatchOutput::clearSidePlate(int32_t index)
{
    Widget_PortPlate* plate = m_sidePlates[index];
    if (plate == nullptr)
        return;
    // With an empty address, evaluateParameterAddress leaves the plate's parameter as the base
    // class gave it.
    m_sideAddresses[index].clear();
    plate->setPortInfo(ZephraPortInfo(ZephraPortInfo::kNone, 0, 0));
    plate->setStateValue(1, KVariant(uint32_t { 0 }));
    plate->setEnabled(true);
    plate->setStrikeOut(false);
    // With no port fed, the first plate stays as the empty one.
    plate->setVisible(index == 0);
    plate->rebindParameters(false);
    plate->invalidate();
}

// Scans the whole list instead of using the side plates, so menuClearAll also reaches the ports
// hidden behind the "..." label. A port that cannot be read is left out.
QStringList View_SettingPatchOutput::patchedSourceAddresses()
{
    QStringList addresses;
    for (const ZephraPortInfo& port : m_ports) {
        uint32_t source = 0;
        if (readPortSource(port, source) && source == m_patchValue)
            addresses.append(patchAddress(port));
    }
    return addresses;
}

// A change of one port's source can add or remove a match and shift the ports after it, so the
// whole row of plates is worked out again and not just the sender.
void View_SettingPatchOutput::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    if (qobject_cast<Widget_PortPlate*>(&widget) != nullptr && modelNo == 0) {
        updateSidePlates();
        isConsumed = true;
        return;
    }
    isConsumed = false;
}

void View_SettingPatchOutput::confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    SettingPatchConfirmation::Request request;
    // returnConsumed is handed on to this call; when no confirmation is needed, whatever it holds
    // afterwards goes back to the caller unchanged.
    if (!SettingPatchConfirmation::needsConfirmation(pButton, m_patchValue, returnConsumed, request))
        return;
    auto* plate = qobject_cast<Widget_PortPlate*>(pButton);
    const QString portLabel
        = plate != nullptr ? QString::fromStdString(plate->portInfo().getName(ZephraPortInfo::kNameLabel)) : QString();
    // The current source is named first, the pressed port second.
    SettingPatchConfirmation::openChangeAddr(guiSystem(), request, m_portGrid->confirmationTitle(),
        m_portGrid->confirmationMessage(), SettingPatchConfirmation::labelOf(request.currentValue), portLabel);
    returnConsumed = false;
}

void View_SettingPatchOutput::menuClearAll()
{
    if (centerPlate() == nullptr) {
        K_DBGBRK();
        return;
    }
    // One request carries the list of addresses together with the single value 0 to store in them,
    // the value updateSidePlates treats as not fed.
    openPatchConfirmation(QStringLiteral("ChangeAddrList"),
        { { QStringLiteral("_MMSAddress"), patchedSourceAddresses() }, { QStringLiteral("_SetValue"), 0u } },
        QStringLiteral("Clear Output Patch?"),
        QStringLiteral("Clear %0 Output Patch?").replace(QLatin1String("%0"), channelLabel()));
}

void View_SettingPatchOutput::menuDefault()
{
    (void)confirmDefaultPatch(QStringLiteral("Output"));
}

// Both commands depend on the same user right, which is read again at each call. The item is
// tested for null because the menu has no entries if the constructor stopped early.
void View_SettingPatchOutput::updateMenu()
{
    const uint8_t allowed = ZephraUserLevelFacade().isPermitted(SettingPatchConfirmation::kPatchRight, 0) ? 1 : 0;
    for (int index : { kClearItem, kDefaultItem }) {
        if (ZephraContextMenuItem* item = m_menu.item(index))
            item->enabled = allowed;
    }
    notifyMenuConditionChanged();
}

int32_t View_SettingPatchOutput::title(QString& text) const
{
    text = QStringLiteral("OUTPUT CH PATCH");
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA

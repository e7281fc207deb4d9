/*
 * Lets the user choose the patch source of one input-side channel, shown on a side plate and in a
 * grid of sources. The constructor picks the source list and menu for the mixer type, then builds
 * the side plate and the grid. When the channel changes, showChannel turns it into an address
 * alias, rebinds the parameters to it and refreshes plate, grid and menu. Model changes on the
 * side plate come back through delegateModelValueChanged, and plate presses pass through
 * confirmStateChangeEvent. Menu commands act on many channels at once by opening confirmations.
 */
#include "ZephraGUI/Setting/view_SettingPatchInput.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"
#include "ZephraGUI/Setting/util_SettingPatchSources.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <iterator>
#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kSidePlateTag = 1;
    constexpr int32_t kGridHeight = 176;
    constexpr int32_t kGridFirstTag = 100;
    // The number of "All" items at the head of both menus; updateMenu tells them apart by index
    // alone, so they must stay first.
    constexpr int kAllItems = 3;
    const char* const kSourceLeaf = "/Patch:0/Source:0";
    // The alias followed by kSourceLeaf. Replacing "#SEL_SELCT" with a channel's address name
    // gives the same form of address that allPatchAddresses builds.
    const char* const kSourceParameter = "#SEL_SELCT/Patch:0/Source:0";
    const QString kChannelAlias = QStringLiteral("#SEL_SELCT");

    const Widget_PatchPlateProperty& sidePlateBlock()
    {
        // Static because the record table keeps a pointer to this block.
        static const Widget_PatchPlateProperty block { { 0, PatchValue::kNone, 0, 0, 0 }, 0, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 300 };
        return block;
    }

    const ZephraWidgetRecord* sideTable()
    {
        // No length is passed along with the table, so the empty last record has to end it.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::ConsolePatchPlate, "SidePlate", kSidePlateTag, 236, 76, 78, 53, kSourceParameter,
                nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &sidePlateBlock(), nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // The three "All" items follow the order of the sources on the mixer type.
    const ZephraContextMenuRecord kAllInput { ZephraContextMenuRecord::Item, "All INPUT", 0, 1,
        ":/Common/ContextMenu/icon_allinput_1-16", SLOT(menuSelectInput()) };
    const ZephraContextMenuRecord kAllUSB { ZephraContextMenuRecord::Item, "All USB", 0, 1,
        ":/Common/ContextMenu/icon_allusb_1-16", SLOT(menuSelectUSB()) };
    const ZephraContextMenuRecord kAllDante { ZephraContextMenuRecord::Item, "All DANTE", 0, 1,
        ":/Common/ContextMenu/icon_alldante_1-16", SLOT(menuSelectDante()) };
    const ZephraContextMenuRecord kClearAll { ZephraContextMenuRecord::Item, "Clear All", 0, 1,
        ":/Common/ContextMenu/icon_clearall", SLOT(menuClearAll()) };
    const ZephraContextMenuRecord kDefault { ZephraContextMenuRecord::Item, "Default", 0, 1,
        ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) };
    const ZephraContextMenuRecord kEnd { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr };
    const ZephraContextMenuRecord kMenu[] = { kAllInput, kAllUSB, kAllDante, kClearAll, kDefault, kEnd };
    // Puts USB third, so the index that updateMenu restricts to this mixer type holds USB here and
    // DANTE in kMenu.
    const ZephraContextMenuRecord kMenuWithDante[] = { kAllInput, kAllDante, kAllUSB, kClearAll, kDefault, kEnd };
} // namespace

View_SettingPatchInput::View_SettingPatchInput(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSettingChPatch(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingPatchInput"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_inputchpatch"));
    // No tool-bar service is lit while this screen is open.
    setServiceTab(kServiceTab);
    int32_t count = 0;
    // Fills count as well as returning the items, so it has to run before the grid list is put
    // together.
    const SettingPatchPlateItem* items = inputPatchSources(mixerType(), count);
    m_gridList = SettingPatchPlateList { 1, kSourceParameter, kGridHeight, kGridFirstTag, PatchValue::kNone, items, count };

    // On failure the constructor stops here, leaving no grid and no menu items; showChannel and
    // updateSidePlate therefore test their pointers.
    if (buildFrame(Frame { 2, 3, 4, 5, 326 }, sideTable()) != UIWidgets::kResultOk) {
        K_DBGBRK();
        return;
    }
    // The cast gives null both when no child has the tag and when the child is of another type.
    m_sidePlate = qobject_cast<Widget_PatchPlate*>(findChildByTag(kSidePlateTag, -1));
    if (m_sidePlate == nullptr) {
        K_DBGBRK();
        return;
    }
    m_sidePlate->setUseModelState(true);
    m_sidePlate->setStateValue(0, KVariant(int32_t { -1 }));
    // State 1 starts at 0 and is overwritten with the source each time updateSidePlate reads one.
    m_sidePlate->setStateValue(1, KVariant(int32_t { 0 }));
    connect(m_sidePlate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
        &View_SettingPatchInput::delegateModelValueChanged);
    addSidePlate(m_sidePlate);
    m_sourceGrid = new (std::nothrow) Widget_SettingPatchScrollAreaPatchPlate(
        this, m_gridList, QStringLiteral("Change Input Patch"), QStringLiteral("Change Input Patch?\n%0 -> %1"));
    placeGrid(m_sourceGrid);
    m_menu.addItems(this, mixerType() == kDanteMixerType ? kMenuWithDante : kMenu);
}

bool View_SettingPatchInput::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // Calls the View_AbstractService version directly and then edits its result. Until showChannel
    // has set an alias, the placeholder stays in the address.
    const bool answered = View_AbstractService::evaluateParameterAddress(widget, parameter);
    if (!m_alias.isEmpty())
        parameter.replace(kChannelAlias, m_alias);
    return answered;
}

bool View_SettingPatchInput::isOwnSide(const ZephraChInfo& channel) const
{
    return channel.isInputSide();
}

bool View_SettingPatchInput::isStepTarget(const ZephraChInfo& channel) const
{
    return channel.isInputSide();
}

ZephraChInfo View_SettingPatchInput::firstChannel() const
{
    return ZephraChInfo(ZephraChInfo::kInput, 0);
}

// Leaves for the output patch screen, passing the channel on.
void View_SettingPatchInput::openOtherSide(const ZephraChInfo& channel)
{
    handOver(QStringLiteral("View_SettingPatchOutput"), QStringLiteral("View_SelChOutput"), channel);
}

void View_SettingPatchInput::showChannel()
{
    // The alias must be set before rebinding, because evaluateParameterAddress puts it into the
    // addresses. The side plate is refreshed only afterwards, so that it reads the source of the
    // new channel.
    m_alias = QString::fromStdString(channel().getName(ZephraChInfo::kNameAddress));
    rebindParameters(false);
    showCenterPlate();
    updateSidePlate();
    if (m_sourceGrid != nullptr)
        m_sourceGrid->selectChannel(m_alias);
    updateMenu();
}

void View_SettingPatchInput::updateSidePlate()
{
    // Without model data there is no source to read, so the plate keeps its last look.
    if (m_sidePlate == nullptr || m_sidePlate->modelData(0) == nullptr)
        return;
    const uint32_t source = static_cast<uint32_t>(m_sidePlate->parameterInt(0));
    m_sidePlate->setPatchValue(source);
    m_sidePlate->setStateValue(1, KVariant(source));
    // A Dante source can still be stored on a mixer type that does not offer it. With mixer type 6
    // the plate is enabled and plain; with any other type it is disabled and struck out, but still
    // shows the source.
    const bool dante = PatchValue(source).getKind() == PatchValue::kDanteInput;
    m_sidePlate->setEnabled(!dante || mixerType() == kDanteMixerType);
    m_sidePlate->setStrikeOut(dante && mixerType() != kDanteMixerType);
    m_sidePlate->invalidate();
}

void View_SettingPatchInput::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    // The model passed in is ignored; updateSidePlate reads the value again from the side plate.
    // Other widgets and model slots are left unconsumed.
    if (qobject_cast<Widget_PatchPlate*>(&widget) != nullptr && modelNo == 0) {
        updateSidePlate();
        isConsumed = true;
        return;
    }
    isConsumed = false;
}

void View_SettingPatchInput::confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    auto* plate = qobject_cast<Widget_PatchPlate*>(pButton);
    // A button that is not a patch plate counts as value 0.
    const uint32_t newValue = plate != nullptr ? plate->patchInfo().toId() : 0;
    SettingPatchConfirmation::Request request;
    // When no confirmation is needed, returnConsumed stays as needsConfirmation left it.
    if (!SettingPatchConfirmation::needsConfirmation(pButton, newValue, returnConsumed, request))
        return;
    SettingPatchConfirmation::openChangeAddr(
        guiSystem(), request, m_sourceGrid->confirmationTitle(), m_sourceGrid->confirmationMessage());
    returnConsumed = false;
}

QStringList View_SettingPatchInput::allPatchAddresses()
{
    QStringList addresses;
    // Walks each kind from its first channel for as many steps as getChCount reports, so the list
    // covers all inputs, stereo inputs and effect returns, not just the channel on screen.
    for (int32_t kind : { ZephraChInfo::kInput, ZephraChInfo::kStereoInput, ZephraChInfo::kFxReturn }) {
        ZephraChInfo channel(kind, 0);
        const int32_t count = channel.getChCount();
        for (int32_t i = 0; i < count; ++i, channel.increment())
            addresses.append(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QLatin1String(kSourceLeaf));
    }
    return addresses;
}

void View_SettingPatchInput::menuSelectInput()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllInput);
}

void View_SettingPatchInput::menuSelectUSB()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllUSB);
}

void View_SettingPatchInput::menuSelectDante()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllDante);
}

void View_SettingPatchInput::menuClearAll()
{
    const QString text = QStringLiteral("Clear Input Patch?");
    // One request carries the whole address list and the single value 0 for all of it.
    openPatchConfirmation(QStringLiteral("ChangeAddrList"),
        { { QStringLiteral("_MMSAddress"), allPatchAddresses() }, { QStringLiteral("_SetValue"), 0u } }, text, text);
}

void View_SettingPatchInput::menuDefault()
{
    (void)confirmDefaultPatch(QStringLiteral("Input"));
}

void View_SettingPatchInput::updateMenu()
{
    // Without the patch right every item is disabled, Clear All and Default included.
    const bool allowed = ZephraUserLevelFacade().isPermitted(SettingPatchConfirmation::kPatchRight, 0);
    // Stereo inputs and effect returns take no "All" patch; the third "All" item is the one the
    // mixer type without Dante cannot use.
    const bool input = channel().getKind() == ZephraChInfo::kInput;
    for (int i = 0; i < m_menu.count(); ++i) {
        ZephraContextMenuItem* item = m_menu.item(i);
        if (item == nullptr)
            continue;
        const bool all = i < kAllItems;
        // With the right granted, an input channel on mixer type 6 gets all five items; on another
        // type index 2 is off. A stereo input loses indexes 0 to 2 but keeps 3 and 4.
        const bool enabled = allowed && (!all || (input && (i < kAllItems - 1 || mixerType() == kDanteMixerType)));
        item->enabled = enabled ? 1 : 0;
    }
    notifyMenuConditionChanged();
}

int32_t View_SettingPatchInput::title(QString& text) const
{
    text = QStringLiteral("INPUT CH PATCH");
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA

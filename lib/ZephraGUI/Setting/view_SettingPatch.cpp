/*
 * Builds and runs a patch screen with an INPUT and an OUTPUT page, each with a grid of sources
 * above a scrolling strip of targets. A strip plate writes its cell number to the console status;
 * the view turns that number into a model address and puts it in place of the alias in the
 * parameters of the grid and the NONE button, so both edit the chosen target. Tab, targets,
 * selected channel and user come back through modelValueChanged, which redraws, rebinds or updates
 * the menu. The source lists must be chosen before the pages are built, and a target's alias must
 * be updated before the view is refreshed.
 */
#include "ZephraGUI/Setting/view_SettingPatch.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"
#include "ZephraGUI/Setting/util_SettingPatchSources.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QEvent>
#include <QStringList>
#include <QTimerEvent>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kEmpty = kSettingPatchEmptyKind;
    constexpr int32_t kTabBarTag = 3;
    constexpr int32_t kInputPageTag = 4;
    constexpr int32_t kOutputPageTag = 5;
    constexpr int32_t kNoneTag = 8;
    constexpr int32_t kInputGridTag = 9;
    constexpr int32_t kInputStripTag = 10;
    constexpr int32_t kOutputGridTag = 315;
    constexpr int32_t kOutputStripTag = 316;
    // The strip and grid tag ranges start 101 apart (12, 113, 214 on INPUT and 318, 419, 520 on
    // OUTPUT). A strip adds its cell number to its first tags, so it must stay below 101 cells or
    // its tags would run into the next range; the longest list here has 48.
    constexpr int32_t kInputGridFirstTag = 214;
    constexpr int32_t kOutputGridFirstTag = 520;
    constexpr int32_t kGridX = 74;
    constexpr int32_t kGridY = 11;
    constexpr int32_t kGridHeight = 181;
    // An 88 wide plate plus a gap of 4. The other strip measures depend on this: 736 / 92 gives 8
    // cells to a scroll page, and 8 * 92 + 40 gives the widest strip, 776.
    constexpr int32_t kStripCellWidth = 92;
    constexpr int32_t kStripFirstX = 22;
    constexpr int32_t kStripPlateWidth = 88;
    constexpr int32_t kStripPlateHeight = 100;
    constexpr int32_t kStripLabelY = 99;
    constexpr int32_t kStripLabelHeight = 20;
    // With the first plate at 22, the last one ends at cells * 92 + 18, so a total of cells * 92 +
    // 40 leaves the same 22 free on the right.
    constexpr int32_t kStripMargin = 40;
    constexpr int32_t kStripX = 12;
    constexpr int32_t kStripBottom = 130;
    constexpr int32_t kStripMaxWidth = 776;
    constexpr int32_t kStripHeight = 120;
    constexpr int32_t kStripPage = 736;
    constexpr int32_t kStripAnimation = 200;
    constexpr int32_t kMeterInterval = 60;
    constexpr int32_t kPatchRight = SettingPatchConfirmation::kPatchRight;
    // Slots 0 to 4 index kParameters and are the view's own model slots, so these constants and
    // that table must keep the same order. Slot 5 is used on the strip plates instead, for the
    // source patched to that plate's target.
    constexpr uint32_t kSelectedChannelSlot = 0;
    constexpr uint32_t kTabSlot = 1;
    constexpr uint32_t kInputTargetSlot = 2;
    constexpr uint32_t kOutputTargetSlot = 3;
    constexpr uint32_t kUserSlot = 4;
    constexpr uint32_t kStripSourceSlot = 5;
    const char* const kSourceLeaf = "/Patch:0/Source:0";
    const char* const kInputSource = "#SEL_INPUTPORT/Patch:0/Source:0";
    const char* const kOutputSource = "#SEL_OUTPUTPORT/Patch:0/Source:0";
    // These aliases stand for the address of the chosen target. evaluateParameterAddress replaces
    // them with the current one, so the same parameter text serves whatever target is selected.
    const QString kInputAlias = QStringLiteral("#SEL_INPUTPORT");
    const QString kOutputAlias = QStringLiteral("#SEL_OUTPUTPORT");

    const char* const kParameters[] = {
        "/ConsoleSetup/Common:0/SelectedCH:0",
        "/ConsoleStatus/GUI:0/View_SettingPatch:0/Tab:0/Page:0",
        "/ConsoleStatus/GUI:0/View_SettingPatch:0/Input:0/SelectedChannel:0",
        "/ConsoleStatus/GUI:0/View_SettingPatch:0/Output:0/SelectedPort:0",
        "/StaticSetup/UserAccount:0/CurrentUserIndex:0",
    };

    // These entries lead the OUTPUT grid. chooseLists copies them ahead of the sources that the
    // INPUT page also offers.
    const SettingPatchPlateItem kOutputHead[] = {
        { 0, PatchValue::kMix, 0, 0, 0, 6, 1 },
        { 0, PatchValue::kStereo, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kMatrix, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kMonitor, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kCue, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kOscillator, 0, 0, 0, 1, 1 },
        { 0, kEmpty, 0, 0, 0, 1, 1 },
    };

    // The position in this list defines the cell number kept in the console status: inputs take
    // cells 0 to 15, stereo inputs 16 and 17, effect returns 18 to 21. The last entry reserves
    // cells 22 and 23 without plates; they still count towards the strip's width.
    const SettingPatchStripItem kInputTargets[] = {
        { ZephraChInfo::kInput, 0, 16, 0, 1, "/Mixing/InputChannel:%0" },
        { ZephraChInfo::kStereoInput, 0, 2, 0, 1, "/Mixing/StInChannel:%0" },
        { ZephraChInfo::kFxReturn, 0, 4, 0, 1, "/Mixing/FxRtnChannel:%0" },
        { ZephraChInfo::kNone, 0, 2, 0, 1, nullptr },
    };
    const char* const kOmniFormat = "/Processing/Omni:0/OutputPort:%0";
    const char* const kUSBFormat = "/Processing/USBToHost:0/OutputPort:%0";
    const char* const kDanteFormat = "/Processing/Dante:0/OutputPort:%0";
    // USB outputs come in two entries, ports 0 to 15 and then 16 and 17, which sit next to each
    // other in cells 24 to 41. Lookups handle each entry with its own first number, so the two
    // ranges must not overlap.
    const SettingPatchStripItem kOutputTargetsWithDante[] = {
        { ZephraPortInfo::kOmniOutput, 0, 8, 0, 1, kOmniFormat },
        { ZephraPortInfo::kDanteOutput, 0, 16, 0, 1, kDanteFormat },
        { ZephraPortInfo::kUSBOutput, 0, 16, 0, 1, kUSBFormat },
        { ZephraPortInfo::kUSBOutput, 16, 2, 0, 1, kUSBFormat },
        { ZephraPortInfo::kNone, 0, 6, 0, 1, nullptr },
    };
    // Dante moves to the end here and its plates are built disabled. USB therefore starts at cell
    // 8 instead of 24, and the same stored cell number names a different port on the two mixer
    // types; a cell must be resolved with the list that built the strip.
    const SettingPatchStripItem kOutputTargets[] = {
        { ZephraPortInfo::kOmniOutput, 0, 8, 0, 1, kOmniFormat },
        { ZephraPortInfo::kUSBOutput, 0, 16, 0, 1, kUSBFormat },
        { ZephraPortInfo::kUSBOutput, 16, 2, 0, 1, kUSBFormat },
        { ZephraPortInfo::kNone, 0, 6, 0, 1, nullptr },
        { ZephraPortInfo::kDanteOutput, 0, 16, 0, 0, kDanteFormat },
    };

    // Takes the array by reference so that the item count in the lists below follows the table
    // when entries are added or removed.
    template <size_t N> constexpr int32_t countOf(const SettingPatchStripItem (&)[N])
    {
        return static_cast<int32_t>(N);
    }

    // Pages keep the address of their strip list, so these lists must live as long as the view; at
    // namespace scope they do. The leading 0 or 1 tells buildStrip whether to name its cells as
    // channels or as ports.
    const SettingPatchStripList kInputStrip { 0, kParameters[kInputTargetSlot], 12, 113, kInputTargets,
        ZephraChInfo::kNone, countOf(kInputTargets) };
    const SettingPatchStripList kOutputStripWithDante { 1, kParameters[kOutputTargetSlot], 318, 419,
        kOutputTargetsWithDante, ZephraPortInfo::kNone, countOf(kOutputTargetsWithDante) };
    const SettingPatchStripList kOutputStrip { 1, kParameters[kOutputTargetSlot], 318, 419, kOutputTargets,
        ZephraPortInfo::kNone, countOf(kOutputTargets) };

    UIWidgets::PAButtonStateProperty face(int32_t value, const char* colour, const char* image, const char* handled)
    {
        return UIWidgets::PAButtonStateProperty { KVariant(value), 13, colour, nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, image, handled };
    }

    // The properties are local statics, built on the first call and kept afterwards, because the
    // records refer to them by pointer. Inner tables are declared before the table that points to
    // them, and an empty record closes each one since no count is passed.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty transparent { KVariant(int32_t { 0 }), UIWidgets::BackgroundNone,
            nullptr };
        static const UIWidgets::PABaseProperty content { KVariant("#242424", 7), UIWidgets::BackgroundColour,
            "#242424" };
        // The value of the lit face is the tab number, 0 for INPUT here and 1 for OUTPUT below.
        // Both buttons share the tab parameter, so one value in the console status decides which
        // of them is lit; -1 matches neither tab.
        static const UIWidgets::PAButtonProperty input { 3, true, "INPUT", 0x84, 2,
            { face(-1, "#dadada", ":/Common/Button/bt_tab_l_off", ":/Common/Button/bt_tab_l_off_handled"),
                face(0, "#FFFFFF", ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled") },
            0 };
        static const UIWidgets::PAButtonProperty output { 3, true, "OUTPUT", 0x84, 2,
            { face(-1, "#dadada", ":/Common/Button/bt_tab_r_off", ":/Common/Button/bt_tab_r_off_handled"),
                face(1, "#FFFFFF", ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled") },
            0 };
        // The faces run opposite to the tab buttons: the lit one belongs to value 0, an empty
        // patch, and the unlit one to 1. The constructor gives the button's two states the same
        // values in the same order.
        static const UIWidgets::PAButtonProperty none { 3, true, "NONE", 0x84, 2,
            { face(1, "#a6a6a6", ":/Common/Button/bt_off", nullptr),
                face(0, "#181818", ":/Common/Button/bt_on", nullptr) },
            0 };
        static const ZephraWidgetRecord tabs[] = {
            { ZephraWidgetFactory::TypeButton, "INPUT", 6, 260, 0, 140, 42, kParameters[kTabSlot], nullptr, nullptr, 1,
                0, 0, nullptr, nullptr, &input, nullptr },
            { ZephraWidgetFactory::TypeButton, "OUTPUT", 7, 400, 0, 140, 42, kParameters[kTabSlot], nullptr, nullptr, 1,
                0, 0, nullptr, nullptr, &output, nullptr },
            { ZephraWidgetFactory::TypeButton, "NONE", kNoneTag, 632, 0, 80, 42, kInputSource, nullptr, nullptr, 1, 0,
                0, nullptr, nullptr, &none, nullptr },
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord inputPage[] = {
            { ZephraWidgetFactory::TypeBase, "INPUT_STRIP", kInputStripTag, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0,
                0, nullptr, nullptr, &content, nullptr },
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord outputPage[] = {
            { ZephraWidgetFactory::TypeBase, "OUTPUT_STRIP", kOutputStripTag, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0,
                0, 0, nullptr, nullptr, &content, nullptr },
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "Tab", kTabBarTag, 0, 52, 800, 56, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &transparent, tabs },
            { ZephraWidgetFactory::TypeBase, "INPUT", kInputPageTag, 0, 110, 800, 324, nullptr, nullptr, nullptr, 0, 0,
                0, nullptr, nullptr, &transparent, inputPage },
            { ZephraWidgetFactory::TypeBase, "OUTPUT", kOutputPageTag, 0, 110, 800, 324, nullptr, nullptr, nullptr, 0,
                0, 0, nullptr, nullptr, &transparent, outputPage },
            ZephraWidgetRecord {},
        };
        return table;
    }

    const Widget_PatchPlateProperty& stripPlateBlock()
    {
        static const Widget_PatchPlateProperty block { { 0, PatchValue::kNone, 0, 0, 0 }, 3, 0, 0, 0,
            ":/Common/ChNamePlate/cnp_expansion", 0 };
        return block;
    }

    const UIWidgets::PALabelProperty& stripLabelBlock()
    {
        static const UIWidgets::PALabelProperty block { false, 11, "#bebebe", 0x84, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundNone, nullptr };
        return block;
    }

    // The menu's three "All" items follow the order of the sources on the mixer type.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Item, "All INPUT", 0, 1, ":/Common/ContextMenu/icon_allinput_1-16",
            SLOT(menuSelectInput()) },
        { ZephraContextMenuRecord::Item, "All USB", 0, 1, ":/Common/ContextMenu/icon_allusb_1-16",
            SLOT(menuSelectUSB()) },
        { ZephraContextMenuRecord::Item, "All DANTE", 0, 1, ":/Common/ContextMenu/icon_alldante_1-16",
            SLOT(menuSelectDante()) },
        { ZephraContextMenuRecord::Item, "Clear All", 0, 1, ":/Common/ContextMenu/icon_clearall",
            SLOT(menuClearAll()) },
        { ZephraContextMenuRecord::Item, "Default All", 0, 1, ":/Common/ContextMenu/icon_default",
            SLOT(menuDefault()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };
    // Same items as kMenu with Dante and USB swapped. Items 0, 3, 4 and the end mark are taken
    // over by index, so inserting a line into kMenu shifts what is copied here, and updateMenu
    // also addresses the items by position.
    const ZephraContextMenuRecord kMenuWithDante[] = {
        kMenu[0],
        { ZephraContextMenuRecord::Item, "All DANTE", 0, 1, ":/Common/ContextMenu/icon_alldante_1-16",
            SLOT(menuSelectDante()) },
        { ZephraContextMenuRecord::Item, "All USB", 0, 1, ":/Common/ContextMenu/icon_allusb_1-16",
            SLOT(menuSelectUSB()) },
        kMenu[3],
        kMenu[4],
        kMenu[5],
    };

    // Puts the number in place of "%0": kUSBFormat with 17 gives
    // "/Processing/USBToHost:0/OutputPort:17". Callers append the source leaf themselves where
    // they need it.
    QString addressOf(const char* format, int32_t number)
    {
        return QString::fromLatin1(format).replace(QLatin1String("%0"), QString::number(number));
    }

    // Returns the address of the model bound to a widget's slot, or an empty string when the slot
    // has no model or the model gives no path. menuClearAll relies on the empty result to leave
    // such plates out.
    QString pathOf(const UIWidgets::PAWidget& widget, uint32_t slot)
    {
        ModelFramework::IModelData* data = widget.modelData(slot);
        const char* path = data != nullptr ? data->getPath(nullptr) : nullptr;
        return path != nullptr ? QString::fromUtf8(path) : QString();
    }
} // namespace

View_SettingPatch::View_SettingPatch(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_SettingPatch"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_patch"));
    m_mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    // Has to come before buildPage, which hands the two grid lists filled here to the grids.
    chooseLists(m_mixerType);

    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Binds the view's own slots 0 to 4; modelValueChanged tells them apart by these same numbers.
    for (uint32_t slot = 0; slot <= kUserSlot; ++slot)
        setParameterName(QString::fromLatin1(kParameters[slot]), slot, false);

    UIWidgets::PAWidget* tabBar = findChildByTag(kTabBarTag, -1);
    m_none = tabBar != nullptr ? qobject_cast<UIWidgets::PAButton*>(tabBar->findChildByTag(kNoneTag, -1)) : nullptr;
    // The pages are built only when the tab bar and its NONE button were found. Otherwise the page
    // pointers stay unset, which is why the other methods test them before use.
    if (m_none != nullptr) {
        m_none->setStateValue(0, KVariant(int32_t { 1 }));
        m_none->setStateValue(1, KVariant(int32_t { 0 }));
        ZephraGUIUtil::createBackgroundPanel(tabBar, QRect(11, 44, 778, 10), ":/Setting/CustomFaderBank/stt_shade_btm");
        ZephraGUIUtil::createBackgroundPanel(tabBar, QRect(11, 54, 778, 2), ":/Setting/CustomFaderBank/stt_bg_under");
        buildPage(m_input, kInputPageTag, kInputGridTag, kInputStripTag, m_inputGrid, kInputStrip);
        buildPage(m_output, kOutputPageTag, kOutputGridTag, kOutputStripTag, m_outputGrid,
            m_mixerType == kDanteMixerType ? kOutputStripWithDante : kOutputStrip);
    }
    // Resolves the targets already held in the console status, so the aliases have an address
    // before the first change arrives. The OUTPUT list depends on the mixer type and is therefore
    // taken from the page, which has one only if it was built that far.
    updateStripAlias(kInputTargetSlot, m_input.target, kInputStrip);
    if (m_output.strip != nullptr)
        updateStripAlias(kOutputTargetSlot, m_output.target, *m_output.strip);
    buildMenu(m_mixerType);
}

View_SettingPatch::~View_SettingPatch()
{
    // The strip areas are children of the pages and outlive this body, so the filter is taken off
    // them before the view's members go. A page whose building stopped early has no strip area.
    removeEventFilter(this);
    for (const Page* page : { &m_input, &m_output }) {
        if (page->stripArea != nullptr)
            page->stripArea->removeEventFilter(this);
    }
}

void View_SettingPatch::chooseLists(int32_t mixerType)
{
    // The sources of the INPUT page, also the tail of the OUTPUT page's.
    int32_t inputCount = 0;
    const SettingPatchPlateItem* inputBegin = inputPatchSources(mixerType, inputCount);
    const SettingPatchPlateItem* inputEnd = inputBegin + inputCount;
    // The OUTPUT sources are the fixed head followed by the INPUT sources, joined in a member
    // because the grid list needs one continuous array.
    m_outputSources.assign(std::begin(kOutputHead), std::end(kOutputHead));
    m_outputSources.insert(m_outputSources.end(), inputBegin, inputEnd);
    m_inputGrid = SettingPatchPlateList { 1, kInputSource, kGridHeight, kInputGridFirstTag, PatchValue::kNone,
        inputBegin, static_cast<int32_t>(inputEnd - inputBegin) };
    // Points into m_outputSources, so that container must not be changed after this line: growing
    // it could move the items and leave the list with a dangling pointer.
    m_outputGrid = SettingPatchPlateList { 1, kOutputSource, kGridHeight, kOutputGridFirstTag, PatchValue::kNone,
        m_outputSources.data(), static_cast<int32_t>(m_outputSources.size()) };
}

// Builds one page in steps and stops at the first part that is missing, leaving the later fields
// unset. The grid list and the strip list are passed by reference, and the address of the strip
// list is kept, so callers must pass lists that outlive the page.
void View_SettingPatch::buildPage(Page& page, int32_t pageTag, int32_t gridTag, int32_t stripTag,
    const SettingPatchPlateList& sources, const SettingPatchStripList& strip)
{
    page.page = qobject_cast<UIWidgets::PABase*>(findChildByTag(pageTag, -1));
    if (page.page == nullptr)
        return;
    // The source grid is the shared patch grid, its scroll bar at (723, 11) of the page.
    page.grid = new (std::nothrow) Widget_SettingPatchScrollAreaPatchPlate(page.page, sources, QString(), QString());
    if (page.grid == nullptr)
        return;
    page.grid->setTag(gridTag);
    page.grid->move(kGridX, kGridY);
    Widget_SettingPatchScrollAreaCore::connectPlates(page.grid, this);
    page.stripContent = qobject_cast<UIWidgets::PABase*>(page.page->findChildByTag(stripTag, -1));
    page.stripArea = new (std::nothrow) UIWidgets::PAScrollArea(page.page);
    if (page.stripContent == nullptr || page.stripArea == nullptr)
        return;
    // Set once both strip widgets exist. followTarget, scrollStripTo and selectFromProperties take
    // a null strip as a sign that the page has no usable targets.
    page.strip = &strip;
    if (buildStrip(page, strip) != UIWidgets::kResultOk)
        return;
    // Must follow buildStrip, because the shades are placed relative to the position that
    // buildStrip gives the strip area.
    addStripShades(page);
    // Gathers the grid's patch plates and then the strip's into one list, used for redrawing and
    // for the meters. Grid plates of another class are dropped by the cast, so the list never
    // holds a null.
    for (Widget_AbstractPlate* plate : page.grid->plates()) {
        if (auto* patchPlate = qobject_cast<Widget_PatchPlate*>(plate))
            page.plates.append(patchPlate);
    }
    page.plates.append(page.stripPlates);
}

// Creates a plate and a label for each target and lays them out from left to right. The running
// cell number sets position, tags and stored value alike, so it must advance exactly as in
// updateStripAlias and selectFromProperties. If a widget cannot be made it returns at once,
// keeping the plates finished so far.
int32_t View_SettingPatch::buildStrip(Page& page, const SettingPatchStripList& list)
{
    ZephraWidgetFactory factory;
    int32_t cell = 0;
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const SettingPatchStripItem& item = list.items[i];
        // A skipped entry still uses up its cells. On INPUT, cells 22 and 23 stay blank, while the
        // strip is sized for 24 cells: 24 * 92 + 40 = 2248.
        if (item.kind == list.skipKind) {
            cell += item.count;
            continue;
        }
        for (int32_t k = 0; k < item.count; ++k, ++cell) {
            const int32_t number = item.firstNumber + k;
            // Cell 9, for example, starts at 9 * 92 + 22 = 850.
            const int32_t x = cell * kStripCellWidth + kStripFirstX;
            const ZephraWidgetRecord labelRecord[] = {
                { ZephraWidgetFactory::TypeLabel, "PLATE_LABEL", list.firstLabelTag + cell, x, kStripLabelY,
                    kStripPlateWidth, kStripLabelHeight, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
                    &stripLabelBlock(), nullptr },
                ZephraWidgetRecord {},
            };
            auto* plate = qobject_cast<Widget_PatchPlate*>(Widget_SettingPatchScrollAreaCore::makePlate(factory,
                page.stripContent, ZephraWidgetFactory::ConsolePatchPlate, "PLATE_BUTTON", &stripPlateBlock()));
            UIWidgets::PAWidget* builtLabel = nullptr;
            factory.buildTable(page.stripContent, labelRecord, &builtLabel);
            auto* label = qobject_cast<UIWidgets::PALabel*>(builtLabel);
            if (plate == nullptr || label == nullptr)
                return UIWidgets::kResultFailed;
            plate->setTag(list.firstPlateTag + cell);
            plate->setGeometry(x, 0, kStripPlateWidth, kStripPlateHeight);
            if (list.listKind == 0) {
                const ZephraChInfo channel(item.kind, number);
                label->setText(QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel)));
                // Remembers the cell of each channel so that selectTargetOfChannel can go from the
                // console's selected channel back to a strip position. Ports get no such entry,
                // since the selected channel moves only the INPUT strip.
                m_cellOfChannel[channel] = cell;
            } else {
                const ZephraPortInfo port(item.kind, 0, number);
                label->setText(QString::fromStdString(port.getName(ZephraPortInfo::kNameLabel)));
                plate->setBadgeKind(item.kind);
            }
            plate->setButtonMode(3);
            plate->setUseModelState(true);
            // State 1 holds the plate's cell number and slot 0 the selection shared by the whole
            // strip, so the plate stands for the target exactly when the stored number is its own.
            // No cell is numbered -1.
            plate->setStateValue(0, KVariant(int32_t { -1 }));
            plate->setStateValue(1, KVariant(static_cast<uint32_t>(cell)));
            plate->setParameterName(QString::fromLatin1(list.parameterName), 0, false);
            // Slot 5 follows the source of this plate's own target through a full address without
            // an alias, so the plate keeps showing its patch whichever target is selected.
            plate->setParameterName(
                addressOf(item.format, number) + QString::fromLatin1(kSourceLeaf), kStripSourceSlot, false);
            plate->setEnabled(item.enabled != 0);
            // The first and the last cell of each group of kColumns get their own selection value,
            // 5 and 10; cells in between keep the default.
            if (cell % Widget_SettingPatchScrollAreaCore::kColumns == 0)
                plate->setSelected(5);
            else if (cell % Widget_SettingPatchScrollAreaCore::kColumns
                == Widget_SettingPatchScrollAreaCore::kColumns - 1)
                plate->setSelected(10);
            connect(plate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
                &View_SettingPatch::delegateModelValueChanged);
            page.stripPlates.append(plate);
        }
    }
    const int32_t width = cell * kStripCellWidth + kStripMargin;
    page.stripContent->setGeometry(0, 0, width, kStripHeight);
    // The area shows at most 776 of the content and scrolls the rest. On a page 324 high its top
    // lies at 324 - 130 = 194.
    page.stripArea->setGeometry(
        kStripX, page.page->height() - kStripBottom, std::min(kStripMaxWidth, width), kStripHeight);
    page.stripArea->setOrientation(UIWidgets::PAScrollArea::kHorizontal);
    page.stripArea->setContent(page.stripContent);
    // Snapping in steps of 736 moves by 8 whole cells, the same step scrollStripTo rounds to.
    page.stripArea->setSnapUnit(kStripPage);
    page.stripArea->setAnimationDuration(kStripAnimation);
    page.stripArea->installEventFilter(this);
    return UIWidgets::kResultOk;
}

void View_SettingPatch::addStripShades(Page& page)
{
    // With the strip at 194 the shade starts at 182 and the line at 192, which is also where the
    // grid ends (11 + 181). The two side shades use fixed positions and do not follow a change of
    // the strip's place.
    const int32_t top = page.stripArea->y();
    ZephraGUIUtil::createBackgroundPanel(
        page.page, QRect(11, 191, 16, 124), ":/Setting/CustomFaderBank/stt_shade_left");
    ZephraGUIUtil::createBackgroundPanel(
        page.page, QRect(773, 191, 16, 124), ":/Setting/CustomFaderBank/stt_shade_right");
    ZephraGUIUtil::createBackgroundPanel(
        page.page, QRect(11, top - 12, 778, 10), ":/Setting/CustomFaderBank/stt_shade_btm");
    ZephraGUIUtil::createBackgroundPanel(
        page.page, QRect(11, top - 2, 778, 2), ":/Setting/CustomFaderBank/stt_bg_under");
}

void View_SettingPatch::buildMenu(int32_t mixerType)
{
    m_menu.addItems(this, mixerType == kDanteMixerType ? kMenuWithDante : kMenu);
}

Widget_SettingPatchScrollAreaPatchPlate* View_SettingPatch::grid(int32_t tab) const
{
    return tab == InputTab ? m_input.grid : tab == OutputTab ? m_output.grid : nullptr;
}

UIWidgets::PAScrollArea* View_SettingPatch::stripArea(int32_t tab) const
{
    return tab == InputTab ? m_input.stripArea : tab == OutputTab ? m_output.stripArea : nullptr;
}

const QList<Widget_PatchPlate*>& View_SettingPatch::plates(int32_t tab) const
{
    return tab == OutputTab ? m_output.plates : m_input.plates;
}

const QList<Widget_PatchPlate*>& View_SettingPatch::stripPlates(int32_t tab) const
{
    return tab == OutputTab ? m_output.stripPlates : m_input.stripPlates;
}

// Uses the tab last shown, not the model, and gives null until showCurrentTab has accepted a tab.
// Callers must handle that null.
const View_SettingPatch::Page* View_SettingPatch::pageOfTab() const
{
    return m_currentTab == InputTab ? &m_input : m_currentTab == OutputTab ? &m_output : nullptr;
}

// Replaces the alias in a parameter with the address of the chosen target: with INPUT cell 3,
// "#SEL_INPUTPORT/Patch:0/Source:0" becomes "/Mixing/InputChannel:3/Patch:0/Source:0". Without a
// target the alias is left in the text. The return value is the base class's answer, whether or
// not an alias was replaced.
bool View_SettingPatch::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answered = View_AbstractService::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(kOutputAlias)) {
        if (!m_output.target.isEmpty())
            parameter.replace(kOutputAlias, m_output.target);
    } else if (parameter.contains(kInputAlias)) {
        if (!m_input.target.isEmpty())
            parameter.replace(kInputAlias, m_input.target);
    }
    return answered;
}

int32_t View_SettingPatch::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractService::modelValueChanged(slot, modelData);
    switch (slot) {
    case kSelectedChannelSlot:
        selectTargetOfChannel();
        break;
    case kTabSlot:
        followTab();
        break;
    case kInputTargetSlot:
        followTarget(m_input, slot);
        break;
    case kOutputTargetSlot:
        followTarget(m_output, slot);
        break;
    case kUserSlot:
        updateMenu();
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

// Follows the console's selected channel when it is on the input side, switching to the INPUT page
// first if needed. It only writes the tab and target parameters; the display follows when those
// changes are reported back.
void View_SettingPatch::selectTargetOfChannel()
{
    const ZephraChInfo channel(static_cast<uint32_t>(parameterInt(kSelectedChannelSlot)));
    if (!channel.isInputSide())
        return;
    if (m_currentTab != InputTab)
        setParameterValue(KVariant(int32_t { InputTab }), kTabSlot);
    const auto found = m_cellOfChannel.find(channel);
    // An input-side channel without a plate on the strip falls back to cell 0.
    const int32_t cell = found != m_cellOfChannel.end() ? found->second : 0;
    setParameterValue(KVariant(static_cast<uint32_t>(cell)), kInputTargetSlot);
}

void View_SettingPatch::followTab()
{
    // Comes first because it updates m_currentTab, which pageOfTab and updateMenu below depend on.
    showCurrentTab();
    if (const Page* page = pageOfTab()) {
        if (page->grid != nullptr && page->grid->scrollArea() != nullptr)
            page->grid->scrollArea()->setFocus(Qt::OtherFocusReason);
    }
    rebindNoneButton();
    updateMenu();
    invalidatePlates(m_input);
    invalidatePlates(m_output);
    showStripSources(m_input);
    showStripSources(m_output);
}

void View_SettingPatch::followTarget(Page& page, uint32_t slot)
{
    if (page.strip == nullptr)
        return;
    // The alias must name the new target before the refresh below; otherwise the grid would be
    // evaluated against the previous one.
    updateStripAlias(slot, page.target, *page.strip);
    invalidatePlates(page);
    // The grid and NONE follow the new target.
    refresh();
    if (page.grid != nullptr)
        page.grid->scrollToPlate(page.grid->currentPlate());
    rebindNoneButton();
}

// Turns a stored cell number into a target address by walking the list and adding up the counts.
// On the list without Dante, cell 25 passes 8 and 16 cells, lands in the entry that starts at cell
// 24 with port 16, and gives port 16 + 25 - 24 = 17. The target is cleared first, so it stays
// empty for a skipped cell, which still counts as success, and for a number outside the list,
// which fails.
int32_t View_SettingPatch::updateStripAlias(uint32_t slot, QString& target, const SettingPatchStripList& list)
{
    target.clear();
    const int32_t value = parameterInt(slot);
    int32_t before = 0;
    for (int32_t i = 0; i < list.itemCount; ++i) {
        const SettingPatchStripItem& item = list.items[i];
        if (value >= before && value < before + item.count) {
            // A skipped cell names nothing: the aliases stay unresolved.
            if (item.kind != list.skipKind && item.format != nullptr)
                target = addressOf(item.format, item.firstNumber + value - before);
            return UIWidgets::kResultOk;
        }
        before += item.count;
    }
    return UIWidgets::kResultFailed;
}

// One NONE button serves both pages, so its parameter has to be switched to the alias of the page
// in use. It reads the tab from the model, and does nothing while that slot has no model.
void View_SettingPatch::rebindNoneButton()
{
    if (m_none == nullptr || modelData(kTabSlot) == nullptr)
        return;
    m_none->setParameterName(
        QString::fromLatin1(parameterInt(kTabSlot) != InputTab ? kOutputSource : kInputSource), 0, true);
}

void View_SettingPatch::showCurrentTab()
{
    if (modelData(kTabSlot) == nullptr)
        return;
    const int32_t tab = parameterInt(kTabSlot);
    // An unknown tab number is ignored: the page on display and m_currentTab stay as they were.
    if (tab < InputTab || tab > OutputTab)
        return;
    m_currentTab = tab;
    if (m_input.page != nullptr)
        m_input.page->setVisible(tab == InputTab);
    if (m_output.page != nullptr)
        m_output.page->setVisible(tab == OutputTab);
}

// Copies the source each strip plate is bound to into its displayed patch. Plates without a model
// on that slot keep what they show.
void View_SettingPatch::showStripSources(const Page& page)
{
    for (Widget_PatchPlate* plate : page.stripPlates) {
        if (plate->modelData(kStripSourceSlot) != nullptr)
            plate->setPatchInfo(PatchInfo(static_cast<uint32_t>(plate->parameterInt(kStripSourceSlot))));
    }
}

void View_SettingPatch::invalidatePlates(const Page& page)
{
    for (Widget_PatchPlate* plate : page.plates)
        plate->invalidate();
}

// Brings the plate of the stored cell into view. If that cell has no plate, as for a skipped one,
// no tag matches and the strip stays where it is.
void View_SettingPatch::scrollStripTo(const Page& page, uint32_t slot)
{
    if (page.stripArea == nullptr || page.strip == nullptr)
        return;
    const int32_t tag = page.strip->firstPlateTag + parameterInt(slot);
    for (Widget_PatchPlate* plate : page.stripPlates) {
        if (plate->tag() == tag) {
            // Integer division rounds down to a whole scroll page: cell 7 at x 666 gives offset 0,
            // cell 8 at 758 and cell 9 at 850 both give 736.
            page.stripArea->setOffsetValue(plate->x() / kStripPage * kStripPage);
            return;
        }
    }
}

// Takes over changes of a strip plate's source, updating the patch it shows at once. Other slots
// and widgets are reported as not consumed.
void View_SettingPatch::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    auto* plate = qobject_cast<Widget_PatchPlate*>(&widget);
    if (plate != nullptr && modelNo == kStripSourceSlot) {
        plate->setPatchInfo(PatchInfo(static_cast<uint32_t>(plate->parameterInt(kStripSourceSlot))));
        isConsumed = true;
        return;
    }
    isConsumed = false;
}

// Opens the confirmation dialog for a new patch, worded for the page in use. When the helper asks
// for no confirmation, its own setting of returnConsumed stands.
void View_SettingPatch::confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    auto* plate = qobject_cast<Widget_PatchPlate*>(pButton);
    // A patch plate offers its packed source id; a button that is no patch plate, such as NONE,
    // offers 0, the same value Clear All sends.
    const uint32_t newValue = plate != nullptr ? plate->patchInfo().toId() : 0;
    SettingPatchConfirmation::Request request;
    if (!SettingPatchConfirmation::needsConfirmation(pButton, newValue, returnConsumed, request))
        return;
    if (m_currentTab == InputTab) {
        SettingPatchConfirmation::openChangeAddr(guiSystem(), request, QStringLiteral("Change Input Patch"),
            QStringLiteral("Change Input Patch?\n%0 -> %1"));
    } else if (m_currentTab == OutputTab) {
        SettingPatchConfirmation::openChangeAddr(guiSystem(), request, QStringLiteral("Change Output Patch"),
            QStringLiteral("Change Output Patch\n%0 -> %1?"));
    } else {
        return;
    }
    returnConsumed = false;
}

// Collects the source addresses of the current page's strip and hands them to the dialog with the
// value 0. Skipped cells have no plates and so add nothing, while disabled plates are included if
// their source has a model.
void View_SettingPatch::menuClearAll()
{
    const Page* page = pageOfTab();
    if (page == nullptr)
        return;
    QStringList addresses;
    for (Widget_PatchPlate* plate : page->stripPlates) {
        const QString path = pathOf(*plate, kStripSourceSlot);
        if (!path.isEmpty())
            addresses.append(path);
    }
    const QString text
        = page == &m_input ? QStringLiteral("Clear Input Patch?") : QStringLiteral("Clear Output Patch?");
    guiSystem().openView(QStringLiteral("View_ConfirmChangePatchSelect"),
        { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeAddrList") },
            { QStringLiteral("_MMSAddress"), addresses }, { QStringLiteral("_SetValue"), 0u },
            { QStringLiteral("_Title"), text }, { QStringLiteral("_Message"), text } },
        true);
}

// Unlike Clear All, this passes no list of targets: the mode name alone tells the dialog which
// page to reset.
void View_SettingPatch::menuDefault()
{
    const Page* page = pageOfTab();
    if (page == nullptr)
        return;
    const bool input = page == &m_input;
    const QString text
        = input ? QStringLiteral("Reset Input Patch to Default?") : QStringLiteral("Reset Output Patch to Default?");
    guiSystem().openView(QStringLiteral("View_ConfirmChangePatchSelect"),
        { { QStringLiteral("_ConfirmMode"),
              input ? QStringLiteral("DefaultInputPatch") : QStringLiteral("DefaultOutputPatch") },
            { QStringLiteral("_MMSAddress"), QString(QLatin1String("")) }, { QStringLiteral("_Title"), text },
            { QStringLiteral("_Message"), text } },
        true);
}

// This and the two methods below fill the input patch from a single kind of source. They do not
// look at the tab; updateMenu enables their items on the INPUT page only.
void View_SettingPatch::menuSelectInput()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllInput);
}

void View_SettingPatch::menuSelectUSB()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllUSB);
}

void View_SettingPatch::menuSelectDante()
{
    SettingPatchConfirmation::openAllInputs(guiSystem(), SettingPatchConfirmation::AllDante);
}

void View_SettingPatch::updateMenu()
{
    const bool allowed = ZephraUserLevelFacade().isPermitted(kPatchRight, 0);
    const bool input = m_currentTab == InputTab;
    // The flags go by position, and the third position differs between the menus. Without Dante it
    // is "All DANTE", which the mixer type test turns off; on the Dante mixer it is "All USB",
    // where the test is true and the right alone decides. Reordering either menu means checking
    // this line.
    const bool enabled[] = { input && allowed, input && allowed, input && allowed && m_mixerType == kDanteMixerType,
        !input || allowed, !input || allowed };
    for (int i = 0; i < static_cast<int>(std::size(enabled)); ++i) {
        if (ZephraContextMenuItem* item = m_menu.item(i))
            item->enabled = enabled[i] ? 1 : 0;
    }
    notifyMenuConditionChanged();
}

// Selects a target from the properties given on opening, by its kind and number, and does the
// reverse of updateStripAlias. USB port 17 on the list without Dante gives cell 24 + 17 - 16 = 25;
// on the Dante list it gives 41. If a key is missing or nothing matches, the stored selection is
// kept.
void View_SettingPatch::selectFromProperties(
    const QVariantMap& properties, const char* numberKey, const Page& page, uint32_t slot)
{
    const QString categoryKey = QStringLiteral("_SelectCategory");
    const QString number = QString::fromLatin1(numberKey);
    if (page.strip == nullptr || !properties.contains(categoryKey) || !properties.contains(number))
        return;
    const int32_t kind = properties.value(categoryKey).toInt();
    const int32_t wanted = properties.value(number).toInt();
    int32_t before = 0;
    for (int32_t i = 0; i < page.strip->itemCount; ++i) {
        const SettingPatchStripItem& item = page.strip->items[i];
        if (item.kind != page.strip->skipKind && item.kind == kind && wanted >= item.firstNumber
            && wanted < item.firstNumber + item.count) {
            setParameterValue(KVariant(static_cast<uint32_t>(before + wanted - item.firstNumber)), slot);
            return;
        }
        before += item.count;
    }
}

int32_t View_SettingPatch::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractSetting::eventOpen(rect, properties);
    const QString tabKey = QStringLiteral("_SelectTab");
    // The tab is written before showCurrentTab reads it below, so a requested page can be the one
    // shown on opening.
    if (properties.contains(tabKey))
        setParameterValue(KVariant(properties.value(tabKey).toUInt()), kTabSlot);
    // Both calls read the same category key, and the number key decides which strip is meant: a
    // channel number moves the INPUT target, a port number the OUTPUT target.
    selectFromProperties(properties, "_SelectChannelNo", m_input, kInputTargetSlot);
    selectFromProperties(properties, "_SelectPortNo", m_output, kOutputTargetSlot);
    showCurrentTab();
    // The tab kept from the last time may be OUTPUT: NONE clears that page's target.
    rebindNoneButton();
    // Zero means that no timer is running. The test keeps a repeated open from starting a second
    // timer, whose number would replace the first and leave that one impossible to stop.
    if (m_timer == 0)
        m_timer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterInterval);
    return UIWidgets::kResultOk;
}

// Brings both pages up to date, the hidden one too, so that switching tabs shows the right sources
// and scroll positions.
int32_t View_SettingPatch::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    showStripSources(m_input);
    showStripSources(m_output);
    for (const Page* page : { &m_input, &m_output }) {
        if (page->grid != nullptr)
            page->grid->scrollToPlate(page->grid->currentPlate());
    }
    scrollStripTo(m_input, kInputTargetSlot);
    scrollStripTo(m_output, kOutputTargetSlot);
    invalidatePlates(m_input);
    invalidatePlates(m_output);
    updateMenu();
    return UIWidgets::kResultOk;
}

int32_t View_SettingPatch::eventClose()
{
    if (m_timer != 0) {
        // The number is reset after the stop so that the next eventOpen starts the meters again.
        UIWidgets::MeterClock::instance().stopMeterTimer(m_timer);
        m_timer = 0;
    }
    return View_AbstractSetting::eventClose();
}

void View_SettingPatch::timerEvent(QTimerEvent* event)
{
    // Timers other than the meter timer belong to the base class.
    if (event == nullptr || event->timerId() != m_timer)
        return View_AbstractSetting::timerEvent(event);
    const int32_t tab = modelData(kTabSlot) != nullptr ? parameterInt(kTabSlot) : NoTab;
    const Page* page = tab == InputTab ? &m_input : tab == OutputTab ? &m_output : nullptr;
    if (page == nullptr)
        return;
    // Only plates of the page named by the stored tab are updated, so meters on the hidden page
    // cost nothing.
    for (Widget_PatchPlate* plate : page->plates) {
        if (plate->hasMeter())
            plate->updateMeterIndicator();
    }
}

bool View_SettingPatch::hasContextMenu() const
{
    return true;
}

int32_t View_SettingPatch::title(QString& text) const
{
    text = QStringLiteral("PATCH");
    return UIWidgets::kResultOk;
}

int32_t View_SettingPatch::bookmarkProperties(QVariantMap& properties) const
{
    // Uses the key that eventOpen reads, so that opening the view with these properties brings
    // back the same page.
    properties.insert(QStringLiteral("_SelectTab"), m_currentTab);
    return UIWidgets::kResultOk;
}

// Puts the focus on the grid of the current page. It fails while another view is on top or the
// page has no grid to focus, and changes nothing then.
int32_t View_SettingPatch::setDefaultFocus()
{
    const Page* page = pageOfTab();
    if (!isTopView() || page == nullptr || page->grid == nullptr || page->grid->scrollArea() == nullptr)
        return UIWidgets::kResultFailed;
    page->grid->scrollArea()->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

bool View_SettingPatch::eventFilter(QObject* watched, QEvent* event)
{
    // The grids focus themselves on presses of their own scroll area and bar; a press on a
    // strip focuses its page's grid.
    if (event != nullptr && event->type() == QEvent::MouseButtonPress) {
        for (const Page* page : { &m_input, &m_output }) {
            if (watched == page->stripArea && page->grid != nullptr && page->grid->scrollArea() != nullptr)
                page->grid->scrollArea()->setFocus(Qt::OtherFocusReason);
        }
    }
    // The press is passed on after the focus change, so the strip still receives it for scrolling
    // and selecting unless the base class stops it.
    return View_AbstractSetting::eventFilter(watched, event);
}

} // namespace ZEPHRA

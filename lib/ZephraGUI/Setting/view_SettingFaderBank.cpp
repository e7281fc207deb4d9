/*
 * Lets the user choose the channel each strip of a fader bank carries, with a grid of channel
 * plates above a row of strips. The mixer type picks the layout once, at construction. Strips set
 * the selected-fader parameter, and grid plates bind through a token that
 * evaluateParameterAddress() turns into that strip's source address, so pressing a plate assigns
 * its channel. Changes of tab or selection return through modelValueChanged(), which rebinds and
 * redraws. m_tab has to be current before tokens are resolved, and updateTab() derives m_main from
 * it before giving the plates their addresses.
 */
#include "ZephraGUI/Setting/view_SettingFaderBank.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/util_ChNamePlates.h"
#include "ZephraGUI/Setting/util_SettingPlates.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QEvent>

#include <algorithm>
#include <new>
#include <vector>

namespace ZEPHRA {

// `count` cells of channels (kind, first + k); kind 17 cells stay empty.
struct SettingFaderBankCells {
    int32_t kind;
    // A negative value is not counted up: the cell gets the channel (kind, -1).
    int32_t first;
    int32_t count;
};

// What the mixer type decides: the custom banks' name and faders, the layout and the grid.
struct SettingFaderBankLayout {
    // Becomes the bank part of the strip addresses, so each family of mixers keeps its assignments
    // under its own name.
    const char* bankName;
    // Strips in a bank without MAIN, which follows as one more strip at this index.
    int32_t faders;
    // True for layouts with a tab bar and a separate panel for the master strip; false for a
    // single custom bank.
    bool tabbed;
    // Runs in reading order, left to right and then down. The pointer refers to a static table
    // that several layouts may share.
    const SettingFaderBankCells* cells;
    size_t cellRuns;
};

namespace {
    constexpr int32_t kEmpty = 17;
    constexpr int32_t kTabBaseTag = 1;
    constexpr int32_t kScrollBarTag = 2;
    constexpr int32_t kGridPanelTag = 4;
    constexpr int32_t kFaderPanelTag = 6;
    constexpr int32_t kMasterPanelTag = 7;
    constexpr int32_t kFirstLabelTag = 300;
    constexpr int32_t kCellWidth = 82;
    constexpr int32_t kCellHeight = 57;
    constexpr int32_t kColumns = 8;
    constexpr int32_t kFaderStep = 92;
    constexpr int32_t kFaderFirstX = 22;
    // One page is eight strips of 92 px, which is both the snap step of the strip area and the
    // unit for scrolling to a strip.
    constexpr int32_t kPage = 736;
    constexpr int32_t kAnimation = 200;
    // Looked up in place of tag 0 when the selected strip's source reads as 0.
    constexpr int32_t kNoPlateTag = 90;
    constexpr int32_t kSelectOnPress = 3;
    const char* const kMasterSourceFormat = "/ConsoleSetup/FaderBank:0/MasterStrip:%0/Source:0";
    const char* const kFaderSourceFormat = "/ConsoleSetup/FaderBank:0/%0:%1/ChStrip:%2/Source:0";
    const char* const kSelectedFader = "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Bank:#MASTER_STRIP_NO/SelectedFader:0";

    // With its empty cells this table fills 40 positions, five full rows of eight. The empty runs
    // line up what follows: the five after position 18 make the next kind start a new row.
    const SettingFaderBankCells kConsoleCells[] = {
        { 3, 0, 16 },
        { 5, 0, 1 },
        { 6, 0, 1 },
        { 6, 2, 1 },
        { kEmpty, 0, 5 },
        { 9, 0, 6 },
        { 13, 0, 1 },
        { 1, -1, 1 },
        { 14, 0, 2 },
        { 15, 0, 2 },
        { 11, 0, 1 },
        { kEmpty, 0, 2 },
        { 0, -1, 1 },
    };
    // Fills 80 positions, ten rows. The kind-4 run is exactly one row long, so leaving it out
    // gives 72 positions and moves the rest up without changing a column.
    const SettingFaderBankCells kOtherFamilyCells[] = {
        { 3, 0, 32 },
        { 4, 0, 8 },
        { 5, 0, 1 },
        { 5, 2, 1 },
        { 6, 0, 1 },
        { 6, 2, 1 },
        { kEmpty, 0, 3 },
        { 2, -1, 1 },
        { 7, 0, 8 },
        { 9, 0, 8 },
        { 10, 0, 1 },
        { 10, 2, 1 },
        { 10, 4, 1 },
        { 10, 6, 1 },
        { 10, 8, 1 },
        { 10, 10, 1 },
        { 13, 0, 1 },
        { 12, 0, 1 },
        { 14, 0, 4 },
        { 11, 0, 1 },
        { kEmpty, 0, 2 },
        { 0, -1, 1 },
    };

    // Indexed by mixer type 0 to 6.
    const SettingFaderBankLayout kLayouts[] = {
        { "CustomBank", 8, true, kConsoleCells, std::size(kConsoleCells) },
        { "CustomBankPZ6", 32, false, kOtherFamilyCells, std::size(kOtherFamilyCells) },
        { "CustomBankPZ4", 24, false, kOtherFamilyCells, std::size(kOtherFamilyCells) },
        { "CustomBankPZ2", 16, false, kOtherFamilyCells, std::size(kOtherFamilyCells) },
        { "CustomBankPZ-RACK", 32, false, kOtherFamilyCells, std::size(kOtherFamilyCells) },
        { "CustomBank", 8, true, kConsoleCells, std::size(kConsoleCells) },
        { "CustomBank", 8, true, kConsoleCells, std::size(kConsoleCells) },
    };

    constexpr int32_t kTwoLineTabPitch = 16;

    const SettingFaderBankLayout& layoutOf(int32_t mixerType)
    {
        // A mixer type outside the table uses the layout of type 0, so the reference returned is
        // valid for any input.
        return kLayouts[mixerType >= 0 && mixerType < static_cast<int32_t>(std::size(kLayouts)) ? mixerType : 0];
    }

    // Kind-4 cells exist only where the second input range does.
    bool hasSecondInputs(int32_t mixerType)
    {
        return mixerType == 1 || mixerType == 2;
    }

    const UIWidgets::PABaseProperty& panelBlock()
    {
        // One static block serves all the panels, since the records store its address.
        static const UIWidgets::PABaseProperty block { KVariant("#242424", 7), UIWidgets::BackgroundColour,
            "#242424" };
        return block;
    }

    // The value is what the bound parameter must hold for this face to show.
    UIWidgets::PAButtonStateProperty face(int32_t value, const char* colour, const char* image, const char* handled)
    {
        return UIWidgets::PAButtonStateProperty { KVariant(value), 13, colour, nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, image, handled };
    }

    // The faces of a tab button at one side of the bar ("l", "c", "r").
    struct TabFaces {
        const char* off;
        const char* offHandled;
        const char* on;
        const char* onHandled;
    };
    constexpr TabFaces kLeftTab { ":/Common/Button/bt_tab_l_off", ":/Common/Button/bt_tab_l_off_handled",
        ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled" };
    constexpr TabFaces kCentreTab { ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
        ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" };
    constexpr TabFaces kRightTab { ":/Common/Button/bt_tab_r_off", ":/Common/Button/bt_tab_r_off_handled",
        ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled" };

    // Builds a two-state button: the on face carries the tab's number and the off face -1. The
    // tabs share one parameter, so choosing one turns the others off. 0x84 is Qt::AlignCenter.
    UIWidgets::PAButtonProperty tabButton(int32_t value, const char* caption, const TabFaces& faces)
    {
        return UIWidgets::PAButtonProperty { kSelectOnPress, true, caption, 0x84, 2,
            { face(-1, "#dadada", faces.off, faces.offHandled), face(value, "#FFFFFF", faces.on, faces.onHandled) },
            0 };
    }

    // The tabs appear in the order 1, 2, 0, 3; the numbers are the values of the page parameter,
    // not positions. Each is 140 px wide at a pitch of 141, which ends at 563, the width of the
    // bar.
    const ZephraWidgetRecord* tabbedTable()
    {
        static const UIWidgets::PAButtonProperty custom1 = tabButton(1, "CUSTOM1", kLeftTab);
        static const UIWidgets::PAButtonProperty custom2 = tabButton(2, "CUSTOM2", kCentreTab);
        static const UIWidgets::PAButtonProperty mixer = tabButton(0, "MIXER\nMAIN", kCentreTab);
        static const UIWidgets::PAButtonProperty remote = tabButton(3, "REMOTE\nMAIN", kRightTab);
        const char* const tab = "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0";
        static const ZephraWidgetRecord tabs[] = {
            { ZephraWidgetFactory::TypeButton, "", 8, 0, 0, 140, 42, tab, nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                &custom1, nullptr },
            { ZephraWidgetFactory::TypeButton, "", 9, 141, 0, 140, 42, tab, nullptr, nullptr, 1, 0, 0, nullptr,
                nullptr, &custom2, nullptr },
            { ZephraWidgetFactory::TypeButton, "MixerMaster", 10, 282, 0, 140, 42, tab, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &mixer, nullptr },
            { ZephraWidgetFactory::TypeButton, "RemoteMaster", 11, 423, 0, 140, 42, tab, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &remote, nullptr },
            ZephraWidgetRecord {},
        };
        // The two strip panels have the same rectangle, and updateTab() shows one of them at a
        // time.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "BASE_TAB", kTabBaseTag, 118, 65, 563, 42, nullptr, nullptr, nullptr, 0,
                0, 0, nullptr, nullptr, &panelBlock(), tabs },
            { ZephraWidgetFactory::TypeBase, "BASE_CH_CONTENT", kGridPanelTag, 74, 126, 665, 176, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &panelBlock(), nullptr },
            { ZephraWidgetFactory::TypeBase, "BASE_FADER_CONTENT", kFaderPanelTag, 12, 300, 776, 120, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &panelBlock(), nullptr },
            { ZephraWidgetFactory::TypeBase, "BASE_FADER_CONTENT_MASTER", kMasterPanelTag, 12, 300, 776, 120, nullptr,
                nullptr, nullptr, 0, 0, 0, nullptr, nullptr, &panelBlock(), nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Has neither tabs nor a master panel. The null m_masterPanel that results is how the other
    // methods recognise this layout and treat it as a custom bank throughout.
    const ZephraWidgetRecord* plainTable()
    {
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "BASE_CH_CONTENT", kGridPanelTag, 62, 57, 665, 245, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &panelBlock(), nullptr },
            { ZephraWidgetFactory::TypeBase, "BASE_FADER_CONTENT", kFaderPanelTag, 6, 301, 775, 123, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &panelBlock(), nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    const Widget_ChNamePlateProperty& gridBlock()
    {
        static const Widget_ChNamePlateProperty block { 0, -1, Widget_ChNamePlate::Small, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 0 };
        return block;
    }

    const Widget_ChNamePlateProperty& faderBlock()
    {
        static const Widget_ChNamePlateProperty block { 0, -1, Widget_ChNamePlate::Expansion, 0, 0, 0,
            ":/Common/ChNamePlate/cnp_expansion", 0 };
        return block;
    }

    // updateMenuEnabled() addresses the entries by position, with the spacer counted: 0 is "Clear
    // All" and 2 is "Default". Moving an entry means changing the indices there.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Item, "Clear All", 1, 1, ":/Common/ContextMenu/icon_clearall",
            SLOT(menuClearBank()) },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Default", 1, 1, ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Shared by the grid and both strip areas, which differ in direction and snap step.
    void setUpArea(UIWidgets::PAScrollArea& area, UIWidgets::PABase& content, const QRect& geometry, int32_t orientation,
        int32_t step)
    {
        area.setGeometry(geometry);
        area.setOrientation(orientation);
        area.setContent(&content);
        area.setSnapUnit(step);
        area.setAnimationDuration(kAnimation);
    }
} // namespace

View_SettingFaderBank::View_SettingFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractUserSetting(viewInfo, parent)
    , m_layout(&layoutOf(readCurrentMixerType()))
    , m_faders(m_layout->faders)
    , m_main(m_layout->faders)
{
    setObjectName(QStringLiteral("View_SettingFaderBank"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_customfaderbank"));
    watch(this);
    ZephraWidgetFactory factory;
    // A failed build stops in the debugger, and construction goes on; the panels are therefore
    // tested before the plates are built on them.
    if (factory.build(this, m_layout->tabbed ? tabbedTable() : plainTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Two-line captions at a 16-px pitch: the font's own leading would push them over the tab's edges.
    for (const char* name : { "MixerMaster", "RemoteMaster" }) {
        // Finds nothing in the layout without tabs, where the loop has no effect.
        if (auto* tab = findChild<UIWidgets::PAButton*>(QLatin1String(name)))
            tab->setLineSpacing(kTwoLineTabPitch);
    }
    const QRect bar = m_layout->tabbed ? QRect(738, 126, 23, 176) : QRect(723, 65, 23, 230);
    m_scrollBar = qobject_cast<Widget_ScrollBar*>(factory.create(
        this, ZephraWidgetFactory::ConsoleScrollBar, &Widget_SettingPatchScrollAreaCore::scrollBarBlock(), bar.x(), bar.y(), bar.width(), bar.height()));
    // The view also works without the scroll bar; buildGrid() tests the pointer again before
    // linking the two.
    if (m_scrollBar != nullptr) {
        m_scrollBar->setObjectName(QStringLiteral("CH_SCROLL_BAR"));
        m_scrollBar->setTag(kScrollBarTag);
        m_scrollBar->setGeometry(bar);
    }
    // Addresses with a # token are resolved by evaluateParameterAddress() each time they are
    // bound. As this one contains the tab, every tab has its own selected strip.
    setParameterName(QString::fromLatin1(kSelectedFader), kSelectedFaderSlot, false);
    setParameterName(QStringLiteral("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0"), kTabSlot, false);
    setParameterName(QStringLiteral("/StaticSetup/UserAccount:0/CurrentUserIndex:0"), kUserSlot, false);
    setParameterName(QStringLiteral("/ConsoleSetup/FaderBank:0/MasterStrip:#MASTER_STRIP_NO/Source:0"), kMasterSlot,
        false);
    // Slot kFirstFaderSlot + i belongs to strip i. #BANKNO stays in the address, so a rebind after
    // a tab change moves these slots to the other bank.
    for (int32_t i = 0; i < m_faders; ++i) {
        setParameterName(QString::fromLatin1(kFaderSourceFormat)
                             .replace(QLatin1String("%0"), QString::fromLatin1(m_layout->bankName))
                             .replace(QLatin1String("%1"), QStringLiteral("#BANKNO"))
                             .replace(QLatin1String("%2"), QString::number(i)),
            kFirstFaderSlot + static_cast<uint32_t>(i), false);
    }
    // MAIN takes the slot after the last strip, kFirstFaderSlot + 8 in the eight-strip layouts.
    // modelValueChanged() counts on this when it tests the slot range.
    setParameterName(QStringLiteral("#CUSTOM_MASTER"), kFirstFaderSlot + static_cast<uint32_t>(m_faders), false);

    m_gridPanel = qobject_cast<UIWidgets::PABase*>(findChildByTag(kGridPanelTag, -1));
    m_faderPanel = qobject_cast<UIWidgets::PABase*>(findChildByTag(kFaderPanelTag, -1));
    m_masterPanel = qobject_cast<UIWidgets::PABase*>(findChildByTag(kMasterPanelTag, -1));
    // The conditions run from left to right and stop at the first failure, so each build method
    // can rely on its panel. A missing master panel is normal and just skips buildMaster().
    if (m_gridPanel == nullptr || m_faderPanel == nullptr || buildGrid() != UIWidgets::kResultOk
        || buildFaders() != UIWidgets::kResultOk || (m_masterPanel != nullptr && buildMaster() != UIWidgets::kResultOk))
        K_DBGBRK();
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 301, 16, 124), ":/Setting/CustomFaderBank/stt_shade_left");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(773, 301, 16, 124), ":/Setting/CustomFaderBank/stt_shade_right");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 301, 778, 2), ":/Setting/CustomFaderBank/stt_bg_under");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 291, 778, 10), ":/Setting/CustomFaderBank/stt_shade_btm");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(0, 57, 800, 10), ":/Setting/CustomFaderBank/stt_shade_top");
    m_menu.addItems(this, kMenu);
    // Done at the end, when the grid, strip and master plates exist; refreshPlates() redraws the
    // plates collected here.
    collectChNamePlates(m_namePlates, this);
}

View_SettingFaderBank::~View_SettingFaderBank()
{
    // The watched objects are this view and its child widgets, which Qt deletes after this body,
    // so the pointers are still valid. Taking the filter off keeps events sent during that
    // deletion from reaching a half-destroyed view.
    for (QObject* object : m_watched)
        object->removeEventFilter(this);
}

// Remembers the object as well as filtering it: eventFilter() reacts to objects in this list, and
// the destructor goes through it. Null is ignored, so callers needn't test optional widgets.
void View_SettingFaderBank::watch(QObject* object)
{
    if (object == nullptr)
        return;
    object->installEventFilter(this);
    m_watched.append(object);
}

// Turns the layout's runs into plates, then sizes the panel and puts it into a scroll area. A
// position counts empty cells too: position 18 is column 2 of row 2, so its plate goes to x 164, y
// 114.
int32_t View_SettingFaderBank::buildGrid()
{
    ZephraWidgetFactory factory;
    const int32_t mixerType = readCurrentMixerType();
    int32_t position = 0;
    for (size_t run = 0; run < m_layout->cellRuns; ++run) {
        const SettingFaderBankCells& cells = m_layout->cells[run];
        // Skips the run without advancing the position, so later runs close the gap. An empty run
        // does advance it and leaves a hole.
        if (cells.kind == ZephraChInfo::kInput2 && !hasSecondInputs(mixerType))
            continue;
        for (int32_t k = 0; k < cells.count; ++k, ++position) {
            if (cells.kind == kEmpty)
                continue;
            // A negative first is used as it is, without adding k.
            const ZephraChInfo channel(cells.kind, cells.first < 0 ? cells.first : cells.first + k);
            const int32_t column = position % kColumns;
            const int32_t row = position / kColumns;
            // The tag is the channel id, which lets eventOpen() find the plate for a strip's
            // source. At 78 by 53 in cells of 82 by 57, plates are 4 px apart.
            Widget_ChNamePlate* plate = makeSettingChPlate(factory, m_gridPanel, gridBlock(), "CHANNEL_BUTTON",
                static_cast<int32_t>(channel.toId()), QRect(column * kCellWidth, row * kCellHeight, 78, 53));
            if (plate == nullptr)
                return UIWidgets::kResultFailed;
            plate->setButtonMode(0);
            plate->setParameterName(QStringLiteral("#SEL_FADER_SOURCE"), 0, false);
            plate->setChInfo(channel);
            plate->setNameFormat(false);
            // The on value is the plate's channel id, so the lit plate is the one whose channel is
            // the selected strip's source, and switching a plate on writes that id.
            plate->setStateValue(1, KVariant(channel.toId()));
            connect(plate, &UIWidgets::PAButton::stateChanged, this, &View_SettingFaderBank::stateChangedButtonChannel);
            // The lit plate is the strip's source: switching it off would write -1 into a channel id.
            connect(plate, &UIWidgets::PAButton::confirmStateChange, this,
                [](UIWidgets::PAButton* button, bool& accepted) {
                    if (button != nullptr && button->isOn())
                        accepted = false;
                });
            m_gridPlates.append(plate);
        }
    }
    // Rounds up, so a last row that is not full still counts: 40 positions give 5 rows and 41
    // would give 6.
    const int32_t rows = (position + kColumns - 1) / kColumns;
    // Needs a second pass, as the bottom row is known once all cells are placed. Bits 1 and 2
    // round the top left and right corners, 4 and 8 the bottom ones; a grid corner whose cell is
    // empty gets no rounding.
    for (Widget_ChNamePlate* plate : m_gridPlates) {
        const int32_t column = plate->x() / kCellWidth;
        const int32_t row = plate->y() / kCellHeight;
        const bool left = column == 0;
        const bool right = column == kColumns - 1;
        plate->setCornerMask((row == 0 ? (left ? 1 : right ? 2 : 0) : 0) | (row == rows - 1 ? (left ? 4 : right ? 8 : 0) : 0));
    }
    // Read before the resize: this rectangle becomes the visible window, while the panel grows to
    // the height of all its rows.
    const QRect area = m_gridPanel->geometry();
    const int32_t height = rows * kCellHeight;
    m_gridPanel->resize(area.width(), height);
    m_gridArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    if (m_gridArea == nullptr)
        return UIWidgets::kResultFailed;
    // The window is no taller than the content. Five rows need 285 px and show through the 176 px
    // of the tabbed layout; a shorter grid would shrink the window.
    setUpArea(*m_gridArea, *m_gridPanel, QRect(area.topLeft(), QSize(area.width(), std::min(area.height(), height))),
        UIWidgets::PAScrollArea::kVertical, kCellHeight);
    m_gridArea->setFocusPolicy(Qt::ClickFocus);
    m_gridArea->setFlickEnabled(true);
    watch(m_gridArea);
    if (m_scrollBar != nullptr) {
        m_scrollBar->setBuddy(m_gridArea);
        watch(m_scrollBar);
    }
    return UIWidgets::kResultOk;
}

int32_t View_SettingFaderBank::buildFaders()
{
    ZephraWidgetFactory factory;
    // Runs one past the last strip on purpose: the extra plate is MAIN. In a bank of eight it sits
    // at x 22 + 92 * 8 = 758, the first place on the second page.
    for (int32_t c = 0; c <= m_faders; ++c) {
        const QRect geometry(kFaderFirstX + kFaderStep * c, 4, 88, 100);
        Widget_ChNamePlate* plate
            = makeSettingChPlate(factory, m_faderPanel, faderBlock(), "FADER_BUTTON", kFirstFaderTag + c, geometry);
        const bool main = c == m_faders;
        if (plate == nullptr
            || makeSettingPlateLabel(factory, m_faderPanel, "FADER_LABEL", kFirstLabelTag + c, geometry,
                   main ? QStringLiteral("MAIN") : QString::number(c + 1))
                == nullptr)
            return UIWidgets::kResultFailed;
        plate->setButtonMode(kSelectOnPress);
        plate->setParameterName(QString::fromLatin1(kSelectedFader), 0, false);
        plate->setNameFormat(false);
        // Pressing the plate writes its index as the selected strip, so MAIN stands for m_faders,
        // the value m_main has on custom tabs.
        plate->setStateValue(1, KVariant(static_cast<uint32_t>(c)));
        // Rounds the outer edges of each group of eight: 5 is both left corners, 10 both right
        // ones, and MAIN, standing alone, gets all four with 15.
        plate->setCornerMask(main ? 15 : c % 8 == 0 ? 5 : c % 8 == 7 ? 10 : 0);
        m_faderPlates.append(plate);
    }
    const QRect area = m_faderPanel->geometry();
    // For eight strips this gives 1512 px, exactly the 736-px offset of MAIN's page plus the
    // 776-px window, so that page can be scrolled fully into view.
    m_faderPanel->resize(m_faders * 184 + 40, area.height());
    m_faderArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    if (m_faderArea == nullptr)
        return UIWidgets::kResultFailed;
    setUpArea(*m_faderArea, *m_faderPanel, area, UIWidgets::PAScrollArea::kHorizontal, kPage);
    watch(m_faderArea);
    return UIWidgets::kResultOk;
}

// Builds the single MAIN strip for the two master tabs, centred in its panel: (776 - 88) / 2 puts
// it at x 344. Called just when the layout has a master panel.
int32_t View_SettingFaderBank::buildMaster()
{
    ZephraWidgetFactory factory;
    const QRect area = m_masterPanel->geometry();
    const QRect geometry((area.width() - 88) / 2, 4, 88, 100);
    m_masterPlate = makeSettingChPlate(factory, m_masterPanel, faderBlock(), "FADER_BUTTON", kFirstFaderTag, geometry);
    if (m_masterPlate == nullptr
        || makeSettingPlateLabel(factory, m_masterPanel, "FADER_LABEL", kFirstLabelTag, geometry, QStringLiteral("MAIN")) == nullptr)
        return UIWidgets::kResultFailed;
    m_masterPlate->setButtonMode(kSelectOnPress);
    m_masterPlate->setParameterName(QString::fromLatin1(kSelectedFader), 0, false);
    m_masterPlate->setNameFormat(false);
    // Here MAIN is strip 0, not m_faders, matching the m_main that updateTab() sets for these
    // tabs.
    m_masterPlate->setStateValue(1, KVariant(uint32_t { 0 }));
    m_masterPlate->setCornerMask(15);
    m_masterArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    if (m_masterArea == nullptr)
        return UIWidgets::kResultFailed;
    setUpArea(*m_masterArea, *m_masterPanel, area, UIWidgets::PAScrollArea::kHorizontal, kPage);
    watch(m_masterArea);
    return UIWidgets::kResultOk;
}

// Gives -1 while the slot has no model, so callers can tell "nothing selected" from strip 0.
int32_t View_SettingFaderBank::selectedFader() const
{
    return modelData(kSelectedFaderSlot) != nullptr ? parameterInt(kSelectedFaderSlot) : -1;
}

// Tabs 1 and 2 are banks 0 and 1. Other tabs give 0, which also serves the layout without tabs.
int32_t View_SettingFaderBank::customBank() const
{
    return m_tab == 1 || m_tab == 2 ? m_tab - 1 : 0;
}

// The master strip is numbered by the tab itself, unlike the custom banks: tab 2 gives
// ".../MasterStrip:2/Source:0" but bank 1.
QString View_SettingFaderBank::masterSource() const
{
    return QString::fromLatin1(kMasterSourceFormat).replace(QLatin1String("%0"), QString::number(m_tab));
}

// For bank 1 and strip 3 of an eight-strip layout the result is
// "/ConsoleSetup/FaderBank:0/CustomBank:1/ChStrip:3/Source:0".
QString View_SettingFaderBank::faderSource(int32_t bank, int32_t fader) const
{
    return QString::fromLatin1(kFaderSourceFormat)
        .replace(QLatin1String("%0"), QString::fromLatin1(m_layout->bankName))
        .replace(QLatin1String("%1"), QString::number(bank))
        .replace(QLatin1String("%2"), QString::number(fader));
}

// Replaces the tokens from the current tab and selection. One kind of token is handled per
// address, so an address must not mix them. The result depends on m_tab, m_main and the selected
// strip, and bindings must be renewed when one of these changes.
bool View_SettingFaderBank::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (parameter.contains(QLatin1String("#SEL_FADER_SOURCE"))) {
        const int32_t fader = selectedFader();
        // With no strip selected the token stays in the address, so the plates are not pointed at
        // some strip's source.
        if (fader >= 0)
            parameter.replace(QLatin1String("#SEL_FADER_SOURCE"),
                fader == m_main ? masterSource() : faderSource(customBank(), fader));
    } else if (parameter.contains(QLatin1String("#BANKNO"))) {
        parameter.replace(QLatin1String("#BANKNO"), QString::number(customBank()));
    } else if (parameter.contains(QLatin1String("#MASTER_STRIP_NO"))) {
        parameter.replace(QLatin1String("#MASTER_STRIP_NO"), QString::number(m_tab));
    } else if (parameter.contains(QLatin1String("#CUSTOM_MASTER"))) {
        parameter.replace(QLatin1String("#CUSTOM_MASTER"), masterSource());
    }
    return true;
}

// Reads a strip of the current bank without a lasting binding. A strip that can't be bound or read
// gives 0, the same as one with no channel.
uint32_t View_SettingFaderBank::readFaderSource(int32_t fader)
{
    ModelFramework::TempModelData data;
    if (bindTempModelData(data, faderSource(customBank(), fader)) != UIWidgets::kResultOk || data.get() == nullptr)
        return 0;
    int32_t error = 0;
    const KVariant value = data.get()->getValue(0, nullptr, &error);
    return error < 0 || !value.isValid() ? 0 : static_cast<uint32_t>(value.getInteger());
}

// Returns the first match in grid order, or null if the layout has no such plate.
Widget_ChNamePlate* View_SettingFaderBank::gridPlateOfKind(int32_t kind) const
{
    for (Widget_ChNamePlate* plate : m_gridPlates) {
        if (plate->chInfo().getKind() == kind)
            return plate;
    }
    return nullptr;
}

void View_SettingFaderBank::showMainPlate()
{
    // This plate is offered just while MAIN is the selected strip; other strips can't be given its
    // channel from the grid.
    if (Widget_ChNamePlate* plate = gridPlateOfKind(ZephraChInfo::kUnspecified))
        plate->setVisible(selectedFader() == m_main);
}

// Switches between the custom view, with a strip row, and the master view, with one strip. m_main
// is set first because resolving the plates' addresses and showMainPlate() both compare the
// selected strip with it.
void View_SettingFaderBank::updateTab()
{
    const bool custom = m_tab == 1 || m_tab == 2 || m_masterPanel == nullptr;
    m_main = custom ? m_faders : 0;
    // On a custom tab the plates follow the selected strip through the token. On a master tab
    // there is one strip, so they bind straight to its source.
    for (Widget_ChNamePlate* plate : m_gridPlates)
        plate->setParameterName(custom ? QStringLiteral("#SEL_FADER_SOURCE") : masterSource(), 0, true);
    for (QWidget* widget : { static_cast<QWidget*>(m_faderPanel), static_cast<QWidget*>(m_faderArea) }) {
        if (widget != nullptr)
            widget->setVisible(custom);
    }
    for (QWidget* widget : { static_cast<QWidget*>(m_masterPanel), static_cast<QWidget*>(m_masterArea) }) {
        if (widget != nullptr)
            widget->setVisible(!custom);
    }
    showMainPlate();
    // Comes after the binding, since it looks for the plate that is lit.
    scrollToCurrent();
}

// Copies the bound sources into the strip plates. It expects updateTab() to have run for the
// current tab, as m_main is the index of the MAIN plate: 8 after the eight strips of a custom
// bank.
void View_SettingFaderBank::refreshPlates()
{
    const bool custom = m_tab == 1 || m_tab == 2 || m_masterPanel == nullptr;
    const ZephraChInfo master(static_cast<uint32_t>(parameterInt(kMasterSlot)));
    if (custom) {
        for (int32_t c = 0; c < m_faders && c < m_faderPlates.size(); ++c)
            m_faderPlates[c]->setChInfo(
                ZephraChInfo(static_cast<uint32_t>(parameterInt(kFirstFaderSlot + static_cast<uint32_t>(c)))));
        if (m_main < m_faderPlates.size())
            m_faderPlates[m_main]->setChInfo(master);
    } else if (m_masterPlate != nullptr) {
        m_masterPlate->setChInfo(master);
    }
    // Redraws every collected plate, including those whose channel did not change.
    invalidateChNamePlates(m_namePlates);
}

// Brings the first lit plate into view and leaves the offset alone when it is already there.
// Plates of kind kNone are passed over, so a strip without a channel doesn't move the grid.
void View_SettingFaderBank::scrollToCurrent()
{
    if (m_gridArea == nullptr)
        return;
    for (Widget_ChNamePlate* plate : m_gridPlates) {
        if (!plate->isOn() || plate->chInfo().getKind() == ZephraChInfo::kNone)
            continue;
        const int32_t y = plate->y();
        const int32_t h = plate->height();
        const int32_t offset = m_gridArea->offsetValue();
        // With 53-px plates and offset 0, rows at y 0, 57 and 114 stay put. The row at 171 is
        // beyond 159 and asks for offset 118, which keeps part of the row above in sight.
        if (y < offset || y > offset + 3 * h)
            m_gridArea->setOffsetValue(y == 0 ? 0 : y - h);
        return;
    }
}

// Both menu commands change the whole bank, so they depend on the user's right and are set again
// whenever the user or the tab changes. The notice goes out after the flags are set.
void View_SettingFaderBank::updateMenuEnabled()
{
    const uint8_t allowed = ZephraUserLevelFacade().isPermitted(kCustomFaderBankRight, 0) ? 1 : 0;
    for (int index : { 0, 2 }) {
        if (ZephraContextMenuItem* item = m_menu.item(index))
            item->enabled = allowed;
    }
    notifyMenuConditionChanged();
}

int32_t View_SettingFaderBank::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractService::modelValueChanged(slot, modelData);
    if (slot == kSelectedFaderSlot) {
        // "#SEL_FADER_SOURCE" follows the fader.
        if (m_gridPanel != nullptr)
            m_gridPanel->rebindParameters(true);
        showMainPlate();
        for (Widget_ChNamePlate* plate : m_gridPlates)
            plate->invalidate();
        scrollToCurrent();
    } else if (slot == kTabSlot) {
        // The order matters: rebinding resolves the tokens with m_tab, updateTab() then derives
        // m_main, and refreshPlates() reads the slots of the new bank.
        m_tab = parameterInt(kTabSlot);
        rebindParameters(true);
        updateTab();
        refreshPlates();
        updateMenuEnabled();
    } else if (slot == kUserSlot) {
        updateMenuEnabled();
    } else if (slot >= kMasterSlot && slot <= kFirstFaderSlot + static_cast<uint32_t>(m_faders)) {
        // The range runs from the master source to the MAIN slot after the last strip, so a source
        // changed anywhere updates the strip row.
        refreshPlates();
    }
    return UIWidgets::kResultOk;
}

void View_SettingFaderBank::stateChangedButtonChannel(UIWidgets::PAButton* pButton)
{
    auto* plate = qobject_cast<Widget_ChNamePlate*>(pButton);
    // The plate's binding does the assignment itself. Just the roll-out plate needs more, and just
    // when it goes on, as it may fill the strips before the selected one.
    if (plate != nullptr && plate->chInfo().getKind() == ZephraChInfo::kRollOut && plate->isOn())
        rollOut();
}

// Looks left from the selected strip for an earlier roll-out marker and extends the marker over
// the strips between. With strip 5 selected and a marker on 2, strips 4 and 3 are filled. If no
// earlier marker exists, the loop ends and nothing is written.
void View_SettingFaderBank::rollOut()
{
    const int32_t selected = selectedFader();
    // Strips 0 and 1 can't have both an earlier marker and a strip in between. Master tabs, where
    // MAIN is 0, end here too.
    if (selected < 2)
        return;
    const uint32_t marker = ZephraChInfo(ZephraChInfo::kRollOut, -1).toId();
    std::vector<int32_t> collected;
    bool assigned = false;
    for (int32_t fader = selected - 1; fader >= 0; --fader) {
        const uint32_t source = readFaderSource(fader);
        if (source != marker) {
            collected.push_back(fader);
            // Anything that is not none, an invalid value included, counts as a channel.
            assigned = assigned || source != 0;
            continue;
        }
        // The marker is on the direct neighbour, so there is no gap to fill.
        if (collected.empty())
            return;
        // Some strip in the gap has a channel, so nothing is overwritten here and the confirmation
        // view gets the range instead. Collected from right to left, back() is the lowest strip
        // and front() the highest: 3 and 4 in the example above.
        if (assigned) {
            openConfirmation({ { QStringLiteral("_ConfirmMode"), 1u },
                { QStringLiteral("_FaderTop"), static_cast<uint32_t>(collected.back()) },
                { QStringLiteral("_FaderEnd"), static_cast<uint32_t>(collected.front()) } });
            return;
        }
        for (int32_t each : collected) {
            ModelFramework::TempModelData data;
            if (bindTempModelData(data, faderSource(customBank(), each)) == UIWidgets::kResultOk
                && data.get() != nullptr)
                data.get()->setValue(KVariant(marker), 0);
        }
        return;
    }
}

// The map is taken by value so that the bank number can be added to it. That number is the tab, 1
// or 2 for the custom banks, not the zero-based result of customBank().
void View_SettingFaderBank::openConfirmation(QVariantMap properties)
{
    properties.insert(QStringLiteral("_BankNo"), static_cast<uint32_t>(m_tab));
    guiSystem().openView(QStringLiteral("View_ConfirmCustomFaderBank"), properties, true);
}

void View_SettingFaderBank::menuClearBank()
{
    // The mode tells the confirmation view what is asked: 1 for the roll-out range, 2 for
    // clearing, 3 for the defaults. This method changes no strip itself.
    openConfirmation({ { QStringLiteral("_ConfirmMode"), 2u } });
}

void View_SettingFaderBank::menuDefault()
{
    openConfirmation({ { QStringLiteral("_ConfirmMode"), 3u } });
}

int32_t View_SettingFaderBank::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractUserSetting::eventOpen(rect, properties);
    const QString tabKey = QStringLiteral("_SelectTab");
    // A bookmark restores its own tab and also writes it to the parameter, so the tab buttons
    // agree with the view. Any other opening takes the tab from the parameter, or keeps m_tab if
    // that isn't bound.
    if (properties.value(QStringLiteral("_Reason")).toString() == QLatin1String("Bookmark")
        && properties.contains(tabKey)) {
        m_tab = static_cast<int32_t>(properties.value(tabKey).toUInt());
        setParameterValue(KVariant(static_cast<uint32_t>(m_tab)), kTabSlot);
    } else if (modelData(kTabSlot) != nullptr) {
        m_tab = parameterInt(kTabSlot);
    }
    setGeometry(rect);
    // Follows the choice of m_tab, because the tokens are resolved with it, and comes before
    // selectedFader(), whose address contains the tab.
    rebindParameters(true);
    const int32_t fader = selectedFader();
    if (fader >= 0) {
        // The integer division finds the page: strips 0 to 7 give offset 0, strip 8 gives 736 and
        // strip 19 gives 1472.
        if (m_faderArea != nullptr)
            m_faderArea->setOffsetValue(fader / 8 * kPage);
        // The source id doubles as the tag of a grid plate. MAIN, whose source is not read here,
        // and strips with source 0 use the substitute tag.
        const int32_t tag = fader < m_faders ? static_cast<int32_t>(readFaderSource(fader)) : 0;
        QWidget* plate = m_gridPanel != nullptr ? m_gridPanel->findChildByTag(tag != 0 ? tag : kNoPlateTag, -1) : nullptr;
        // Leaves 4 px above the plate: y 171 gives 167, while the top row would give -4 and is
        // held at 0. Without a matching plate the grid starts at the top.
        if (m_gridArea != nullptr)
            m_gridArea->setOffsetValue(plate != nullptr ? std::max(0, plate->y() - 4) : 0);
        if (m_gridPanel != nullptr)
            m_gridPanel->rebindParameters(true);
    }
    return UIWidgets::kResultOk;
}

// Keeps the order of the tab branch in modelValueChanged(): updateTab() has to set m_main before
// refreshPlates() uses it.
int32_t View_SettingFaderBank::eventRefresh()
{
    View_AbstractUserSetting::eventRefresh();
    updateTab();
    refreshPlates();
    updateMenuEnabled();
    return UIWidgets::kResultOk;
}

bool View_SettingFaderBank::hasContextMenu() const
{
    return true;
}

int32_t View_SettingFaderBank::title(QString& text) const
{
    text = QStringLiteral("CUSTOM FADER BANK");
    return UIWidgets::kResultOk;
}

int32_t View_SettingFaderBank::bookmarkProperties(QVariantMap& properties) const
{
    // Uses the key that eventOpen() reads when the reason is "Bookmark"; the two must stay the
    // same.
    properties.insert(QStringLiteral("_SelectTab"), m_tab);
    return UIWidgets::kResultOk;
}

int32_t View_SettingFaderBank::setDefaultFocus()
{
    // Fails when another view is on top, so the focus is not pulled away from it.
    if (!isTopView() || m_gridArea == nullptr)
        return UIWidgets::kResultFailed;
    m_gridArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// A press on the view, a scroll area or the scroll bar gives the focus to the grid. The event is
// not consumed: it goes on to the base, and the pressed widget still handles it.
bool View_SettingFaderBank::eventFilter(QObject* watched, QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_gridArea != nullptr
        && m_watched.contains(watched))
        m_gridArea->setFocus(Qt::OtherFocusReason);
    return View_AbstractUserSetting::eventFilter(watched, event);
}

} // namespace ZEPHRA

/*
 * Edits the channel membership of one mute group or of the mute-safe set, whichever a single model
 * value at kGroupSlot selects. The arrows only write that value; its change notification then runs
 * the refresh that decides which controls are shown or enabled. The plates and the master button
 * carry placeholders in their addresses, and evaluateParameterAddress fills these from the same
 * value, so nothing else records the shown set. Construction runs in a fixed order: the layout
 * table creates the widgets, later steps find them by tag, and the plates are collected once the
 * grid holds them.
 */
#include "ZephraGUI/Setting/view_SettingMuteGroupAssign.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/util_ChNamePlates.h"
#include "ZephraGUI/Setting/util_SettingPlates.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kColumns = 8;
    // The row pitch is a 53 high plate plus a gap of 3, and buildGrid also uses it as the snap
    // unit, so scrolling comes to rest on whole rows.
    constexpr int32_t kStep = 56;
    // The column pitch is a 78 wide plate plus a gap of 3. Eight columns end at 10 + 7 * 81 + 78 =
    // 655, which leaves the same margin of 10 inside the 665 wide grid.
    constexpr int32_t kPlateStride = 81;
    constexpr int32_t kGridMargin = 10;
    constexpr int32_t kPlateWidth = 78;
    constexpr int32_t kPlateHeight = 53;
    constexpr int32_t kScrollAnimation = 200;
    constexpr int32_t kPressDelay = 300;
    // Rights passed to ZephraUserLevelFacade: the first guards the name page, the second clearing
    // the mute-safe set, and the third is asked per channel when a mute group is cleared.
    constexpr int32_t kNameRight = 7;
    constexpr int32_t kMuteSafeRight = 12;
    constexpr int32_t kChannelRight = 8;
    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kPushMode = 2;
    const QPoint kArrowImage(15, 21);
    const QPoint kGroupButtonPlace(43, 70);
    const char* const kCurrentUser = "/StaticSetup/UserAccount/CurrentUserIndex";
    const char* const kCurrentGroup = "/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0";
    // addPlate fills in %1 once per plate, while the two # placeholders stay in the stored address
    // until evaluateParameterAddress replaces them for the shown set.
    const char* const kPlatePath = "/#PRIFIX/%1/#MUTEON_ADDRESS";

    // Sixteen inputs fill the first two rows of eight; the remaining eight cells form the third
    // row, so kCellCount must stay a multiple of kColumns for kRows to cover every cell.
    constexpr int32_t kInputCells = 16;
    constexpr int32_t kCellCount = 24;
    // After the input channels: the stereo input and both effect-return pairs, then empty cells.
    const struct {
        int32_t kind;
        int32_t number;
    } kLastRowCells[] = { { ZephraChInfo::kStereoInput, 0 }, { ZephraChInfo::kFxReturn, 0 },
        { ZephraChInfo::kFxReturn, 2 } };
    constexpr int32_t kLastRowCellCount = static_cast<int32_t>(sizeof(kLastRowCells) / sizeof(kLastRowCells[0]));

    // Cell k of the grid, row by row; the invalid identity for an empty cell.
    ZephraChInfo channelOfCell(int32_t cell)
    {
        if (cell < kInputCells)
            return ZephraChInfo(ZephraChInfo::kInput, cell);
        // Cell 16 gives index 0, the stereo input; cell 18 gives index 2, the effect return
        // numbered 2; cells 19 to 23 lie past the table and give the invalid identity.
        const int32_t index = cell - kInputCells;
        return index < kLastRowCellCount ? ZephraChInfo(kLastRowCells[index].kind, kLastRowCells[index].number)
                                         : ZephraChInfo();
    }
    constexpr int32_t kRows = kCellCount / kColumns;

    // The two empty records place "Clear All" at index 2, the value of kClearAllItem. Moving the
    // record without changing that constant would make the refresh enable a different entry.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Clear All", 1, 1, ":/Common/ContextMenu/icon_clearall",
            SLOT(menuClearAll()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // The records point to the property blocks, so the blocks are static like the table and stay
    // valid after this function returns. The default-constructed record closes the table.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty grid { KVariant("#242424", 7), UIWidgets::BackgroundColour, "#242424" };
        static const UIWidgets::PAButtonProperty arrow { kPushMode, false, "", kCentred, 1,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr } },
            0 };
        static const UIWidgets::PAButtonProperty pencil { kPushMode, false, "", kCentred, 1,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                ":/ChView/ChView_pencil_off", ":/ChView/ChView_pencil_off_handled" } },
            0 };
        // The master has two faces, a grey one for value 0 and a red one for value 1. Its address
        // in the table below contains #SEL_GRP, so it works on the mute group that is currently
        // shown.
        static const UIWidgets::PAButtonProperty master { 0, true, "Mute Group Control", kCentred, 2,
            { { KVariant(int32_t { 0 }), 13, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                  ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
                { KVariant(int32_t { 1 }), 13, "white", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                    ":/Common/Button/bt_red", ":/Common/Button/bt_red_handled" } },
            0 };
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical,
            KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr,
            UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        static const UIWidgets::PALabelProperty message { false, 14, "#bebebe", kCentred, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundNone, nullptr };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "MUTE_GROUP_GRID", View_SettingMuteGroupAssign::kGridTag, 62, 174, 665,
                237, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &grid, nullptr },
            { ZephraWidgetFactory::TypeButton, "ChDec", View_SettingMuteGroupAssign::kDecrementTag, 13, 118, 60, 60,
                nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &arrow, nullptr },
            { ZephraWidgetFactory::TypeButton, "ChInc", View_SettingMuteGroupAssign::kIncrementTag, 101, 118, 60, 60,
                nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &arrow, nullptr },
            { ZephraWidgetFactory::TypeButton, "MuteGroupPencil", View_SettingMuteGroupAssign::kPencilTag, 107, 49, 38,
                42, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &pencil, nullptr },
            { ZephraWidgetFactory::TypeButton, "MuteGroupMasterButton", View_SettingMuteGroupAssign::kMasterTag, 300,
                109, 210, 42, "/Setup/MuteMaster:#SEL_GRP/On:0", nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &master,
                nullptr },
            { ZephraWidgetFactory::ConsoleScrollBar, "MUTE_GROUP_SCROLL_BAR",
                View_SettingMuteGroupAssign::kScrollBarTag, 723, 186, 23, 213, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &bar, nullptr },
            { ZephraWidgetFactory::TypeLabel, "MUTE_GROUP_MESSAGE", View_SettingMuteGroupAssign::kMessageTag, 0, 242,
                800, 69, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, &message, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // True for 0 to 5 only. The mute-safe set has neither a name page nor a master switch, so
    // eventRefresh uses this test for the pencil and the master.
    bool isGroup(int32_t set)
    {
        return set >= 0 && set < View_SettingMuteGroupAssign::kMuteSafeSet;
    }

    // Also accepts 6, the mute-safe set, since the plates and the scroll bar serve both kinds of
    // set.
    bool isValidSet(int32_t set)
    {
        return set >= 0 && set <= View_SettingMuteGroupAssign::kMuteSafeSet;
    }

    // A failed read or a value that is not an integer counts as 0, so the arrow handler gets a
    // usable number for each limit.
    int32_t integerOf(const KVariant& value, int32_t error)
    {
        bool ok = false;
        const int32_t number = value.getInteger(&ok);
        return error == 0 && ok ? number : 0;
    }
} // namespace

// The order matters. The table is built before connectButtons and buildGrid look for widgets by
// tag, and the group slot is named before connectButtons reads currentSet for the group button.
// The plates are collected after buildGrid, because they do not exist earlier and the refresh and
// "Clear All" work from that list.
View_SettingMuteGroupAssign::View_SettingMuteGroupAssign(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_SettingMuteGroupAssign"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_mute_assign"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    setParameterName(QString::fromLatin1(kCurrentUser), kUserSlot, false);
    setParameterName(QString::fromLatin1(kCurrentGroup), kGroupSlot, false);
    connectButtons();
    if (buildGrid() != UIWidgets::kResultOk)
        K_DBGBRK();
    collectChNamePlates(m_plates, this);
    m_menu.addItems(this, kMenu);
}

// Creates the group button by hand, since it is not part of the layout table, and looks up the
// rest by tag. A widget that is not found leaves a null pointer, which the users of these members
// test before use.
void View_SettingMuteGroupAssign::connectButtons()
{
    m_groupButton = new Widget_MuteGroupButton(this, currentSet(), Widget_MuteGroupButton::kMain, 0, 0,
        QStringLiteral(":/Common/ChNamePlate/cnp_normal"), KVariant(int32_t { 1 }));
    m_groupButton->move(kGroupButtonPlace);
    m_groupButton->setFocusPolicy(Qt::NoFocus);
    m_groupButton->setOpaquePaintEvent(false);
    m_groupButton->setClickable(true);
    // Put at the bottom of the stacking order so that the widgets from the layout table, such as
    // the pencil, stay in front where they overlap it.
    m_groupButton->lower();
    // The group button has no action of its own here: muteGroupMouseEvent passes its mouse events
    // to the pencil, so pressing either one leads to the name page.
    connect(m_groupButton, &UIWidgets::PAWidget::delegateMouseEvent, this,
        &View_SettingMuteGroupAssign::muteGroupMouseEvent);

    m_pencil = qobject_cast<UIWidgets::PAButton*>(findChildByTag(kPencilTag, -1));
    if (m_pencil != nullptr)
        connect(m_pencil, &UIWidgets::PAButton::released, this, &View_SettingMuteGroupAssign::releasedPencilButton);
    // Both arrows share one release slot and one paint slot, which tell them apart by tag.
    for (int32_t tag : { kDecrementTag, kIncrementTag }) {
        auto* arrow = qobject_cast<UIWidgets::PAButton*>(findChildByTag(tag, -1));
        if (arrow == nullptr)
            continue;
        connect(arrow, &UIWidgets::PAButton::released, this, &View_SettingMuteGroupAssign::releasedChIncDecButton);
        // The arrows have no background or image in the layout table, so their picture comes from
        // this paint delegate.
        connect(arrow, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &View_SettingMuteGroupAssign::paintChInDecButtonEvent);
    }
    m_master = qobject_cast<UIWidgets::PAButton*>(findChildByTag(kMasterTag, -1));
    m_message = qobject_cast<UIWidgets::PALabel*>(findChildByTag(kMessageTag, -1));
}

// Fills the grid with plates and then moves it into a scroll area that takes over its place on the
// screen. Only a missing grid is a failure; without a scroll bar the area still works.
int32_t View_SettingMuteGroupAssign::buildGrid()
{
    m_grid = qobject_cast<UIWidgets::PABase*>(findChildByTag(kGridTag, -1));
    if (m_grid == nullptr)
        return UIWidgets::kResultFailed;
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const ZephraChInfo channel = channelOfCell(cell);
        if (channel.isValid())
            addPlate(cell, channel);
    }
    // The frame must be read before the grid is moved to the origin, because it holds the screen
    // position that the scroll area needs.
    QRect frame = m_grid->geometry();
    // Three rows need 3 * 56 + 16 = 184. The last plate ends at 10 + 2 * 56 + 53 = 175, so the
    // rest is the lower margin.
    const int32_t height = kRows * kStep + 16;
    m_grid->setGeometry(0, 0, frame.width(), height);
    // The visible frame never exceeds the content: the table gives a height of 237, which is cut
    // to 184 for three rows. With more rows the frame would keep 237 and the grid would scroll
    // behind it.
    frame.setHeight(std::min(frame.height(), height));
    m_scrollArea = new UIWidgets::PAScrollArea(this);
    m_scrollArea->setGeometry(frame);
    m_scrollArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_scrollArea->setContent(m_grid);
    m_scrollArea->setSnapUnit(kStep);
    m_scrollArea->setAnimationDuration(kScrollAnimation);
    m_scrollArea->setOpaquePaintEvent(true);
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    // Presses on the scroll area have to reach eventFilter, which gives it the keyboard focus; the
    // plates themselves refuse focus.
    m_scrollArea->installEventFilter(this);
    m_scrollBar = qobject_cast<Widget_ScrollBar*>(findChildByTag(kScrollBarTag, -1));
    if (m_scrollBar != nullptr) {
        m_scrollBar->setBuddy(m_scrollArea);
        m_scrollBar->installEventFilter(this);
    }
    return UIWidgets::kResultOk;
}

// Creates the plate as a child of the grid and places it by cell number. Cell 17 is row 2, column
// 1, so it sits at x = 81 + 10 = 91 and y = 112 + 10 = 122.
void View_SettingMuteGroupAssign::addPlate(int32_t cell, const ZephraChInfo& channel)
{
    auto* plate = new Widget_ChNamePlate(m_grid, channel, Widget_ChNamePlate::Small, 0, 1, 0,
        QStringLiteral(":/Common/ChNamePlate/cnp_small"), kPressDelay);
    plate->setObjectName(QStringLiteral("CHANNEL_BUTTON"));
    // The tag is the packed channel id and not the cell number, so it stays with the channel if
    // the grid is rearranged.
    plate->setTag(static_cast<int32_t>(channel.toId()));
    plate->setClickable(true);
    plate->setFocusPolicy(Qt::NoFocus);
    plate->setCornerMask(settingGridCorner(cell / kColumns, cell % kColumns, kRows, kColumns));
    plate->setGeometry((cell % kColumns) * kPlateStride + kGridMargin, (cell / kColumns) * kStep + kGridMargin,
        kPlateWidth, kPlateHeight);
    plate->setNameFormat(true);
    // State 0 stands for the value 0 and state 1 for 1. menuClearAll relies on this when it puts
    // each plate into state 0 to take its channel out of the set.
    plate->setStateValue(0, KVariant(int32_t { 0 }));
    plate->setStateValue(1, KVariant(int32_t { 1 }));
    plate->setParameterName(QString::fromLatin1(kPlatePath)
                                .arg(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot))),
        0, false);
}

// Read from the bound value on each call and not cached, so address substitution, refresh and the
// arrows agree on the set.
int32_t View_SettingMuteGroupAssign::currentSet() const
{
    return parameterInt(kGroupSlot);
}

int32_t View_SettingMuteGroupAssign::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    return result;
}

// Applies the rules for the shown set. For 0 to 5 the pencil is enabled and the master visible;
// for 6 both are switched off while the plates stay. Outside 0 to 6 the plates and the scroll bar
// give way to the message label, whose text is empty.
int32_t View_SettingMuteGroupAssign::eventRefresh()
{
    const int32_t result = View_AbstractSetting::eventRefresh();
    invalidateChNamePlates(m_plates);
    const int32_t set = currentSet();
    if (m_groupButton != nullptr)
        m_groupButton->setMuteGroup(set);
    if (m_pencil != nullptr)
        m_pencil->setEnabled(isGroup(set));
    if (m_master != nullptr)
        m_master->setVisible(isGroup(set));
    if (m_scrollArea != nullptr)
        m_scrollArea->setVisible(isValidSet(set));
    if (m_scrollBar != nullptr)
        m_scrollBar->setVisible(isValidSet(set));
    if (m_message != nullptr) {
        m_message->setText(QString());
        m_message->setVisible(!isValidSet(set));
    }
    // The entry is enabled for every user and every set. The rights are checked in menuClearAll,
    // because they depend on the shown set and its channels.
    if (ZephraContextMenuItem* clear = m_menu.item(kClearAllItem))
        clear->enabled = 1;
    notifyMenuConditionChanged();
    return result;
}

// A change of user only touches the menu, whereas a change of set needs the full refresh, since
// the visibility of most controls depends on it.
int32_t View_SettingMuteGroupAssign::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractSetting::modelValueChanged(slot, modelData);
    if (slot == kUserSlot) {
        if (ZephraContextMenuItem* clear = m_menu.item(kClearAllItem))
            clear->enabled = 1;
        notifyMenuConditionChanged();
    } else if (slot == kGroupSlot) {
        refresh();
    }
    return UIWidgets::kResultOk;
}

// Works on the address after the base class has seen it and returns the base class's answer
// unchanged. An address holds either the master's placeholder or the plates' pair, so one branch
// is enough.
bool View_SettingMuteGroupAssign::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answer = View_AbstractSetting::evaluateParameterAddress(widget, parameter);
    const int32_t set = currentSet();
    if (parameter.contains(QLatin1String("#SEL_GRP"))) {
        parameter.replace(QLatin1String("#SEL_GRP"), QString::number(set));
    } else if (parameter.contains(QLatin1String("#PRIFIX"))) {
        // The two kinds of set keep the channel name in the middle but differ on both sides of it.
        // Set 2 gives "/Mixing/<channel>/MuteGroup:2/Assign:0", and set 6 gives
        // "/Setup/MuteSafe:0/<channel>/On:0".
        if (set == kMuteSafeSet) {
            parameter.replace(QLatin1String("#PRIFIX"), QLatin1String("Setup/MuteSafe:0"));
            parameter.replace(QLatin1String("#MUTEON_ADDRESS"), QLatin1String("On:0"));
        } else {
            parameter.replace(QLatin1String("#PRIFIX"), QLatin1String("Mixing"));
            parameter.replace(QLatin1String("#MUTEON_ADDRESS"), QStringLiteral("MuteGroup:%1/Assign:0").arg(set));
        }
    }
    return answer;
}

bool View_SettingMuteGroupAssign::hasContextMenu() const
{
    return true;
}

int32_t View_SettingMuteGroupAssign::title(QString& text) const
{
    text = QStringLiteral("MUTE GROUP");
    return UIWidgets::kResultOk;
}

// Takes the focus only while this view is on top, so that a view opened over it, such as the name
// keyboard, does not lose it.
int32_t View_SettingMuteGroupAssign::setDefaultFocus()
{
    if (!isTopView() || m_scrollArea == nullptr)
        return UIWidgets::kResultFailed;
    m_scrollArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// Returns the focus to the scroll area on a press on the screen, the area or the scroll bar. The
// press is not consumed here; the base class still decides what happens to it.
bool View_SettingMuteGroupAssign::eventFilter(QObject* watched, QEvent* event)
{
    const bool watchedHere = watched == this || watched == m_scrollArea || watched == m_scrollBar;
    if (watchedHere && event->type() == QEvent::MouseButtonPress && m_scrollArea != nullptr)
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    return View_AbstractSetting::eventFilter(watched, event);
}

void View_SettingMuteGroupAssign::releasedPencilButton(UIWidgets::PAButton*)
{
    if (!ZephraUserLevelFacade().isPermitted(kNameRight, 0)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    guiSystem().openView(QStringLiteral("View_KeyboardMuteGroupName"), QVariantMap(), true);
}

void View_SettingMuteGroupAssign::paintChInDecButtonEvent(
    UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    const bool decrement = widget.tag() == kDecrementTag;
    // For a widget that is not one of the two arrows the event is reported as not consumed and
    // nothing is painted.
    if (button == nullptr || (!decrement && widget.tag() != kIncrementTag)) {
        returnConsumed = false;
        return;
    }
    QString image
        = decrement ? QStringLiteral(":/ChView/ChView_rew_bt_off") : QStringLiteral(":/ChView/ChView_fwd_bt_off");
    // Like every other button: the handled look while pressed.
    if (button->isHandled())
        image += QStringLiteral("_handled");
    QPainter painter(button);
    UIWidgets::paintImage(painter, kArrowImage, image);
}

// Steps the set by one and wraps at the limits that the model reports. With limits 0 and 6,
// stepping up from 6 gives 7 and wraps to 0, and stepping down from 0 gives -1 and wraps to 6.
void View_SettingMuteGroupAssign::releasedChIncDecButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    int32_t step = 0;
    if (pButton->tag() == kDecrementTag)
        step = -1;
    else if (pButton->tag() == kIncrementTag)
        step = 1;
    else
        return;
    int32_t minimum = 0;
    int32_t maximum = 0;
    if (ModelFramework::IModelData* group = modelData(kGroupSlot)) {
        int32_t error = 0;
        minimum = integerOf(group->getMinimum(&error), error);
        // Reset so that a failed read of the minimum does not also discard the maximum.
        error = 0;
        maximum = integerOf(group->getMaximum(&error), error);
    }
    int32_t next = currentSet() + step;
    if (next < minimum)
        next = maximum;
    else if (next > maximum)
        next = minimum;
    // Only the value is written; the screen follows through modelValueChanged.
    setParameterValue(KVariant(next), kGroupSlot);
}

// The mute-safe set needs one right for the whole set, while a mute group needs the right to the
// channel of each plate. This method only answers; menuClearAll shows the warning.
bool View_SettingMuteGroupAssign::mayClearEveryPlate() const
{
    const ZephraUserLevelFacade userLevel;
    if (currentSet() == kMuteSafeSet)
        return userLevel.isPermitted(kMuteSafeRight, 0);
    return std::all_of(m_plates.begin(), m_plates.end(),
        [&](const Widget_ChNamePlate* plate) { return userLevel.isChPermitted(plate->chInfo(), kChannelRight); });
}

void View_SettingMuteGroupAssign::menuClearAll()
{
    // Checked before any write: either every switch is cleared or none.
    if (!mayClearEveryPlate()) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    // The plates are bound to the shown set, so this clears that set alone and leaves the others
    // as they are.
    for (Widget_ChNamePlate* plate : m_plates)
        plate->setState(0, true);
    showWarning("WMID_MENU_GENERIC_CLEAR");
}

// Builds a fresh event from the received one and delivers it to the pencil. sendEvent handles it
// before returning and does not take ownership, so the event may live on the stack.
void View_SettingMuteGroupAssign::muteGroupMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    if (m_pencil == nullptr)
        return;
    QMouseEvent forwarded(event.type(), event.localPos(), event.windowPos(), event.screenPos(), event.button(),
        event.buttons(), event.modifiers());
    QCoreApplication::sendEvent(m_pencil, &forwarded);
}

} // namespace ZEPHRA

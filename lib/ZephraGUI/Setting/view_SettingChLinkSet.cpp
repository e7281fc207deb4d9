/*
 * Lays out a grid of channel buttons with four command buttons below it and turns their clicks
 * into changes of link group. Selection and group number are read from the channel buttons
 * whenever they are needed, so the view holds no copy that could go stale. onButtonSelectedChanged
 * spreads a selection over a group or takes a deselected member out of it, while the command slots
 * act on whatever is selected at that moment. Steps that can shrink a group are followed by
 * dissolveSingleMemberGroups, and updateButtons then matches the commands to the new selection.
 */
#include "ZephraGUI/Setting/view_SettingChLinkSet.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"
#include "ZephraGUI/Setting/widget_ChLinkSetButton.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kColumns = 8;
    // Where a button sits in its row: first column, in between, or last. The value goes to
    // Widget_ChLinkSetButton as its face position.
    constexpr int32_t kLeftFace = 0;
    constexpr int32_t kInnerFace = 1;
    constexpr int32_t kRightFace = 2;

    // Top left corner of a grid cell in view coordinates. Column 7 of row 2 gives x = 77 + 574 =
    // 651 and y = 149 + 140 = 289.
    QPoint cellPosition(int32_t column, int32_t row)
    {
        return QPoint(77 + 82 * column, 149 + 70 * row);
    }

    // The records keep addresses of the property objects, so those are static as well and are
    // declared before the table. All of them are built on the first call and stay valid for the
    // rest of the program.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PALabelProperty inputBackground { false, 0, nullptr, 0, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundImage, ":/Setting/ChLink/chlinkset_inputch_bg" };
        static const UIWidgets::PALabelProperty textBackground { false, 0, nullptr, 0, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundImage, ":/Setting/ChLink/chlinkset_text_bg" };
        static const UIWidgets::PAButtonProperty command { 2, false, nullptr, 0x84, 1,
            { { KVariant(int32_t { 0 }), 12, "#dadada", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" } },
            0 };
        // The table is handed over without a count, and the empty record marks its end. New
        // records belong before it.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "InputChBackground", 0, 35, 106, 730, 246, nullptr, nullptr, nullptr, 0,
                0, 0, nullptr, nullptr, &inputBackground, nullptr },
            { ZephraWidgetFactory::TypeLabel, "TextBackground", 0, 159, 51, 482, 43, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &textBackground, nullptr },
            { ZephraWidgetFactory::TypeButton, "Select All", 0, 65, 366, 145, 42, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &command, nullptr },
            { ZephraWidgetFactory::TypeButton, "Link", 0, 295, 366, 104, 42, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &command, nullptr },
            { ZephraWidgetFactory::TypeButton, "Unlink", 0, 405, 366, 104, 42, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &command, nullptr },
            { ZephraWidgetFactory::TypeButton, "Unselect All", 0, 595, 366, 145, 42, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &command, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

// A failed build step is reported through K_DBGBRK and construction goes on, so later code must
// cope with missing command buttons, as enableButton does.
View_SettingChLinkSet::View_SettingChLinkSet(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingChLinkSet"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_chlinkset"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // These names must match the record names in layoutTable exactly, because the buttons are
    // looked up by name. The same strings are used again in updateButtons.
    const struct {
        const char* name;
        void (View_SettingChLinkSet::*handler)(UIWidgets::PAButton*);
    } commands[] = {
        { "Link", &View_SettingChLinkSet::onLinkClicked },
        { "Unlink", &View_SettingChLinkSet::onUnlinkClicked },
        { "Unselect All", &View_SettingChLinkSet::onUnselectAllClicked },
        { "Select All", &View_SettingChLinkSet::onSelectAllClicked },
    };
    for (const auto& command : commands) {
        auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(command.name), Qt::FindDirectChildrenOnly);
        if (button == nullptr) {
            K_DBGBRK();
            continue;
        }
        // The records' caption is the button's name.
        button->setText(QString::fromLatin1(command.name));
        connect(button, &UIWidgets::PAButton::released, this, command.handler);
    }
    if (buildChannelButtons() != UIWidgets::kResultOk)
        K_DBGBRK();
}

// Adds inputs first, then stereo pairs, then return pairs. That order is also the order of
// m_buttons, which linkTarget relies on when it picks the first grouped selection. The first
// failure ends the build, and buttons added up to then stay.
int32_t View_SettingChLinkSet::buildChannelButtons()
{
    const int32_t inputs = ZephraChInfo::getInputChCount();
    const int32_t stereoPairs = ZephraChInfo::getStInChCount(false) / 2;
    const int32_t returnPairs = ZephraChInfo::getFxRtnChCount(false) / 2;
    for (int32_t i = 0; i < inputs; ++i) {
        const int32_t column = i % kColumns;
        // Input 0 gets the left face, input 7 the right one and inputs 1 to 6 the inner one; input
        // 8 starts the next row.
        const int32_t face = column == 0 ? kLeftFace : (column == kColumns - 1 ? kRightFace : kInnerFace);
        const int32_t result
            = addChannelButton(face, cellPosition(column, i / kColumns), ZephraChInfo(ZephraChInfo::kInput, i));
        if (result != UIWidgets::kResultOk)
            return result;
    }
    // The column counts from the first pair while the row counts on from the inputs, which agrees
    // when the inputs fill whole rows. With 16 inputs, pair 0 lands in column 0 of row 2. The
    // channel index is 2 * j, the first channel of the pair, so pair 1 stands for index 2.
    for (int32_t j = 0; j < stereoPairs; ++j) {
        const int32_t column = j % kColumns;
        const int32_t result = addChannelButton(column == 0 ? kLeftFace : kInnerFace,
            cellPosition(column, (inputs + j) / kColumns), ZephraChInfo(ZephraChInfo::kStereoInput, 2 * j));
        if (result != UIWidgets::kResultOk)
            return result;
    }
    // Return pairs continue the row of the stereo pairs, hence the offset k. With 2 stereo and 4
    // return pairs, k runs from 2 to 5 and the button at column 5 gets the right face. The
    // comparison presumes that all pairs together fit into one row of eight.
    for (int32_t j = 0; j < returnPairs; ++j) {
        const int32_t k = stereoPairs + j;
        const int32_t column = k % kColumns;
        const int32_t result = addChannelButton(column == stereoPairs + returnPairs - 1 ? kRightFace : kInnerFace,
            cellPosition(column, (inputs + k) / kColumns), ZephraChInfo(ZephraChInfo::kFxReturn, 2 * j));
        if (result != UIWidgets::kResultOk)
            return result;
    }
    return UIWidgets::kResultOk;
}

int32_t View_SettingChLinkSet::addChannelButton(
    int32_t facePosition, const QPoint& position, const ZephraChInfo& channel)
{
    auto* button = new (std::nothrow) Widget_ChLinkSetButton(facePosition, this, channel);
    if (button == nullptr)
        return UIWidgets::kResultFailed;
    button->setOpaquePaintEvent(false);
    button->move(position);
    m_buttons.push_back(button);
    // Two signals with separate jobs: released only brings the command buttons up to date, while
    // selectedChanged carries the group rules.
    connect(button, &UIWidgets::PAButton::released, this, &View_SettingChLinkSet::onChLinkSetButtonClicked);
    connect(button, &Widget_ChLinkSetButton::selectedChanged, this, &View_SettingChLinkSet::onButtonSelectedChanged);
    return UIWidgets::kResultOk;
}

// The base class refreshes first and its result is not passed on. Groups are read from the
// buttons, so only the selection needs resetting here.
int32_t View_SettingChLinkSet::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    setAllSelected(false);
    return UIWidgets::kResultOk;
}

int32_t View_SettingChLinkSet::title(QString& text) const
{
    text = QStringLiteral("CH LINK SET");
    return UIWidgets::kResultOk;
}

int32_t View_SettingChLinkSet::selectedCount() const
{
    return static_cast<int32_t>(std::count_if(
        m_buttons.begin(), m_buttons.end(), [](const Widget_ChLinkSetButton* button) { return button->isSelected(); }));
}

void View_SettingChLinkSet::onChLinkSetButtonClicked(UIWidgets::PAButton*)
{
    updateButtons();
}

// Deselecting a grouped button also unlinks it. In a group of A, B and C, deselecting B leaves A
// and C linked; deselecting A after that leaves C alone, so C loses its group and its selection
// too. Ungrouped buttons need none of this and return early.
void View_SettingChLinkSet::onButtonSelectedChanged(Widget_ChLinkSetButton* button, bool selected)
{
    // A null button counts as ungrouped, so the return below also protects the uses of the pointer
    // further down.
    const int32_t group = button != nullptr ? button->linkGroup() : ChLinkGroup::kNoGroup;
    if (group == ChLinkGroup::kNoGroup)
        return;
    if (selected) {
        // Selecting one member selects its whole group.
        for (Widget_ChLinkSetButton* other : m_buttons) {
            // Members already selected are skipped, which keeps the spreading finite should
            // setSelected lead back into this slot.
            if (other != button && !other->isSelected() && other->linkGroup() == group)
                other->setSelected(true);
        }
    } else {
        button->setLinkGroup(ChLinkGroup::kNoGroup);
        dissolveSingleMemberGroups();
    }
    updateButtons();
}

// Scans in m_buttons order, so with members of several groups selected the group of the earliest
// button wins. Without a grouped selection, groups 1 and 3 in use give 2. When each number up to
// kLastGroup is taken, the result is kNoGroup.
int32_t View_SettingChLinkSet::linkTarget() const
{
    for (const Widget_ChLinkSetButton* button : m_buttons) {
        if (button->isSelected() && button->linkGroup() != ChLinkGroup::kNoGroup)
            return button->linkGroup();
    }
    for (int32_t group = 1; group <= ChLinkGroup::kLastGroup; ++group) {
        const bool used = std::any_of(m_buttons.begin(), m_buttons.end(),
            [group](const Widget_ChLinkSetButton* button) { return button->linkGroup() == group; });
        if (!used)
            return group;
    }
    return ChLinkGroup::kNoGroup;
}

void View_SettingChLinkSet::onLinkClicked(UIWidgets::PAButton*)
{
    // One channel cannot form a group. The selection is left as it is in this case.
    if (selectedCount() < 2)
        return;
    const int32_t target = linkTarget();
    // With no group number free nothing is linked, but the selection is still cleared below.
    if (target != ChLinkGroup::kNoGroup) {
        for (Widget_ChLinkSetButton* button : m_buttons) {
            if (button->isSelected())
                button->setLinkGroup(target);
        }
        // Members pulled over from another group may leave a single one behind there, so this has
        // to run after all the moves.
        dissolveSingleMemberGroups();
    }
    setAllSelected(false);
}

// Unlinking A and B from a group of A, B and C leaves C alone, which is why the leftovers are
// dissolved after the loop and not during it.
void View_SettingChLinkSet::onUnlinkClicked(UIWidgets::PAButton*)
{
    for (Widget_ChLinkSetButton* button : m_buttons) {
        if (button->isSelected())
            button->setLinkGroup(ChLinkGroup::kNoGroup);
    }
    dissolveSingleMemberGroups();
    setAllSelected(false);
}

void View_SettingChLinkSet::onSelectAllClicked(UIWidgets::PAButton*)
{
    // Works as a toggle: with everything already selected the comparison is false and the
    // selection is cleared.
    setAllSelected(selectedCount() < static_cast<int32_t>(m_buttons.size()));
}

void View_SettingChLinkSet::onUnselectAllClicked(UIWidgets::PAButton*)
{
    setAllSelected(false);
}

// Counts the members of each group number and frees the one member of a group that has shrunk to
// it. Empty groups and groups of two or more stay untouched. Call it after a batch of group
// changes, since a half-moved group could look like a single member.
void View_SettingChLinkSet::dissolveSingleMemberGroups()
{
    for (int32_t group = 1; group <= ChLinkGroup::kLastGroup; ++group) {
        Widget_ChLinkSetButton* member = nullptr;
        int32_t members = 0;
        for (Widget_ChLinkSetButton* button : m_buttons) {
            if (button->linkGroup() == group) {
                member = button;
                ++members;
            }
        }
        if (members == 1) {
            // The group is cleared before the selection, so a selectedChanged raised by the
            // deselection finds no group and returns at once.
            member->setLinkGroup(ChLinkGroup::kNoGroup);
            member->setSelected(false);
        }
    }
}

void View_SettingChLinkSet::setAllSelected(bool selected)
{
    for (Widget_ChLinkSetButton* button : m_buttons)
        button->setSelected(selected);
    updateButtons();
}

// A name that finds no direct child is ignored, so a button the factory did not create does no
// harm here.
void View_SettingChLinkSet::enableButton(const char* name, bool enabled)
{
    if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        button->setEnabled(enabled);
}

// Link needs two selected channels, Unlink at least one selected channel that has a group. Select
// All stays enabled even with everything selected, because it then clears the selection.
void View_SettingChLinkSet::updateButtons()
{
    const int32_t selected = selectedCount();
    const bool groupedSelection = std::any_of(m_buttons.begin(), m_buttons.end(),
        [](const Widget_ChLinkSetButton* b) { return b->isSelected() && b->linkGroup() != ChLinkGroup::kNoGroup; });
    enableButton("Link", selected >= 2);
    enableButton("Unlink", groupedSelection);
    enableButton("Unselect All", selected > 0);
    enableButton("Select All", true);
}

} // namespace ZEPHRA

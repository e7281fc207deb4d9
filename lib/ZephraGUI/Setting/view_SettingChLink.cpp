/*
 * Builds the CH LINK screen from a short fixed layout plus indicators, parameter buttons and send
 * buttons made in loops, and keeps them all on the link group of the selected channel. A new
 * selection goes to the indicators first, the selected one supplies the group, and m_group then
 * drives the buttons, the menu items and the painted group box. The address of the group parameter
 * contains the selected channel, so it has to be bound again whenever the selection moves. Opening
 * the view sets the select-key mode to 1 and closing it sets 0.
 */
#include "ZephraGUI/Setting/view_SettingChLink.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"
#include "ZephraGUI/Setting/widget_ChLinkIndicator.h"
#include "ZephraGUI/Setting/widget_ChLinkParamButton.h"
#include "ZephraGUI/Setting/widget_ChLinkSendButton.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kEditorApplication = 3;
    // Slot numbers given to setParameterName and handed back by modelValueChanged.
    constexpr uint32_t kSelectedSlot = 0;
    constexpr uint32_t kGroupSlot = 1;
    constexpr int32_t kIndicatorY = 27;
    constexpr int32_t kLetterFont = 15;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kSendColumns = 6;
    const QRect kGroupBox(668, 332, 76, 75);
    // Measured from the corner of the group box, since the painter works on that widget, while
    // kGroupBox itself is in view coordinates.
    const QPoint kGroupIcon(12, 18);
    // Placeholder in a parameter address; evaluateParameterAddress puts the address name of the
    // selected channel in its place.
    const QString kSelectedChannelToken = QStringLiteral("#SEL_CH");
    const char* const kSelKeyMode = "/Volatile/HUI:0/SelKey:0/Mode:0";

    // Faces: 0 top-left, 1 top-right, 2 inner, 3 bottom-left, 4 bottom-right.
    constexpr int32_t kTopLeft = 0;
    constexpr int32_t kTopRight = 1;
    constexpr int32_t kInner = 2;
    constexpr int32_t kBottomLeft = 3;
    constexpr int32_t kBottomRight = 4;

    // Parameter index by row and column; 17 is a blank cell.
    const int32_t kParameterRows[2][11] = {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 },
        { 17, 11, 17, 17, 17, 12, 13, 14, 17, 15, 16 },
    };

    // One row of send buttons. The count is a function pointer, so it is asked when the buttons
    // are built and not when this table is initialized. top and bottom say which rows carry the
    // corner faces of the block.
    struct SendRow {
        int32_t y;
        int32_t kind;
        int32_t sendKey;
        int32_t (*count)();
        bool top;
        bool bottom;
    };
    // sendKey does not follow the order on screen: the rows from top to bottom have keys 2, 0 and
    // 1.
    const SendRow kSendRows[] = {
        { 282, ZephraChInfo::kFxBus, 2, &ZephraChInfo::getFxBusChCount, true, false },
        { 325, ZephraChInfo::kMix, 0, &ZephraChInfo::getMixChCount, false, false },
        { 368, ZephraChInfo::kMatrix, 1, &ZephraChInfo::getMatrixChCount, false, true },
    };

    // Holds only the pieces that do not depend on channel counts. The tags are all 0, so the
    // constructor finds the channel map by the name "Input Ch Button", which must stay the same in
    // both places. The empty record ends the table.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PALabelProperty parameterBackground { false, 0, nullptr, 0, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundImage, ":/Setting/ChLink/chlink_linkparameter_bg" };
        static const UIWidgets::PALabelProperty textBackground { false, 0, nullptr, 0, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundImage, ":/Setting/ChLink/chlink_text_bg" };
        static const UIWidgets::PAButtonProperty channelMap { 2, false, "", 0x24, 1,
            { { KVariant(int32_t { 0 }), 10, "#bebebe", nullptr, nullptr, UIWidgets::BackgroundImage,
                ":/Setting/ChLink/inputch_bt", ":/Setting/ChLink/inputch_bt_handled" } },
            0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "LinkParameterBackground", 0, 35, 161, 730, 256, nullptr, nullptr,
                nullptr, 0, 0, 0, nullptr, nullptr, &parameterBackground, nullptr },
            { ZephraWidgetFactory::TypeLabel, "TextBackground", 0, 574, 94, 188, 53, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &textBackground, nullptr },
            { ZephraWidgetFactory::TypeButton, "Input Ch Button", 0, 241, 51, 318, 99, nullptr, nullptr, nullptr, 1, 0,
                0, nullptr, nullptr, &channelMap, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Set All and Clear All stand at positions 1 and 2 behind the Empty record, and
    // updateMenuItems reaches them by those numbers. SLOT turns the handler names into text, so
    // renaming a handler without changing it here still compiles.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Set All", 0, 1, ":/Common/ContextMenu/icon_setall", SLOT(onMenuSelAll()) },
        { ZephraContextMenuRecord::Item, "Clear All", 0, 1, ":/Common/ContextMenu/icon_clearall",
            SLOT(onMenuClearAll()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };
} // namespace

// The layout comes first because the channel map made by it is the parent of the indicators.
// Without that button the view still opens, but it has no indicators, and updateSelectedGroup then
// finds no group. The group box is built after the buttons and raised so that it lies on top.
View_SettingChLink::View_SettingChLink(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingChLink"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_chlink"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), kSelectedSlot, false);
    setParameterName(QStringLiteral("#SEL_CH/ChannelLink:0/GroupId:0"), kGroupSlot, false);
    auto* channelMap = findChild<UIWidgets::PAButton*>(QStringLiteral("Input Ch Button"), Qt::FindDirectChildrenOnly);
    if (channelMap == nullptr) {
        K_DBGBRK();
    } else {
        connect(
            channelMap, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingChLink::onInputChButtonMouseEvent);
        buildIndicators(channelMap);
    }
    buildParameterButtons();
    buildSendButtons();
    buildGroupBox();
    if (m_menu.addItems(this, kMenu) != UIWidgets::kResultOk)
        K_DBGBRK();
}

// Places one indicator per input and one per stereo pair, 12 pixels apart with 8 extra after every
// eight inputs. Input index 7 is at 34 + 84 = 118 and index 8 at 34 + 96 + 8 = 138. With 16 inputs
// pairGap is 16, so the first stereo pair is at 34 + 192 + 16 = 242. A pair is represented by its
// even channel, 2 * j.
void View_SettingChLink::buildIndicators(QWidget* channelMap)
{
    const int32_t inputs = ZephraChInfo::getInputChCount();
    const int32_t stereoPairs = ZephraChInfo::getStInChCount(false) / 2;
    const int32_t returnPairs = ZephraChInfo::getFxRtnChCount(false) / 2;
    const int32_t pairGap = 8 * (inputs / 8);
    for (int32_t i = 0; i < inputs; ++i)
        addIndicator(channelMap, 34 + 12 * i + 8 * (i / 8), ZephraChInfo(ZephraChInfo::kInput, i));
    for (int32_t j = 0; j < stereoPairs; ++j)
        addIndicator(channelMap, 34 + 12 * (inputs + j) + pairGap, ZephraChInfo(ZephraChInfo::kStereoInput, 2 * j));
    for (int32_t j = 0; j < returnPairs; ++j)
        addIndicator(
            channelMap, 34 + 12 * (inputs + stereoPairs + j) + pairGap, ZephraChInfo(ZephraChInfo::kFxReturn, 2 * j));
}

void View_SettingChLink::addIndicator(QWidget* channelMap, int32_t x, const ZephraChInfo& channel)
{
    auto* indicator = new (std::nothrow) Widget_ChLinkIndicator(channelMap, channel);
    // An indicator that cannot be allocated is left out, and the rest keep their places because x
    // comes from the loop index.
    if (indicator == nullptr)
        return;
    indicator->setOpaquePaintEvent(false);
    indicator->move(x, kIndicatorY);
    m_indicators.push_back(indicator);
}

// A plain widget without a class of its own: the event filter catches its paint event and
// paintGroupBox draws it. It is transparent for the mouse, so presses go to whatever lies beneath.
void View_SettingChLink::buildGroupBox()
{
    m_groupBox = new (std::nothrow) QWidget(this);
    if (m_groupBox == nullptr)
        return;
    m_groupBox->setObjectName(QStringLiteral("GroupBox"));
    m_groupBox->setGeometry(kGroupBox);
    m_groupBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_groupBox->installEventFilter(this);
    m_groupBox->raise();
}

// Fills the grid of 2 by 11 completely, blank cells included, so the corner faces stay at the ends
// of the rows. Column 10 of row 1 lands at x 55 + 630 = 685 and y 189 + 42 = 231.
void View_SettingChLink::buildParameterButtons()
{
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 11; ++column) {
            int32_t face = kInner;
            if (column == 0)
                face = row == 0 ? kTopLeft : kBottomLeft;
            else if (column == 10)
                face = row == 0 ? kTopRight : kBottomRight;
            auto* button = new (std::nothrow) Widget_ChLinkParamButton(face, kParameterRows[row][column], this);
            if (button == nullptr)
                return;
            button->move(55 + 63 * column, 189 + 42 * row);
            m_parameterButtons.push_back(button);
        }
    }
}

// Each row gets six buttons whatever the unit has. With a count of 2, columns 0 and 1 are real
// sends and columns 2 to 5 become blanks with kBlankSend and an empty channel; the face depends on
// the position alone, so the outline stays whole.
void View_SettingChLink::buildSendButtons()
{
    for (const SendRow& row : kSendRows) {
        const int32_t count = row.count();
        for (int32_t j = 0; j < kSendColumns; ++j) {
            int32_t face = kInner;
            if (row.top && j == 0)
                face = kTopLeft;
            else if (row.top && j == kSendColumns - 1)
                face = kTopRight;
            else if (row.bottom && j == 0)
                face = kBottomLeft;
            else if (row.bottom && j == kSendColumns - 1)
                face = kBottomRight;
            const bool exists = j < count;
            auto* button
                = new (std::nothrow) Widget_ChLinkSendButton(face, exists ? row.sendKey : ChLinkGroup::kBlankSend,
                    exists ? j : 0, exists ? ZephraChInfo(row.kind, j) : ZephraChInfo(), this);
            if (button == nullptr)
                return;
            button->move(155 + 82 * j, row.y);
            m_sendButtons.push_back(button);
        }
    }
}

// Lets the base class work out the address first, then swaps the token for the channel now in slot
// 0. The address of slot 0 has no token, so resolving it does not depend on itself. The result of
// the base class is passed on unchanged.
bool View_SettingChLink::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = View_AbstractSetting::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(kSelectedChannelToken)) {
        const ZephraChInfo selected(static_cast<uint32_t>(parameterInt(kSelectedSlot)));
        parameter.replace(kSelectedChannelToken, QString::fromStdString(selected.getName(ZephraChInfo::kNameAddress)));
    }
    return result;
}

int32_t View_SettingChLink::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    setSelKeyMode(1);
    return UIWidgets::kResultOk;
}

int32_t View_SettingChLink::eventClose()
{
    setSelKeyMode(0);
    return View_AbstractSetting::eventClose();
}

// Applies the group even when updateSelectedGroup reports no change, because the buttons and menu
// may not have been given it yet. The selection has to be updated first, as the group is read from
// the indicator that is selected.
int32_t View_SettingChLink::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    updateSelection();
    updateSelectedGroup();
    applyGroupToButtons();
    updateMenuItems();
    if (m_groupBox != nullptr)
        m_groupBox->update();
    return UIWidgets::kResultOk;
}

// A new selection takes its group from the indicators, and the buttons are touched only if that
// differs from m_group. A change of the group itself comes through slot 1 and is applied without a
// comparison.
int32_t View_SettingChLink::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractSetting::modelValueChanged(slot, modelData);
    if (slot == kSelectedSlot) {
        updateSelection();
        if (updateSelectedGroup()) {
            applyGroupToButtons();
            updateMenuItems();
        }
        update();
    } else if (slot == kGroupSlot) {
        m_group = parameterInt(kGroupSlot);
        applyGroupToButtons();
        updateMenuItems();
        update();
    }
    if (m_groupBox != nullptr)
        m_groupBox->update();
    return UIWidgets::kResultOk;
}

void View_SettingChLink::updateSelection()
{
    const uint32_t selected = static_cast<uint32_t>(parameterInt(kSelectedSlot));
    for (Widget_ChLinkIndicator* indicator : m_indicators)
        indicator->setSelectedChannel(selected);
    // Slot 1 follows the newly selected channel.
    rebindParameters(false);
}

// Returns true only when m_group really changed: moving between two channels of the same group
// gives false and saves the caller the update. If the selected channel has no indicator, the group
// becomes kNoGroup.
bool View_SettingChLink::updateSelectedGroup()
{
    int32_t group = ChLinkGroup::kNoGroup;
    for (const Widget_ChLinkIndicator* indicator : m_indicators) {
        if (indicator->isSelected()) {
            group = indicator->linkGroup();
            break;
        }
    }
    if (group == m_group)
        return false;
    m_group = group;
    return true;
}

void View_SettingChLink::applyGroupToButtons()
{
    for (Widget_ChLinkParamButton* button : m_parameterButtons)
        button->setLinkGroup(m_group);
    for (Widget_ChLinkSendButton* button : m_sendButtons)
        button->setLinkGroup(m_group);
}

// Both entries act on a group, so they are disabled without one. The items are changed first and
// the notification sent afterwards, so that listeners see the new state.
void View_SettingChLink::updateMenuItems()
{
    for (int index : { 1, 2 }) {
        if (ZephraContextMenuItem* item = m_menu.item(index))
            item->enabled = m_group != ChLinkGroup::kNoGroup ? 1 : 0;
    }
    notifyMenuConditionChanged();
}

// Repeats the condition of the menu, so a call that arrives without a group writes nothing.
void View_SettingChLink::setAllLinkFlags(bool on)
{
    if (m_group == ChLinkGroup::kNoGroup)
        return;
    for (Widget_ChLinkParamButton* button : m_parameterButtons)
        button->writeLinkFlag(on);
    for (Widget_ChLinkSendButton* button : m_sendButtons)
        button->writeLinkFlag(on);
}

void View_SettingChLink::onMenuSelAll()
{
    setAllLinkFlags(true);
}

void View_SettingChLink::onMenuClearAll()
{
    setAllLinkFlags(false);
}

// The parameter is bound just for this one write. If it cannot be bound or has no data, the mode
// stays as it was and the view carries on.
void View_SettingChLink::setSelKeyMode(uint32_t mode)
{
    // The console's channel select keys; the editor has none.
    if (ZephraProductInfo::getInstance().getApplicationType() == kEditorApplication)
        return;
    ModelFramework::TempModelData data;
    if (bindTempModelData(data, QString::fromLatin1(kSelKeyMode)) != UIWidgets::kResultOk || data.get() == nullptr)
        return;
    data.setValue(KVariant(mode), 0);
}

// Never consumes the event, and acts on the release alone so that one click opens the view once.
// The return path goes along as a property of the opened view.
void View_SettingChLink::onInputChButtonMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool& isConsumed)
{
    isConsumed = false;
    if (event.type() != QEvent::MouseButtonRelease)
        return;
    guiSystem().openView(
        QStringLiteral("View_SettingChLinkSet"), { { QStringLiteral("_RightButton"), returnPath() } }, true);
}

int32_t View_SettingChLink::title(QString& text) const
{
    text = QStringLiteral("CH LINK");
    return UIWidgets::kResultOk;
}

bool View_SettingChLink::hasContextMenu() const
{
    return true;
}

// Painting happens in here because Qt allows a QPainter on a widget only during that widget's own
// paint event. Returning true keeps the event from reaching the widget afterwards.
bool View_SettingChLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_groupBox && event->type() == QEvent::Paint) {
        paintGroupBox();
        return true;
    }
    return View_AbstractSetting::eventFilter(watched, event);
}

// Draws nothing for a value above kLastGroup, which leaves the box empty. Otherwise the black box
// and the icon come first and the letter goes on top, but only for a value that isGroup accepts.
void View_SettingChLink::paintGroupBox()
{
    if (m_group > ChLinkGroup::kLastGroup)
        return;
    QPainter painter(m_groupBox);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#000000")));
    const QRect box = m_groupBox->rect();
    painter.drawRoundedRect(box, 8, 8);
    UIWidgets::paintImage(painter, kGroupIcon, chLinkGroupIcon(m_group));
    if (ChLinkGroup::isGroup(m_group))
        UIWidgets::paintText(painter, box, ChLinkGroup::letter(m_group), kLetterFont, QColor(QStringLiteral("#dfdfdf")),
            kCentred, -1, nullptr, false);
}

} // namespace ZEPHRA

/*
 * Lays out one or two delay columns for the selected channel and binds their labels and slider to
 * the delay time of the channel each column stands for. The constructor builds the widgets once
 * and registers the watched parameters; relayout then positions and binds them on a refresh and on
 * a channel or relation change. Each label carries its channel's id in its tag, which
 * releasedDelayTime reads back to open the keyboard page. The menu works through
 * SelChModuleCommands, the link button through m_linkControl.
 */
#include "ZephraGUI/Main/SelCh/view_SelChDelay.h"

#include "ZephraGUI/Main/SelCh/view_SelChModuleCommands.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/Common/SelChModule/view_SelChDelayLayout.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kProcessingRight = 4;
    constexpr int32_t kLabelFont = 11;
    const char* const kTimePath = "/Delay:0/Time:0";
    const char* const kModuleName = "Delay";
    // Searched, in this order and without case, in a time label's name.
    const char* const kUnitTexts[] = { "sample", "frame", "meter", "feet", "ms" };
    static_assert(sizeof kUnitTexts / sizeof kUnitTexts[0] == SelChDelayLayout::kUnitCount, "one text per unit");

    const QRect kSingleColumn(228, 93, 240, 300);
    // Indexed by column. The left one covers x 74 to 313, so the right one at 388 leaves a gap of
    // 74 pixels. The size equals that of the single column, so pairing only moves a column.
    const QRect kPairColumns[] = { QRect(74, 93, 240, 300), QRect(388, 93, 240, 300) };

    // The order must follow the Slot enum: the constructor numbers the entries from
    // SlotCurrentUser (4) upwards, so the relation gets 5, the link 6, the word clock source 7 and
    // the frame setting 8.
    const char* const kViewParameters[] = {
        "/StaticSetup/UserAccount/CurrentUserIndex",
        "#SEL_CH/Signal:0/Relation:0",
        "#SEL_CH/Delay:0/LRLink:0",
        "/Setup/WordClock:0/Source:0",
        "/ConsoleSetup/Preference:0/Delay:0/Frame:0",
    };

    using Record = ZephraContextMenuRecord;
    // The position in this table is the MenuPlace value: Copy 0, Paste 1 and Default 4. The two
    // empty records hold places 2 and 3, and removing one would make MenuDefault address the wrong
    // record.
    const Record kMenu[] = {
        { Record::Item, "Copy", 1, 0, ":/Common/ContextMenu/icon_copy", SLOT(menuCopy()) },
        { Record::Item, "Paste", 0, 0, ":/Common/ContextMenu/icon_paste", SLOT(menuPaste()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "Default", 1, 1, ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) },
        { Record::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Gives an empty string when the channel has no address, so that the time path is not bound
    // without a channel in front of it.
    QString timeAddress(const ZephraChInfo& channel)
    {
        std::string address;
        if (channel.getAddress(address, true) < 0 || address.empty())
            return QString();
        return QString::fromStdString(address) + QLatin1String(kTimePath);
    }

    // For these kinds updateLinkButton shows the link button without looking at the relation
    // parameter.
    bool isPairedAlways(int32_t kind)
    {
        return kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn || kind == ZephraChInfo::kStereo;
    }

    // These kinds can stand alone, so the relation parameter decides about the button.
    bool isPairedOnRequest(int32_t kind)
    {
        return kind == ZephraChInfo::kInput || kind == ZephraChInfo::kMix || kind == ZephraChInfo::kMatrix;
    }
} // namespace

View_SelChDelay::View_SelChDelay(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChDelay"));
    setModule(kModule);
    (void)m_linkControl.initialize(&m_fields);

    // A failed build does not end the constructor. The lookups below may then give null, which is
    // why later methods test the columns and the button before using them.
    ZephraWidgetFactory factory;
    if (factory.build(this, SelChDelayLayout::table()) < 0)
        K_DBGBRK();
    m_columns[0] = findChildByTag(SelChDelayLayout::kLeftColumnTag, -1);
    m_columns[1] = findChildByTag(SelChDelayLayout::kRightColumnTag, -1);
    m_stereoLink = qobject_cast<UIWidgets::PAButton*>(findChildByTag(SelChDelayLayout::kStereoLinkTag, -1));
    buildTimeLabels();

    uint32_t slot = SlotCurrentUser;
    for (const char* name : kViewParameters)
        (void)setParameterName(QString::fromLatin1(name), slot++, false);
    if (m_stereoLink != nullptr)
        connect(m_stereoLink, &UIWidgets::PAButton::released, this, &View_SelChDelay::releaseButtonStereoLink);
    (void)m_menu.addItems(this, kMenu);
}

View_SelChDelay::~View_SelChDelay() = default;

// Replaces the layout's "Base" placeholders with focusable labels, one per unit and column. The
// parameter set here is only a start value; bindColumns later gives each label the address of its
// own side.
void View_SelChDelay::buildTimeLabels()
{
    for (size_t index = 0; index < m_columns.size(); ++index) {
        UIWidgets::PAWidget* owner = m_columns[index];
        if (owner == nullptr)
            continue;
        for (const SelChDelayLayout::DelayUnit& unit : SelChDelayLayout::units()) {
            const QString key = QString::fromLatin1(unit.name);
            // Only direct children count, so a widget of the same name deeper in the column is not
            // taken.
            QWidget* place = owner->findChild<QWidget*>(QStringLiteral("Base") + key, Qt::FindDirectChildrenOnly);
            if (place == nullptr)
                continue;
            auto* label = new Widget_FocusableLabel(owner);
            // The geometry is read before the placeholder is deleted at the end of the loop.
            label->setGeometry(place->geometry());
            (void)label->setFontKey(kLabelFont);
            // Column 1 gives "FLabel1" followed by the unit's name. The name is more than a label:
            // bindColumns finds the expression by it and releasedDelayTime the unit text, so both
            // searches must still match after a change.
            label->setObjectName(QStringLiteral("FLabel%0").replace(QLatin1String("%0"), QString::number(index)) + key);
            (void)label->setParameterName(QStringLiteral("#SEL_CH/Delay:0/Time:0"), 0, false);
            label->show();
            connect(label, &Widget_FocusableLabel::releasedOnFocus, this, &View_SelChDelay::releasedDelayTime);
            delete place;
        }
    }
}

UIWidgets::PAWidget* View_SelChDelay::column(int32_t index) const
{
    return index == 0 || index == 1 ? m_columns[size_t(index)] : nullptr;
}

int32_t View_SelChDelay::title(QString& text) const
{
    text = QStringLiteral("DELAY");
    return UIWidgets::kResultOk;
}

bool View_SelChDelay::hasContextMenu() const
{
    return true;
}

// Without a link or a valid partner both columns get the selected channel. With 7 and 8 linked and
// 8 selected, selectedIsLeft is false, so column 0 gives the partner 7 and column 1 the selected
// 8; selecting 7 gives the same sides.
ZephraChInfo View_SelChDelay::columnChannel(int32_t index)
{
    const ZephraChInfo& selected = channel();
    ZephraChInfo partner;
    if (!m_linkControl.isLinked(selected) || m_linkControl.getPartner(selected, partner) < 0 || !partner.isValid())
        return selected;
    // The lower number is the left side of a pair.
    const bool selectedIsLeft = selected.getNumber() < partner.getNumber();
    return (index == 0) == selectedIsLeft ? selected : partner;
}

// An unpaired channel uses column 0 alone; column 1 is hidden but not destroyed.
int32_t View_SelChDelay::layoutColumns()
{
    const bool paired = m_linkControl.isLinked(channel());
    for (size_t index = 0; index < m_columns.size(); ++index) {
        if (m_columns[index] == nullptr)
            continue;
        m_columns[index]->setGeometry(paired ? kPairColumns[index] : kSingleColumn);
        m_columns[index]->setVisible(paired || index == 0);
    }
    return UIWidgets::kResultOk;
}

// Binds hidden columns as well. For an unpaired channel column 1 gets the selected channel's
// address, so it does not stay on a former partner.
int32_t View_SelChDelay::bindColumns()
{
    for (int32_t index = 0; index < int32_t(m_columns.size()); ++index) {
        UIWidgets::PAWidget* owner = m_columns[size_t(index)];
        if (owner == nullptr)
            continue;
        const ZephraChInfo side = columnChannel(index);
        const QString address = timeAddress(side);
        for (Widget_FocusableLabel* label : owner->findChildren<Widget_FocusableLabel*>()) {
            for (const SelChDelayLayout::DelayUnit& unit : SelChDelayLayout::units()) {
                if (!label->objectName().contains(QLatin1String(unit.name)))
                    continue;
                (void)label->setParameterName(address, 0, false);
                (void)label->setExpression(unit.expression, 0, true);
                // The id goes through a signed tag and is cast back to uint32_t in
                // releasedDelayTime, which restores the same value.
                label->setTag(static_cast<int32_t>(side.toId()));
                break;
            }
        }
        if (auto* slider = owner->findChild<UIWidgets::PAWidget*>(QStringLiteral("SliderDelay")))
            (void)slider->setParameterName(address, 0, true);
    }
    return UIWidgets::kResultOk;
}

// The state is read from the link control for this module, and only when the button is shown.
int32_t View_SelChDelay::updateLinkButton()
{
    if (m_stereoLink == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t kind = channel().getKind();
    const bool shown = isPairedAlways(kind) || (isPairedOnRequest(kind) && parameterInt(SlotRelation) != 0);
    m_stereoLink->setVisible(shown);
    if (shown)
        (void)m_stereoLink->setState(m_linkControl.isLinkSwitchOn(channel(), kModule) ? 1 : 0, true);
    return UIWidgets::kResultOk;
}

// Default depends on the user's right for the channel and Paste on the copied data, so this has to
// run again after a change of user or channel and after a copy.
int32_t View_SelChDelay::updateMenuItems()
{
    if (ZephraContextMenuItem* reset = m_menu.item(MenuDefault))
        reset->enabled = ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight) ? 1 : 0;
    if (ZephraContextMenuItem* copy = m_menu.item(MenuCopy))
        copy->enabled = 1;
    if (ZephraContextMenuItem* paste = m_menu.item(MenuPaste))
        paste->enabled = SelChModuleCommands::canPaste(kCopyKind, channel()) ? 1 : 0;
    return notifyMenuConditionChanged();
}

// Everything here derives from the selected channel and its pairing, so the steps run together
// whenever either changes.
void View_SelChDelay::relayout()
{
    (void)layoutColumns();
    (void)bindColumns();
    (void)updateMenuItems();
    (void)updateLinkButton();
}

int32_t View_SelChDelay::eventRefresh()
{
    const int32_t result = View_AbstractSelCh::eventRefresh();
    relayout();
    // Looked at after relayout, because that may have hidden the column holding the focused
    // control. focusWidget() also names a child that only last had the focus, so setFocus gives it
    // back; a hidden one yields to the default.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(focusWidget());
    if (focused != nullptr && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
    else
        (void)setDefaultFocus();
    return result;
}

// The base handles the change first, and its failure ends the handling. Each slot then redoes only
// what depends on it.
int32_t View_SelChDelay::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot:
    case SlotRelation: {
        relayout();
        update();
        // Unpairing hides column 1, and a focused control in it would leave the page without a
        // visible focus.
        auto* focused = qobject_cast<UIWidgets::PAWidget*>(focusWidget());
        if (focused == nullptr || !focused->isVisible())
            (void)setDefaultFocus();
        break;
    }
    // Another user may have other rights, which changes the Default entry.
    case SlotCurrentUser:
        (void)updateMenuItems();
        break;
    case SlotDelayLink:
        (void)updateLinkButton();
        break;
    case SlotWordClockSource:
    case SlotFrameRate:
        // Samples and frames follow the word clock and the frame rate.
        update();
        for (UIWidgets::PAWidget* owner : m_columns) {
            if (owner != nullptr)
                owner->update();
        }
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

// The menu command runs whatever the base returned, and the caller still gets the base's result.
int32_t View_SelChDelay::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventNotify(properties);
    SelChModuleCommands::runMenuCommand(*this, properties);
    return result;
}

// Opens the entry page for the label's unit. The address is that of the label's own side, which in
// a pair may be the partner, while the channel info passed along is the selected channel.
void View_SelChDelay::releasedDelayTime(Widget_FocusableLabel* label)
{
    if (label == nullptr)
        return;
    if (!ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight)) {
        (void)showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    // Stays empty when no text matches; the page is opened all the same.
    QString unit;
    for (const char* text : kUnitTexts) {
        if (label->objectName().contains(QLatin1String(text), Qt::CaseInsensitive)) {
            unit = QString::fromLatin1(text);
            break;
        }
    }
    // The tag was set by bindColumns. A label whose tag gives no valid channel opens nothing.
    const ZephraChInfo side(static_cast<uint32_t>(label->tag()));
    if (!side.isValid())
        return;
    (void)guiSystem().openView(QStringLiteral("View_KeyboardDelayTime"),
        { { QStringLiteral("_Title"), QStringLiteral("DelayTime") }, { QStringLiteral("_Unit"), unit },
            { QStringLiteral("_MMSAddress"), timeAddress(side) },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(channel()) } },
        true);
}

// The direction comes from the link control and not from the button, whose argument is ignored.
void View_SelChDelay::releaseButtonStereoLink(UIWidgets::PAButton*)
{
    // Both check the user's rights; the link parameter's change then updates the button.
    if (m_linkControl.isLinkSwitchOn(channel(), kModule))
        (void)m_linkControl.turnLinkSwitchOff(channel(), kModule);
    else
        (void)m_linkControl.turnLinkSwitchOn(channel(), kModule);
}

// A successful copy can make Paste available, so the entries are updated; a failed one leaves them
// as they are.
void View_SelChDelay::menuCopy()
{
    if (SelChModuleCommands::copy(kCopyKind, channel(), kModuleName) >= 0)
        (void)updateMenuItems();
}

void View_SelChDelay::menuPaste()
{
    (void)SelChModuleCommands::paste(kCopyKind, channel(), kModuleName, false);
}

// The confirmation is given the view's name, or the object name when there is no view info.
void View_SelChDelay::menuDefault()
{
    (void)SelChModuleCommands::confirmDefault(
        guiSystem(), viewInfo() != nullptr ? viewInfo()->viewName() : objectName(), kCopyKind, channel());
}

void View_SelChDelay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace ZEPHRA

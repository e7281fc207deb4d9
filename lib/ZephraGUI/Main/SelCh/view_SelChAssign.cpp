/*
 * Builds the assignment page from two layout tables plus six mute-group buttons made in code, and
 * points them all at the selected channel. Widgets are recognised by their tags, which decide the
 * parameter, the painter and the slot each one gets. Addresses hold placeholders that
 * evaluateParameterAddress replaces with the current channel. A refresh or a channel change first
 * sets the visibility and then invalidates the plates and buttons.
 */
#include "ZephraGUI/Main/SelCh/view_SelChAssign.h"

#include "ZephraGUI/Main/SelCh/view_SelChSafeKeys.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/SelChModule/view_SelChAssignLayout.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr int32_t kAssignmentAttribute = 0x10000;
    // The buttons take tags 9 to 14, directly after the DCA plates' 1 to 8; the ranges must not
    // overlap, as the tag tells the widgets apart.
    constexpr int32_t kFirstMuteGroupTag = 9;
    const char* const kPlateImage = ":/Common/ChNamePlate/cnp_small";

    // Place in the two rows of four and rounded corners of each mute group's button.
    struct MuteGroupPlace {
        int32_t place;
        uint32_t corners;
    };
    // Indexed by mute group. Places 3 and 7 stay free, so the groups form two rows of three, and
    // only the four outer corners of that block are rounded.
    constexpr MuteGroupPlace kMuteGroupPlaces[View_SelChAssign::kMuteGroupCount] = {
        { 0, Widget_MuteGroupButton::kTopLeft }, { 1, 0 }, { 2, Widget_MuteGroupButton::kTopRight },
        { 4, Widget_MuteGroupButton::kBottomLeft }, { 5, 0 }, { 6, Widget_MuteGroupButton::kBottomRight } };

    // Four places make a row, 81 px apart, with rows 56 px apart: place 5 is column 1 of row 1 and
    // lands at (177, 356).
    QPoint muteGroupPosition(int32_t place)
    {
        return QPoint(96 + 81 * (place % 4), 300 + 56 * (place / 4));
    }
} // namespace

View_SelChAssign::View_SelChAssign(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChAssign"));
    setModule(kModule);
    ZephraWidgetFactory factory;
    // A table that fails to build stops in the debugger, but the page goes on with what it has.
    // Both must come before setupChildren, which searches for the finished widgets.
    for (const ZephraWidgetRecord* table : { SelChAssignLayout::table(), SelChAssignLayout::dcaTable() }) {
        if (factory.build(this, table) != kResultOk)
            K_DBGBRK();
    }
    setupChildren();
}

View_SelChAssign::~View_SelChAssign() = default;

void View_SelChAssign::setupChildren()
{
    // Only direct children count, and the mute-group buttons are added after this loop, so it sees
    // nothing but the widgets of the tables.
    for (UIWidgets::PAWidget* child : findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t tag = child->tag();
        if (tag == SelChAssignLayout::kRecallSafeTag) {
            connect(child, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChAssign::paintRecallMuteSafeButton);
            (void)child->setParameterName(QStringLiteral("#SEL_RECALL_SAFE/Target:0"), 1, false);
        } else if (tag == SelChAssignLayout::kRecallSafeSettingTag) {
            if (auto* jump = qobject_cast<UIWidgets::PAButton*>(child))
                connect(jump, &UIWidgets::PAButton::released, this, &View_SelChAssign::releasedJumpButton);
            connect(child, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChAssign::paintRecallSafeButton);
        } else if (tag >= 1 && tag <= kDcaPlateCount) {
            // The plate shows a fixed DCA, while its parameter belongs to the selected channel:
            // tag 3 shows DCA index 2 and is bound to #SEL_CH/DCAGroup:2/Assign:0.
            if (auto* plate = qobject_cast<Widget_ChNamePlate*>(child)) {
                plate->setUseModelState(true);
                (void)plate->setChInfo(ZephraChInfo(ZephraChInfo::kDCA, tag - 1));
                (void)plate->setParameterName(QStringLiteral("#SEL_CH/DCAGroup:%1/Assign:0").arg(tag - 1), 0, false);
            }
        }
    }
    for (int32_t group = 0; group < kMuteGroupCount; ++group)
        addMuteGroupButton(group);
}

void View_SelChAssign::addMuteGroupButton(int32_t group)
{
    const MuteGroupPlace& place = kMuteGroupPlaces[group];
    auto* button = new (std::nothrow) Widget_MuteGroupButton(this, group, Widget_MuteGroupButton::kMain, place.corners,
        0, QString::fromLatin1(kPlateImage), KVariant(static_cast<int32_t>(1)));
    // One button that cannot be made is left out; the loop in setupChildren goes on with the next
    // group.
    if (button == nullptr) {
        K_DBGBRK();
        return;
    }
    button->setEnabled(true);
    button->setUseModelState(true);
    button->setClickable(true);
    (void)button->setParameterName(QStringLiteral("#SEL_CH/MuteGroup:%0/Assign:0").arg(group), 0, false);
    button->setTag(group + kFirstMuteGroupTag);
    button->move(muteGroupPosition(place.place));
    button->setFocusPolicy(Qt::NoFocus);
    // Without the opaque attribute Qt paints the page behind the button first, so pixels the
    // button leaves free show the black page.
    button->setAttribute(Qt::WA_OpaquePaintEvent, false);
    button->setDebuggable(false);
}

// Attributes of -1 have every bit set and would pass the mask test, so they are ruled out
// separately. The kind test is a range and depends on the order of the kinds from kInput to
// kFxReturn.
bool View_SelChAssign::hasAssignments(const ZephraChInfo& channel)
{
    if (!channel.isValid())
        return false;
    const int32_t attributes = channel.getAttributes();
    const int32_t kind = channel.getKind();
    return attributes != -1 && (attributes & kAssignmentAttribute) != 0 && kind >= ZephraChInfo::kInput
        && kind <= ZephraChInfo::kFxReturn;
}

bool View_SelChAssign::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The base replaces the channel placeholder first; the two placeholders below are this page's
    // own. Only the placeholder is exchanged, so the tail of #SEL_RECALL_SAFE/Target:0 stays in
    // place.
    const bool result = View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    const QString address = QString::fromStdString(channel().getName(ZephraChInfo::kNameAddressWithoutRoot));
    if (parameter.contains(QLatin1String("#SEL_RECALL_SAFE")))
        parameter.replace(QLatin1String("#SEL_RECALL_SAFE"), SelChSafeKeys::recallSafeAddress(channel()));
    else if (parameter.contains(QLatin1String("#SEL_MUTE_SAFE")))
        parameter.replace(QLatin1String("#SEL_MUTE_SAFE"), address);
    return result;
}

int32_t View_SelChAssign::title(QString& text) const
{
    text = QStringLiteral("ASSIGN");
    return kResultOk;
}

int32_t View_SelChAssign::setDefaultFocus()
{
    return kResultFailed;
}

void View_SelChAssign::updateVisibility()
{
    const bool shown = hasAssignments(channel());
    // Direct children are enough, since Qt hides nested widgets along with their parent.
    for (UIWidgets::PAWidget* child : findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setVisible(shown);
}

void View_SelChAssign::refreshDcaPlates()
{
    const int32_t kind = channel().getKind();
    if (kind < ZephraChInfo::kInput || kind > ZephraChInfo::kFxReturn)
        return;
    for (Widget_ChNamePlate* plate : findChildren<Widget_ChNamePlate*>())
        (void)plate->invalidate();
}

void View_SelChAssign::refreshMuteGroupButtons()
{
    for (Widget_MuteGroupButton* button : findChildren<Widget_MuteGroupButton*>())
        (void)button->invalidate();
}

void View_SelChAssign::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

int32_t View_SelChAssign::eventRefresh()
{
    const int32_t result = View_AbstractSelCh::eventRefresh();
    // Comes before the focus test below, which asks whether the last focused child is visible in
    // this page.
    updateVisibility();
    refreshDcaPlates();
    refreshMuteGroupButtons();
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QWidget::focusWidget());
    if (focused != nullptr && focused->isVisibleTo(this))
        focused->setFocus(Qt::OtherFocusReason);
    else
        (void)setDefaultFocus();
    return result;
}

int32_t View_SelChAssign::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // A negative result also means that the channel view lies over the page; the page's own update
    // is then left out.
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    if (slot == kSelectedChannelSlot) {
        updateVisibility();
        (void)rebindParameters(true);
        refreshDcaPlates();
        refreshMuteGroupButtons();
    }
    return kResultOk;
}

// Sets returnConsumed for any PAButton, but paints only the one with the recall-safe tag.
void View_SelChAssign::paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* key = qobject_cast<UIWidgets::PAButton*>(&widget);
    returnConsumed = key != nullptr;
    if (key != nullptr && key->tag() == SelChAssignLayout::kRecallSafeTag)
        SelChSafeKeys::paintSafeSwitch(*key);
}

void View_SelChAssign::paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* key = qobject_cast<UIWidgets::PAButton*>(&widget);
    returnConsumed = key != nullptr;
    if (key != nullptr)
        SelChSafeKeys::paintJumpKey(*key, QPoint(13, 11));
}

void View_SelChAssign::releasedJumpButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr || pButton->tag() != SelChAssignLayout::kRecallSafeSettingTag)
        return;
    (void)guiSystem().openView(
        QStringLiteral("View_SettingRecallSafe"), { { QStringLiteral("_ChInfo"), QVariant::fromValue(channel()) } }, true);
}

} // namespace ZEPHRA

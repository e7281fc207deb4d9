/*
 * Edits the name of one mute group and writes each change to the model while it is typed, so no OK
 * step is needed. Slot 2 holds the group number and slot 1 the name, whose address contains that
 * number. The arrows only write slot 2; the name box and the group button follow when the model
 * reports the change. Names flow both ways between box and model, and m_updatingFromModel keeps a
 * name coming from the model from being written back.
 */
#include "ZephraGUI/Common/view_KeyboardMuteGroupName.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kNameSlot = 1;
    constexpr uint32_t kGroupSlot = 2;
    constexpr int32_t kTopHeight = 178;
    constexpr int32_t kGroupButtonTag = 12;
    constexpr int32_t kBoxFont = 13;
    // The right to change mute-group settings.
    constexpr int32_t kMuteGroupRight = 7;
    constexpr uint32_t kEnterKey = 0x01000005;
    const QPoint kArrowImage(22, 33);

    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty background { KVariant(), UIWidgets::BackgroundImage,
            ":/Assign/assign_name_bg" };
        // The two arrows get no property block, as paintChInDecButtonEvent() draws them. Their
        // tags tell that method and releasedChIncDecButton() which is which.
        static const ZephraWidgetRecord top[] = {
            { ZephraWidgetFactory::TypeBase, "attribute_base", 11, 0, 2, 800, 178, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &background, nullptr },
            { ZephraWidgetFactory::TypeButton, "attribute_ch_dec", View_KeyboardMuteGroupName::kPreviousTag, 318, 105,
                75, 75, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::TypeButton, "attribute_ch_inc", View_KeyboardMuteGroupName::kNextTag, 408, 105, 75,
                75, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, nullptr },
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "BASE_TOP", 10, 0, 0, 800, kTopHeight, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, nullptr, top },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_KeyboardMuteGroupName::View_KeyboardMuteGroupName(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_KeyboardMuteGroupName"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Runs before the group button is created, so the search meets only widgets from the table.
    // The tag test keeps other buttons out should the table grow.
    for (auto* arrow : findChildren<UIWidgets::PAButton*>()) {
        if (arrow->tag() != kPreviousTag && arrow->tag() != kNextTag)
            continue;
        connect(arrow, &UIWidgets::PAButton::released, this, &View_KeyboardMuteGroupName::releasedChIncDecButton);
        connect(arrow, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &View_KeyboardMuteGroupName::paintChInDecButtonEvent);
    }
    setParameterName(QStringLiteral("/StaticSetup/UserAccount/CurrentUserIndex"), 0, false);
    // Set ahead of the name address below, since evaluateParameterAddress() reads this slot to
    // fill in #SEL_GRP.
    setParameterName(
        QStringLiteral("/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0"), kGroupSlot, false);
    setParameterName(QStringLiteral("/Setup/MuteMaster:#SEL_GRP/Name:0"), kNameSlot, false);

    m_groupButton = new Widget_MuteGroupButton(this, currentGroup(), Widget_MuteGroupButton::kMain, 0, 0,
        QStringLiteral(":/Common/ChNamePlate/cnp_normal"), KVariant(static_cast<int32_t>(1)));
    m_groupButton->setTag(kGroupButtonTag);
    m_groupButton->setEnabled(true);
    m_groupButton->setUseModelState(false);
    m_groupButton->setState(1, false);
    // The group button is for display only: it takes neither clicks nor the focus, so typing stays
    // with the name box.
    m_groupButton->setClickable(false);
    m_groupButton->move(355, 57);
    m_groupButton->setFocusPolicy(Qt::NoFocus);
    m_groupButton->setOpaquePaintEvent(false);
    m_groupButton->setDebuggable(false);
    // Each lower() sends its widget to the very bottom, so the last call wins. The button must go
    // down before the top area does, or it would end up hidden behind it.
    m_groupButton->lower();
    // The top area lies below everything, the group button just above it.
    if (auto* top = findChild<UIWidgets::PAWidget*>(QStringLiteral("BASE_TOP"))) {
        top->resize(width(), top->height());
        top->lower();
    }

    m_name = new Widget_LineEdit(this, QRect(30, 85, 200, 48), kBoxFont, true);
    m_name->setObjectName(QStringLiteral("MuteGroupName"));
    m_name->setMaxLength(kNameLength);
    connect(m_name, &Widget_LineEdit::textChanged, this, &View_KeyboardMuteGroupName::textChangedEvent);

    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    m_keyboard->move(0, kTopHeight);
    m_keyboard->setKeyEnabled(kEnterKey, false);
    m_keyboard->show();
    m_wiring.attachKeyboard(*m_keyboard, false);

    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_mute_assign"));
    setButtonMode(kCloseOnly);
}

int32_t View_KeyboardMuteGroupName::currentGroup() const
{
    return parameterInt(kGroupSlot);
}

// Puts the current group into the address before the base method handles it: for group 3 the name
// is found at /Setup/MuteMaster:3/Name:0. An address without the placeholder passes unchanged.
bool View_KeyboardMuteGroupName::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    parameter.replace(QLatin1String("#SEL_GRP"), QString::number(currentGroup()));
    return View_AbstractIncoming::evaluateParameterAddress(widget, parameter);
}

int32_t View_KeyboardMuteGroupName::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    m_keyboard->setShift(false);
    // The keyboard fills what is left below the top area; a page 480 high would leave 480 - 178 =
    // 302. This is worked out at each opening because the page height may have changed since
    // construction.
    const QSize keyboardSize(Widget_SoftKeyboard::kWidth, height() - kTopHeight);
    if (m_keyboard->size() != keyboardSize)
        m_keyboard->resize(keyboardSize);
    m_keyboard->show();
    m_name->editActive = true;
    return result;
}

// Name and button are brought up to date after the base refresh, so both show the group that slot
// 2 holds at that moment.
int32_t View_KeyboardMuteGroupName::eventRefresh()
{
    const int32_t result = View_AbstractIncoming::eventRefresh();
    updateNameText();
    m_groupButton->setMuteGroup(currentGroup());
    return result;
}

int32_t View_KeyboardMuteGroupName::updateNameText()
{
    const KVariant name = parameterValue(kNameSlot);
    // The slot may hold no string; the box then keeps its text and the caller gets a failure.
    if (name.getString() == nullptr)
        return UIWidgets::kResultFailed;
    const QString text = QString::fromUtf8(name.getString());
    // A typed name comes back from the model as a change. It equals the text in the box by then,
    // so the box is left alone while the user types.
    if (text != m_name->text()) {
        // setText() raises textChanged before it returns, so the flag has to enclose this one call
        // and be cleared right after it.
        m_updatingFromModel = true;
        m_name->setText(text);
        m_updatingFromModel = false;
    }
    return UIWidgets::kResultOk;
}

int32_t View_KeyboardMuteGroupName::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    // A new name only touches the text, while a new group changes the name's address and the
    // button too and so needs the full refresh.
    if (slot == kNameSlot)
        updateNameText();
    else if (slot == kGroupSlot)
        refresh();
    return result;
}

int32_t View_KeyboardMuteGroupName::setDefaultFocus()
{
    return setFocusIfTop(m_name);
}

void View_KeyboardMuteGroupName::textChangedEvent(QString text)
{
    // The model's own name needs neither a check nor a write.
    if (m_updatingFromModel)
        return;
    // Checked at each change, not once at opening. A refused change is undone by putting the
    // model's name back into the box, and nothing is written.
    if (!ZephraUserLevelFacade().isPermitted(kMuteGroupRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        updateNameText();
        return;
    }
    const QByteArray name = text.toUtf8();
    // The length is given in bytes, not characters: "é" is one character but two bytes in UTF-8.
    setParameterValue(KVariant(name.constData(), static_cast<uint32_t>(name.size())), kNameSlot);
}

void View_KeyboardMuteGroupName::releasedChIncDecButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    int32_t step = 0;
    if (pButton->tag() == kPreviousTag)
        step = -1;
    else if (pButton->tag() == kNextTag)
        step = 1;
    else
        return;
    // Wraps at both ends: one step back from group 0 leads to kGroupCount - 1, and one step on
    // from there leads to 0.
    int32_t group = currentGroup() + step;
    if (group < 0)
        group = kGroupCount - 1;
    else if (group >= kGroupCount)
        group = 0;
    // Only the model is written. The page changes when the new number comes back through
    // modelValueChanged(), so it also follows a group chosen elsewhere.
    setParameterValue(KVariant(group), kGroupSlot);
}

// Draws an arrow in place of the button's own painting. returnConsumed tells the sender whether
// that was done; for a widget that is not one of the two arrows it is false.
void View_KeyboardMuteGroupName::paintChInDecButtonEvent(
    UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    const bool previous = widget.tag() == kPreviousTag;
    if (button == nullptr || (!previous && widget.tag() != kNextTag)) {
        returnConsumed = false;
        return;
    }
    QString image
        = previous ? QStringLiteral(":/ChView/ChView_rew_bt_off") : QStringLiteral(":/ChView/ChView_fwd_bt_off");
    // The plain image stands for the pressed state, and the suffix is added when the button is up,
    // giving for example :/ChView/ChView_rew_bt_off_handled.
    if (!button->isPressed())
        image += QStringLiteral("_handled");
    QPainter painter(button);
    painter.drawPixmap(kArrowImage, UIWidgets::ResourceCache::instance().pixmap(image));
    returnConsumed = true;
}

} // namespace ZEPHRA

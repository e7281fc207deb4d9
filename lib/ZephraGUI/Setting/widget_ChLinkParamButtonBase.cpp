/*
 * Keeps a button in step with one flag of a link group. A release runs toggleFlag and
 * writeLinkFlag, which ask the engine without touching the shown state; the model's notice then
 * arrives in modelValueChanged, and refreshLinkState moves the face. Subclasses supply key,
 * address, next value and label.
 */
#include "ZephraGUI/Setting/widget_ChLinkParamButtonBase.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"

#include <QPainter>

#include <iterator>

namespace ZEPHRA {

namespace {
    constexpr int32_t kPushMode = 2;
    const char* const kPositions[] = { "lt", "rt", "c", "lb", "rb" };
} // namespace

Widget_ChLinkParamButtonBase::Widget_ChLinkParamButtonBase(QWidget* parent)
    : UIWidgets::PAButton(parent, kPushMode, QString(), 0)
{
    setUseModelState(false);
    setOpaquePaintEvent(false);
    connect(this, &UIWidgets::PAButton::released, this, &Widget_ChLinkParamButtonBase::toggleFlag);
}

void Widget_ChLinkParamButtonBase::toggleFlag()
{
    writeLinkFlag(toggledFlag());
}

void Widget_ChLinkParamButtonBase::addLinkFaces(const char* base, int32_t position)
{
    // A position outside the table falls back to entry 2, the inner face.
    const char* code
        = kPositions[position >= 0 && position < static_cast<int32_t>(std::size(kPositions)) ? position : 2];
    ChLinkGroup::addFaces(*this, QString::fromLatin1(base), code, isBlank());
}

int32_t Widget_ChLinkParamButtonBase::flagBus() const
{
    return 0;
}

int32_t Widget_ChLinkParamButtonBase::setLinkGroup(int32_t group)
{
    // Stored before binding, because a subclass's flagAddress() may read linkGroup() to build the
    // address.
    m_group = ChLinkGroup::isGroup(group) ? group : ChLinkGroup::kNoGroup;
    if (m_group != ChLinkGroup::kNoGroup) {
        bindLinkFlag();
        setEnabled(true);
    } else {
        // A single blank binds nothing.
        setParameterName(QStringLiteral(" "), kFlagSlot, false);
        setEnabled(false);
        setState(0, false);
    }
    return refreshLinkState();
}

int32_t Widget_ChLinkParamButtonBase::bindLinkFlag()
{
    return setParameterName(flagAddress(), kFlagSlot, false);
}

int32_t Widget_ChLinkParamButtonBase::refreshLinkState()
{
    const int32_t shown = m_group != ChLinkGroup::kNoGroup ? parameterInt(kFlagSlot) : 0;
    // A flag value without a matching face shows as off: with two states, 1 shows on, while -1 or
    // 2 shows 0.
    setState(shown > 0 && shown < stateCount() ? shown : 0, false);
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_ChLinkParamButtonBase::writeLinkFlag(bool on)
{
    // Both cases return before the engine is called, as there is no group or no key to name the
    // flag.
    if (m_group == ChLinkGroup::kNoGroup || isBlank())
        return UIWidgets::kResultFailed;
    const QByteArray key = flagKey().toLatin1();
    return MMSFUNC::ChannelLinkAPI::getInstance().setLinkFlag(m_group, key.constData(), flagBus(), on);
}

void Widget_ChLinkParamButtonBase::paintEvent(QPaintEvent* event)
{
    UIWidgets::PAButton::paintEvent(event);
    if (isBlank())
        return;
    // Opened after the base has painted the face, so the label lands on top of it.
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    paintLabel(painter);
}

int32_t Widget_ChLinkParamButtonBase::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAButton::modelValueChanged(slot, modelData);
    update();
    // Only the flag's slot moves the state; a change in another slot just repaints.
    if (slot == kFlagSlot)
        refreshLinkState();
    return result;
}

} // namespace ZEPHRA

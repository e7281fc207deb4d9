/*
 * Supplies the base link button with the key, address and bus of one send flag, and draws the
 * target bus's label and name over the face. The constructor settles the send key first, because
 * the blank test and the flag address both depend on it. The label comes straight from the stored
 * channel, while the name is read from a model slot at each painting.
 */
#include "ZephraGUI/Setting/widget_ChLinkSendButton.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QPainter>

#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kLabelFont = 4;
    constexpr int32_t kNameFont = 11;
    constexpr int32_t kLeftCentred = 129;
    const QRect kLabelBox(4, 2, 62, 18);
    const QRect kNameBox(4, 17, 73, 20);
    const QColor kOnText(QStringLiteral("#000000"));
    const QColor kOffText(QStringLiteral("#bababa"));
} // namespace

// A send key outside 0 to kBlankSend - 1 is stored as kBlankSend, so negative and too large
// indexes both become the blank cell. The bus index is stored unchecked.
Widget_ChLinkSendButton::Widget_ChLinkSendButton(int32_t position, int32_t sendKeyIndex, int32_t busIndex,
    const ZephraChInfo& targetBus, QWidget* parent, int32_t group)
    : Widget_ChLinkParamButtonBase(parent)
    , m_keyIndex(sendKeyIndex >= 0 && sendKeyIndex < ChLinkGroup::kBlankSend ? sendKeyIndex : ChLinkGroup::kBlankSend)
    , m_bus(busIndex)
    , m_target(targetBus)
{
    setObjectName(QStringLiteral("Widget_ChLinkSendButton"));
    setFixedSize(kWidth, kHeight);
    addLinkFaces(":/Setting/ChLink/bt_sendparam_", position);
    setLinkGroup(group);
    if (isBlank())
        setClickable(false);
    // An invalid target leaves the name slot unbound, which paintLabel detects by its missing
    // model data.
    if (m_target.isValid())
        setParameterName(
            QString::fromStdString(m_target.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Label:0/Name:0"),
            kNameSlot, false);
}

QString Widget_ChLinkSendButton::flagKey() const
{
    return ChLinkGroup::sendKey(m_keyIndex);
}

QString Widget_ChLinkSendButton::flagAddress() const
{
    // With link group 2, key text "ToMix/On" and bus 5 this gives
    // "/Mixing/ChannelLink:0/Input:2/ToMix/On:5".
    return QStringLiteral("/Mixing/ChannelLink:0/Input:%1/%2:%3").arg(linkGroup()).arg(flagKey()).arg(m_bus);
}

int32_t Widget_ChLinkSendButton::flagBus() const
{
    return m_bus;
}

// From the shown state.
bool Widget_ChLinkSendButton::toggledFlag() const
{
    return state() == 0;
}

void Widget_ChLinkSendButton::paintLabel(QPainter& painter)
{
    // Only state 1 gets the black text; any other state is drawn grey.
    const QColor colour = state() == 1 ? kOnText : kOffText;
    const QString label
        = m_target.isValid() ? QString::fromStdString(m_target.getName(ZephraChInfo::kNameLabel)) : QString();
    UIWidgets::paintText(painter, kLabelBox, label, kLabelFont, colour, kLeftCentred, -1, nullptr, false);
    const QString name
        = modelData(kNameSlot) != nullptr ? ZephraGUIUtil::textOfValue(parameterValue(kNameSlot)) : QString();
    UIWidgets::paintText(painter, kNameBox, name, kNameFont, colour, kLeftCentred, -1, nullptr, false);
}

} // namespace ZEPHRA

/*
 * Supplies the parameter-specific half of a link button: the engine key, the model address, the
 * next flag value and the label, all derived from m_index and the current group. The base class
 * calls these hooks when it binds, writes and paints.
 */
#include "ZephraGUI/Setting/widget_ChLinkParamButton.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr int32_t kLabelFont = 8;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kLineSpacing = 16;
    const QColor kOnText(QStringLiteral("#FFFFFF"));
    const QColor kOffText(QStringLiteral("#bebebe"));
} // namespace

Widget_ChLinkParamButton::Widget_ChLinkParamButton(
    int32_t position, int32_t parameterIndex, QWidget* parent, int32_t group)
    : Widget_ChLinkParamButtonBase(parent)
    , m_index(parameterIndex >= 0 && parameterIndex < ChLinkGroup::kBlankParameter ? parameterIndex
                                                                                   : ChLinkGroup::kBlankParameter)
{
    // The steps below reach flagKey() through isBlank(), so they need m_index set and cannot move
    // into the base constructor. Faces come before setLinkGroup, which checks the flag against the
    // number of states.
    setObjectName(QStringLiteral("Widget_ChLinkParamButton"));
    setFixedSize(kWidth, kHeight);
    addLinkFaces(":/Setting/ChLink/bt_linkparam_", position);
    setLinkGroup(group);
    // setLinkGroup enables even a blank cell when the group is valid, so clicks are blocked
    // separately.
    if (isBlank())
        setClickable(false);
}

QString Widget_ChLinkParamButton::flagKey() const
{
    return ChLinkGroup::parameterKey(m_index);
}

QString Widget_ChLinkParamButton::flagAddress() const
{
    // Works on a copy, so writeLinkFlag still sends the key without the added index. For group 3
    // the address starts with "/Mixing/ChannelLink:0/Input:3/".
    QString key = flagKey();
    key.replace(QStringLiteral("HeadAmp"), QStringLiteral("HeadAmp:0"));
    return QStringLiteral("/Mixing/ChannelLink:0/Input:%1/%2:0").arg(linkGroup()).arg(key);
}

// From the model's flag, not the shown state.
bool Widget_ChLinkParamButton::toggledFlag() const
{
    return !parameterBool(kFlagSlot);
}

void Widget_ChLinkParamButton::paintLabel(QPainter& painter)
{
    const QString label = ChLinkGroup::parameterLabel(m_index);
    const bool twoLines = label.contains(QLatin1Char('\n'));
    UIWidgets::paintText(painter, rect(), label, kLabelFont, state() == 1 ? kOnText : kOffText, kCentred,
        twoLines ? kLineSpacing : -1, nullptr, false);
}

} // namespace ZEPHRA

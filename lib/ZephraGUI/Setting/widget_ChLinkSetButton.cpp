/*
 * Draws one channel cell and ties it to two model slots, while its selected state is kept in the
 * button itself. bindChannel points both slots at a channel and works out the kind index that
 * setLinkGroup later hands to the link engine. Group changes go out through that engine and come
 * back through the group slot, whose change repaints the cell. A user's press ends in release,
 * which signals the selection; setSelected changes it silently.
 */
#include "ZephraGUI/Setting/widget_ChLinkSetButton.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QPainter>

#include <iterator>
#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kToggleMode = 0;
    constexpr int32_t kLabelFont = 4;
    constexpr int32_t kNameFont = 11;
    constexpr int32_t kLetterFont = 13;
    constexpr int32_t kLeftCentred = 129;
    constexpr int32_t kRightCentred = 130;
    const QRect kLabelBox(4, 3, 58, 19);
    const QRect kNameBox(4, 18, 71, 21);
    const QRect kLetterBox(60, 3, 16, 22);
    // 44 + 5 = 49 is the full cell height and 78 the full width, so the bar lies flush along the
    // bottom edge.
    const QRect kBar(0, 44, 78, 5);
    const QColor kText(QStringLiteral("#FFFFFF"));
    const QColor kLetterColour(QStringLiteral("#ff6500"));
    const char* const kPositions[] = { "l", "c", "r" };

    // setLinkGroup passes this index to the link engine, so the numbering must stay in step with
    // what setChannelGroup takes.
    int32_t kindIndexOf(int32_t kind)
    {
        switch (kind) {
        case ZephraChInfo::kInput:
            return 0;
        case ZephraChInfo::kStereoInput:
            return 1;
        case ZephraChInfo::kFxReturn:
            return 2;
        default:
            return -1;
        }
    }
} // namespace

Widget_ChLinkSetButton::Widget_ChLinkSetButton(int32_t position, QWidget* parent, const ZephraChInfo& channel)
    : UIWidgets::PAButton(parent, kToggleMode, QString(), 0)
{
    setObjectName(QStringLiteral("Widget_ChLinkSetButton"));
    // The bound slots carry a name and a group, not an on/off value, so the button's state must
    // not follow the model.
    setUseModelState(false);
    bindChannel(channel);
    setFixedSize(kWidth, kHeight);
    // A position outside 0 to 2 falls back to index 1: position 2 gives "r", while 3 or -1 gives
    // "c".
    const char* code
        = kPositions[position >= 0 && position < static_cast<int32_t>(std::size(kPositions)) ? position : 1];
    ChLinkGroup::addFaces(*this, QStringLiteral(":/Setting/ChLink/linkset_bt_"), code, false);
}

int32_t Widget_ChLinkSetButton::bindChannel(const ZephraChInfo& channel)
{
    m_channel.set(channel.getKind(), channel.getNumber(), channel.getAttributes());
    m_kindIndex = kindIndexOf(channel.getKind());
    const QString address = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
    setParameterName(address + QStringLiteral("/Label:0/Name:0"), kNameSlot, false);
    // Callers get the result of the group binding only; that of the name binding is dropped.
    return setParameterName(address + QStringLiteral("/ChannelLink:0/GroupId:0"), kGroupSlot, false);
}

int32_t Widget_ChLinkSetButton::linkGroup() const
{
    return parameterInt(kGroupSlot);
}

int32_t Widget_ChLinkSetButton::setSelected(bool selected)
{
    const int32_t result = setState(selected ? 1 : 0, true);
    update();
    return result;
}

int32_t Widget_ChLinkSetButton::setLinkGroup(int32_t group)
{
    // Both ends are valid: kNoGroup is accepted and takes the channel out of its group.
    if (group < ChLinkGroup::kNoGroup || group > ChLinkGroup::kLastGroup)
        return UIWidgets::kResultFailed;
    // The group slot is not written here. linkGroup() reads that slot, so it reports the new group
    // only once the model holds it.
    return MMSFUNC::ChannelLinkAPI::getInstance().setChannelGroup(m_kindIndex, m_channel.getNumber(), group);
}

int32_t Widget_ChLinkSetButton::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAButton::modelValueChanged(slot, modelData);
    if (slot == kNameSlot || slot == kGroupSlot)
        update();
    return result;
}

int32_t Widget_ChLinkSetButton::release(uint32_t sources)
{
    // The base class runs first because isSelected() reads the state it leaves behind. The signal
    // follows whatever result the base returned.
    const int32_t result = UIWidgets::PAButton::release(sources);
    emit selectedChanged(this, isSelected());
    return result;
}

void Widget_ChLinkSetButton::paintEvent(QPaintEvent* event)
{
    // The base class paints the face, so it has to come before the text and the bar drawn on top.
    UIWidgets::PAButton::paintEvent(event);
    QPainter painter(this);
    UIWidgets::paintText(painter, kLabelBox,
        QString::fromStdString(m_channel.getName(ZephraChInfo::kNameLabelWithoutSide)), kLabelFont, kText, kLeftCentred,
        -1, nullptr, false);
    // The name is cut to the width of its box and ends in ".." when it is too long, so it cannot
    // run past the cell's edge.
    const QString name = UIWidgets::elideText(
        ZephraGUIUtil::textOfValue(parameterValue(kNameSlot)), kNameFont, kNameBox.width(), QStringLiteral(".."));
    UIWidgets::paintText(painter, kNameBox, name, kNameFont, kText, kLeftCentred, -1, nullptr, false);
    const int32_t group = linkGroup();
    if (group != ChLinkGroup::kNoGroup)
        UIWidgets::paintText(painter, kLetterBox, ChLinkGroup::letter(group), kLetterFont, kLetterColour, kRightCentred,
            -1, nullptr, false);
    // A group without a valid colour leaves the bar out, and the face stays visible there.
    const QColor bar = chLinkGroupColour(group);
    if (bar.isValid())
        painter.fillRect(kBar, bar);
}

} // namespace ZEPHRA

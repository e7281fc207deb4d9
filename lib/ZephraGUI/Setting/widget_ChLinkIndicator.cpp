/*
 * Draws one narrow cell with the icon and letter of a channel's link group, plus a frame when that
 * channel is selected. The group is not stored: linkGroup() reads slot 0 during painting, and
 * modelValueChanged only asks for a repaint. Selection comes from outside through
 * setSelectedChannel and is the one piece of changing state held here.
 */
#include "ZephraGUI/Setting/widget_ChLinkIndicator.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Setting/util_ChLinkGroup.h"

#include <QPainter>

#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFrame = 2;
    constexpr int32_t kLetterFont = 1;
    constexpr int32_t kBottomCentred = 0x44;
    const QPoint kIconAt(4, 4);
    // Shares its left, right and bottom edges with the inner area of a 14 by 59 cell framed by 2
    // pixels, so a change to kWidth, kHeight or kFrame has to be carried over here.
    const QRect kLetterBox(2, 44, 10, 13);
    const QColor kBackground(QStringLiteral("#141414"));
    const QColor kLetterColour(QStringLiteral("#dfdfdf"));
    const QColor kHighlight(QStringLiteral("#ccddff"));

    bool isStereo(const ZephraChInfo& channel)
    {
        return channel.isValid() && (channel.getAttributes() & ZephraChInfo::kStereoFlag) != 0;
    }

    // Integer division puts both sides of a stereo pair on one number: 4 and 5 both give 2. A mono
    // channel keeps its own number.
    int32_t pairNumber(const ZephraChInfo& channel)
    {
        return channel.getNumber() / (isStereo(channel) ? 2 : 1);
    }
} // namespace

Widget_ChLinkIndicator::Widget_ChLinkIndicator(QWidget* parent, const ZephraChInfo& channel)
    : UIWidgets::PAWidget(parent)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("Widget_ChLinkIndicator"));
    setFixedSize(kWidth, kHeight);
    // While not selected, paintEvent leaves the 2-pixel ring unpainted, so the widget must not
    // claim to cover its whole area.
    setOpaquePaintEvent(false);
    if (!m_channel.isValid())
        return;
    const std::string address = m_channel.getName(ZephraChInfo::kNameAddress);
    setParameterName(QString::fromStdString(address) + QStringLiteral("/ChannelLink:0/GroupId:0"), 0, false);
}

int32_t Widget_ChLinkIndicator::linkGroup() const
{
    // An invalid channel never had slot 0 bound in the constructor, so the slot is not read for
    // it.
    return m_channel.isValid() ? parameterInt(0) : ChLinkGroup::kNoGroup;
}

int32_t Widget_ChLinkIndicator::setSelectedChannel(uint32_t packedId)
{
    const ZephraChInfo selected(packedId);
    const bool highlighted = m_channel.isValid() && selected.isValid() && m_channel.getKind() == selected.getKind()
        && pairNumber(m_channel) == pairNumber(selected);
    // Repaints only when the flag flips, so passing every selection change to all cells stays
    // cheap.
    if (highlighted != m_selected) {
        m_selected = highlighted;
        update();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_ChLinkIndicator::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    if (slot == 0)
        update();
    return result;
}

void Widget_ChLinkIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    painter.fillRect(inner, kBackground);
    const int32_t group = linkGroup();
    // The no-group id passes this test and gets an icon, but the letter needs a real group. An id
    // outside the range leaves just the background.
    if (group >= ChLinkGroup::kNoGroup && group <= ChLinkGroup::kLastGroup) {
        UIWidgets::paintImage(painter, kIconAt, chLinkGroupIcon(group));
        if (ChLinkGroup::isGroup(group))
            UIWidgets::paintText(painter, kLetterBox, ChLinkGroup::letter(group), kLetterFont, kLetterColour,
                kBottomCentred, -1, nullptr, false);
    }
    if (!m_selected)
        return;
    // Subtracting the inner area leaves a ring as the clip, so the full-size fill below colours
    // the frame without covering the icon and letter.
    QRegion frame(rect());
    frame -= QRegion(inner);
    painter.setClipRegion(frame);
    painter.fillRect(rect(), kHighlight);
}

} // namespace ZEPHRA

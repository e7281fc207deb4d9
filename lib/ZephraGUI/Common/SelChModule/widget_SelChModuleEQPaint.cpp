/*
 * Paints the EQ panel: its ground, the graph, the handles on it and the labels of the value strip.
 * The functions taking a PAWidget draw on the widget passed in, not on the panel, and change no EQ
 * value. The graph is built up from the back: background, then analyser or piano, then the curve.
 * What they show comes from the state the input side changes, such as the focused handle, the knob
 * assign and the analyser mode.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ_p.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQHandles.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>

namespace ZEPHRA {

using namespace SelChEQDetail;

// ----- Painting -----

void Widget_SelChModuleEQ::paintEvent(QPaintEvent* event)
{
    Widget_SelChModuleAbstract::paintEvent(event);
    QPainter painter(this);
    // Comes after the base class's painting and covers it across the whole panel.
    painter.fillRect(rect(), QColor(QLatin1String(kPanelGround)));
    painter.drawPixmap(137, 6, image(kTools));
}

void Widget_SelChModuleEQ::paintGraph(PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.drawPixmap(0, 0, image(kGraphBackground));
    if (m_rtaMode == RtaAnalyser && !isEditor()) {
        m_curve.paintAnalyser(painter, ZephraMeterPool::getInstance().group(SelChEQGraph::kAnalyserMeterBlock),
            slotInt(SlotRTAOffset), widget.width());
    } else if (m_rtaMode == RtaPiano) {
        const QPixmap piano = image(kPiano);
        // The piano's lower edge stays 9 pixels above the graph's, whatever the picture's height.
        painter.drawPixmap(0, widget.height() - piano.height() - 9, piano);
    }
    // A picture made beforehand is used when there is one; otherwise the curve is worked out anew
    // at each paint.
    if (m_graphPixmap != nullptr)
        painter.drawPixmap(0, 0, *m_graphPixmap);
    else
        m_curve.paintCurve(painter, readSnapshot(), chInfo().getKind(), handleIndex(m_focusedHandle), isOneKnobOn());
}

void Widget_SelChModuleEQ::paintHandle(PAWidget& widget, QPaintEvent&, bool&)
{
    auto* target = qobject_cast<UIWidgets::PAButton*>(&widget);
    const int32_t index = handleIndex(target);
    // Tested before kHandles is indexed; a widget that is no handle of this panel stops here.
    if (index < 0) {
        K_DBGBRK();
        return;
    }
    QPainter painter(target);
    SelChEQHandles::paintHandle(painter, *target, target == m_focusedHandle, effectiveKnobAssign(),
        m_focusTimeLine.currentValue(),
        { kHandleStatic, kHandles[index].image, kHandles[index].handledImage, kFocusRing, kFocusRingF, kFocusRingG,
            kFocusRingQ });
}

void Widget_SelChModuleEQ::paintManualBase(PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), QColor(QLatin1String(kStripGround)));
    // The separator is needed only next to one of the two band switches.
    if (isShown(m_strip->bandLHPFOn) || isShown(m_strip->bandHLPFOn)) {
        painter.setPen(QColor(QLatin1String(kSeparator)));
        painter.drawLine(144, 5, 144, 37);
    }
}

void Widget_SelChModuleEQ::paintLPF_HPF(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    {
        // The inner block ends this painter before the function returns: the event is left
        // unconsumed, and Qt allows one active painter per widget.
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), QColor(QLatin1String(kStripGround)));
    }
    returnConsumed = false;
}

void Widget_SelChModuleEQ::paintOneKnob(PAWidget& widget, QPaintEvent& event, bool& returnConsumed)
{
    paintLPF_HPF(widget, event, returnConsumed);
}

void Widget_SelChModuleEQ::paintQFG(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* label = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (label == nullptr) {
        returnConsumed = false;
        return;
    }
    QPainter painter(label);
    painter.fillRect(label->rect(), QColor(QLatin1String(kStripGround)));
    const int32_t state = label->state();
    const bool selected = state != 0;
    const QColor colour(selected ? QStringLiteral("#FFFFFF") : QStringLiteral("#bebebe"));
    const uint32_t font = selected ? 13 : 12;
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    // Text that is not exactly two lines is not drawn.
    if (lines.size() == 2) {
        const int height = label->height();
        constexpr int kTopCentred = Qt::AlignHCenter | Qt::AlignTop;
        (void)UIWidgets::paintText(
            painter, QRect(0, -3, label->width(), height / 2), lines[0], font, colour, kTopCentred, -1, nullptr, false);
        // The lines overlap a little to sit close: at a height of 40 the first starts at -3 and
        // the second at 15, with 25 left for it.
        const int second = height / 2 - 5;
        (void)UIWidgets::paintText(painter, QRect(0, second, label->width(), height - second), lines[1], font, colour,
            kTopCentred, -1, nullptr, false);
    }
    // Each state but 0 gives white text, but only state 1 gets the underline.
    if (state == 1) {
        const QRect area = label->rect();
        painter.setPen(colour);
        painter.drawLine(area.left() + 5, area.bottom() - 1, area.right() - 5, area.bottom() - 1);
    }
}

} // namespace ZEPHRA

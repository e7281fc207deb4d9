/*
 * Paints a radio button as two pictures side by side, indicator then label, each centred
 * vertically and chosen by the checked state; one that is not loaded is left out.
 */
#include "editor/Widget_EditorRadioButton.h"

#include "editor/Widget_EditorBase.h"

#include <QPainter>

namespace ZEPHRA {

namespace {

    constexpr int kLabelGap = 10;

} // namespace

Widget_EditorRadioButton::Widget_EditorRadioButton(QWidget* parent)
    : QRadioButton(QString(), parent)
{
}

void Widget_EditorRadioButton::setImages(const char* checkedPath, const char* uncheckedPath)
{
    loadEditorImage(m_checkedIndicator, checkedPath);
    loadEditorImage(m_uncheckedIndicator, uncheckedPath);
    update();
}

void Widget_EditorRadioButton::setLabelImages(const char* checkedPath, const char* uncheckedPath)
{
    loadEditorImage(m_checkedLabel, checkedPath);
    loadEditorImage(m_uncheckedLabel, uncheckedPath);
    update();
}

void Widget_EditorRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    const QPixmap& indicator = isChecked() ? m_checkedIndicator : m_uncheckedIndicator;
    // With the area at 0 and an indicator 20 wide the label starts at 30; without an indicator it
    // starts at 10.
    int labelX = area.left() + kLabelGap;
    if (!indicator.isNull()) {
        painter.drawPixmap(area.left(), area.top() + (area.height() - indicator.height()) / 2, indicator);
        labelX += indicator.width();
    }
    const QPixmap& label = isChecked() ? m_checkedLabel : m_uncheckedLabel;
    if (!label.isNull())
        painter.drawPixmap(labelX, area.top() + (area.height() - label.height()) / 2, label);
}

bool Widget_EditorRadioButton::hitButton(const QPoint& pos) const
{
    // Qt's own test accepts only the click area the style computes, so the whole rectangle is
    // given instead.
    return rect().contains(pos);
}

} // namespace ZEPHRA

/*
 * Clears m_offStates from a copy of the option, since the one passed in is const, and leaves the
 * painting itself to Qt.
 */
#include "TestRecPlay/OffStyledItemDelegate.h"

namespace UI {

OffStyledItemDelegate::OffStyledItemDelegate(QStyle::State offStates, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_offStates(offStates)
{
}

void OffStyledItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~m_offStates;
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace UI

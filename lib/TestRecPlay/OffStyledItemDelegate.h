#pragma once

#include <QStyle>
#include <QStyledItemDelegate>

namespace UI {

// Paints items without the given style states (the lists drop the selection highlight: their
// current row shows only by its mark image).
class OffStyledItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    OffStyledItemDelegate(QStyle::State offStates, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QStyle::State m_offStates;
};

} // namespace UI

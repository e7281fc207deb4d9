#pragma once

#include <QStyledItemDelegate>

namespace ZEPHRA {

// Paints the channel column: a 10-px bar in the row's colour (the cell's user role) and the
// channel label beside it.
class ZephraEditorChNamesChIdIndicator : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZEPHRA

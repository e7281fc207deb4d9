#pragma once

#include <QStyledItemDelegate>

namespace ZEPHRA {

// Paints a colour column's cell as the standard delegate does, but the mark of the chosen colour
// always in that colour: a selected row keeps showing which colour it has.
class ZephraEditorChNamesColorMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZEPHRA

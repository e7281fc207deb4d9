#pragma once

#include <QStyledItemDelegate>

namespace ZEPHRA {

// The name column's line edit. Tab stores the text and hands the move on to the table, which
// opens the name one row down; Shift+Tab does nothing.
class ZephraEditorChNamesNameEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void closeEditorBy(Qt::Key trigger, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace ZEPHRA

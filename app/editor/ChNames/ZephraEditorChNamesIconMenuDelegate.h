#pragma once

#include <QStyledItemDelegate>

namespace ZEPHRA {

// The icon column: paints the channel's icon picture and edits it with a drop-down list of the
// channel icons that opens as soon as the editor has the focus; a pick commits and closes.
class ZephraEditorChNamesIconMenuDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void onFinishEditMode(int row);
};

} // namespace ZEPHRA

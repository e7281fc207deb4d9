#pragma once

#include <QItemDelegate>

namespace UI {

// The standard editor, whose line edit tells when its editing finished.
class ItemDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void editingFinished();
};

} // namespace UI

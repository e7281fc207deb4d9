#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace ZEPHRA {

class ZephraEditorComboBox;

// The colour of a colour name of the manager's tables; "#4f4f4f" for any other text.
QColor colorFromName(const QString& name);

// The base of the manager's delegates: the cell's background as the tables show it.
class ZephraEditorItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The item panel without text: selected cells in the tables' selection colours, others in
    // their Qt::BackgroundRole colour (grey for protected rows).
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The picture scaled into the cell (keeping its shape) and centred; nothing for a missing one.
    static void paintPixmap(QPainter* painter, const QRect& cell, const QString& resource);
};

// The base of the combo editors: the popup opens with the editor and one pick commits and
// closes it.
class ZephraEditorComboBoxDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    using ZephraEditorItemDelegate::ZephraEditorItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    void onCurrentIndexChanged(int index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    ZephraEditorComboBox* makeComboBox(QWidget* parent) const;
};

class ZephraEditorCheckBoxDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    using ZephraEditorItemDelegate::ZephraEditorItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

// Mode 0 (library): lock values 1 and 2 show the lock; mode 1 (scenes): 2 and 3.
class ZephraEditorLockDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    ZephraEditorLockDelegate(int mode, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const int m_mode;
};

// A press advances the rating 0, 1, 2, 3, 0 unless the row is protected (its EditRole).
class ZephraEditorRatingDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    using ZephraEditorItemDelegate::ZephraEditorItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

// The categories the row's channel type offers; no editor for other types.
class ZephraEditorCategoryComboBoxDelegate : public ZephraEditorComboBoxDelegate {
    Q_OBJECT
public:
    using ZephraEditorComboBoxDelegate::ZephraEditorComboBoxDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

class ZephraEditorIconComboBoxDelegate : public ZephraEditorComboBoxDelegate {
    Q_OBJECT
public:
    using ZephraEditorComboBoxDelegate::ZephraEditorComboBoxDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ZephraEditorColorComboBoxDelegate : public ZephraEditorComboBoxDelegate {
    Q_OBJECT
public:
    using ZephraEditorComboBoxDelegate::ZephraEditorComboBoxDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The colour combo's popup rows: the colour, or "OFF" for none.
class ZephraEditorColorListItemDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    using ZephraEditorItemDelegate::ZephraEditorItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Titles (16 characters, never empty) and comments (32, may be empty).
class ZephraEditorStringDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    ZephraEditorStringDelegate(int maxLength, bool allowEmpty, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
    void onEditingFinished();

private:
    const int m_maxLength;
    const bool m_allowEmpty;
};

class ZephraEditorFileNameDelegate : public ZephraEditorItemDelegate {
    Q_OBJECT
public:
    using ZephraEditorItemDelegate::ZephraEditorItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ZEPHRA

/*
 * Adds popup reporting to a combo box and suffix-aware selection to a line edit. When the list
 * hides with one selected index, its row passes through isHidden to the combo's finishEditMode
 * signal.
 */
#include "editor/LibSceneManager/ZephraEditorComboBox.h"

#include <QFileInfo>

namespace ZEPHRA {

void ZephraEditorListView::hideEvent(QHideEvent* event)
{
    const QModelIndexList selected = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    // With no selection, or several indexes selected, nothing is reported.
    if (selected.size() == 1)
        emit isHidden(selected.first().row());
    QListView::hideEvent(event);
}

ZephraEditorComboBox::ZephraEditorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    auto* list = new ZephraEditorListView(this);
    setView(list);
    setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { margin: 5px;}"));
    connect(list, &ZephraEditorListView::isHidden, this, &ZephraEditorComboBox::finishEditMode);
}

void ZephraEditorComboBox::showPopup()
{
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    QComboBox::showPopup();
}

int ZephraEditorFileNameLineEdit::baseNameLength(const QString& text, bool isFile)
{
    const QString suffix = QFileInfo(text).suffix();
    if (!isFile || suffix.isEmpty())
        return text.length();
    // The last match is the suffix itself: "a.b.txt" finds "txt" at 4 and returns 3, dropping the
    // dot too.
    const int position = text.lastIndexOf(suffix);
    return position > 0 ? position - 1 : position;
}

void ZephraEditorFileNameLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setSelection(0, baseNameLength(text(), m_isFile));
}

} // namespace ZEPHRA

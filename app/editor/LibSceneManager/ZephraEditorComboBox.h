#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

namespace ZEPHRA {

// The popup list of the manager's combo editors: tells which row was picked when it closes.
class ZephraEditorListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

signals:
    void isHidden(int index);

protected:
    void hideEvent(QHideEvent* event) override;
};

// The combo editor of the manager's tables: a pick in its popup ends the edit (finishEditMode).
class ZephraEditorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZephraEditorComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void finishEditMode(int index);
};

// The file-name editor: on focus-in it selects the name without its dot and suffix (a folder's
// name whole).
class ZephraEditorFileNameLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // A folder's name is selected whole.
    void setIsFile(bool isFile) { m_isFile = isFile; }

    // The length of the selected part of the text.
    static int baseNameLength(const QString& text, bool isFile);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_isFile = true;
};

} // namespace ZEPHRA

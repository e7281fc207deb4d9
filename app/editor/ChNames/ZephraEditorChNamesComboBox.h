#pragma once

#include <QComboBox>

namespace ZEPHRA {

// The icon column's editor: a drop-down of the channel icons wide enough for the longest label.
class ZephraEditorChNamesComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    // The list closed with this row picked.
    void finishEditMode(int row);
};

} // namespace ZEPHRA
